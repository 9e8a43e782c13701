#pragma once
// The application object, the entry point, and the process services the application uses.
// The application object takes commands through a message map; it has no window.

#include "platform/CmdTarget.h"

#include <cstddef>

// The framework's help command (F1).
constexpr UINT ID_HELP = 57670;

class CWnd;

class CWinApp : public CCmdTarget
{
public:
    // Without a name the application takes the executable's base name, without extension.
    explicit CWinApp(const wchar_t* lpszAppName = nullptr);
    ~CWinApp() override;

    // Connects to the window system (creates the QApplication) unless the process already
    // has an application. A derived class calls it once it knows the process goes on. With
    // no window system to reach, the process ends with one line on stderr and status 1.
    virtual BOOL InitInstance();
    // The default help handler: there is no help to show.
    void OnHelp() {}

    const wchar_t* m_pszAppName = nullptr; // owned by the object
    // "<executable base name>.INI" until changed; a malloc'ed buffer that the application
    // may free and replace (AfxAllocProfileName), freed by the destructor.
    const wchar_t* m_pszProfileName = nullptr;
    CWnd* m_pMainWnd = nullptr;
};

CWinApp* AfxGetApp();

// The name of the application's installed desktop entry (its file name without ".desktop"), by
// which Wayland compositors find the window's name and icon (its app id); X11 desktops match
// WM_CLASS, the executable's name, which this leaves alone. Takes effect for windows made
// after the call; valid before the window system is reached.
void AfxSetDesktopEntryName(const wchar_t* lpszName);

// The entry point: keeps argc/argv for the QApplication, calls InitInstance of the
// application object and runs the application's loop when it returns TRUE.
int AfxWinMain(int argc, char** argv);

// The profile-name buffer of nChars wide characters, zero-filled, to be freed with free();
// nullptr when the allocation fails. Tests replace the allocator to make it fail.
wchar_t* AfxAllocProfileName(std::size_t nChars);

// Process services.
using HANDLE = struct GuardHandle*;
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;

// The per-user named guard, a lock file in a folder that is the user's own (owned by the user, mode
// 0700, not a link): the session's runtime folder, else a private folder under the temporary
// folder, else one under the user's cache folder; a folder where the lock cannot be made
// (read-only, full) gives way to the next. GetLastError() is ERROR_SUCCESS when this process now
// holds it, ERROR_ALREADY_EXISTS when a live process of this user does (the handle then owns
// nothing); a dead holder's lock is taken over, and a lock of another user's is never this user's.
// nullptr when no folder takes a lock (ERROR_ACCESS_DENIED). The first two arguments are ignored.
HANDLE CreateMutexW(void* lpMutexAttributes, BOOL bInitialOwner, const wchar_t* lpName);
// Releases the guard (the application never does; it holds it for the life of the process).
BOOL CloseHandle(HANDLE hObject);
DWORD GetLastError();

// The executable's full path, however long; empty when it cannot be read.
CString AfxGetModuleFileName();
