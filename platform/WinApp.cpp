#include "platform/WinApp.h"

#include "platform/Internal.h"
#include "platform/Session.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>

namespace
{
CWinApp* g_pApp = nullptr;
// The command line the window system's application is made from, and that application.
// Not a static object: when the window system goes away (a logout), Qt ends the process
// with exit() from inside the event loop, and the application must not then be torn down
// under the windows that still exist.
int g_argc = 0;
char** g_argv = nullptr;
QApplication* g_pGuiApp = nullptr;

ProfileAllocator& Allocator()
{
    static ProfileAllocator allocator;
    return allocator;
}

// A malloc'ed copy, so every string member is freed the same way.
wchar_t* DupString(const CString& text)
{
    auto* copy = static_cast<wchar_t*>(std::malloc((text.size() + 1) * sizeof(wchar_t)));
    if (copy != nullptr)
        std::wmemcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Base name without extension.
CString ExecutableName()
{
    const CString path = AfxGetModuleFileName();
    if (path.empty())
        return L"app";
    return QFileInfo(QString::fromStdWString(path)).completeBaseName().toStdWString();
}

} // namespace

CWinApp::CWinApp(const wchar_t* lpszAppName)
{
    g_pApp = this;
    const CString exeName = ExecutableName();
    m_pszAppName = DupString(lpszAppName != nullptr ? CString(lpszAppName) : exeName);
    m_pszProfileName = DupString(exeName + L".INI");
}

CWinApp::~CWinApp()
{
    std::free(const_cast<wchar_t*>(m_pszAppName));
    std::free(const_cast<wchar_t*>(m_pszProfileName));
    if (g_pApp == this)
        g_pApp = nullptr;
}

BOOL CWinApp::InitInstance()
{
    // The window system is reached here, not before: whatever runs ahead of this (a guard
    // that ends a second copy) works without a display and prints nothing.
    if (QCoreApplication::instance() == nullptr)
    {
        static char s_name[] = "lapido";
        static char* s_argv[] = {s_name, nullptr};
        if (g_argv == nullptr)
        {
            g_argc = 1;
            g_argv = s_argv;
        }
        g_pGuiApp = ConnectToWindowSystem(g_argc, g_argv);
    }
    return TRUE;
}

CWinApp* AfxGetApp()
{
    return g_pApp;
}

const wchar_t* AfxGetAppName()
{
    if (g_pApp != nullptr && g_pApp->m_pszAppName != nullptr)
        return g_pApp->m_pszAppName;
    static const CString name = ExecutableName();
    return name.c_str();
}

void AfxSetDesktopEntryName(const wchar_t* lpszName)
{
    QGuiApplication::setDesktopFileName(lpszName != nullptr ? QString::fromWCharArray(lpszName)
                                                            : QString());
}

int AfxWinMain(int argc, char** argv)
{
    // QApplication keeps a reference to the count for its whole life.
    g_argc = argc;
    g_argv = argv;
    WatchProcess();
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return 1;
    if (pApp->InitInstance() && QCoreApplication::instance() != nullptr)
        QCoreApplication::exec();
    CheckForLeaks();
    delete g_pGuiApp;
    g_pGuiApp = nullptr;
    return 0;
}

wchar_t* AfxAllocProfileName(std::size_t nChars)
{
    const std::size_t bytes = nChars * sizeof(wchar_t);
    void* memory = Allocator() ? Allocator()(bytes) : std::malloc(bytes);
    if (memory != nullptr)
        std::memset(memory, 0, bytes);
    return static_cast<wchar_t*>(memory);
}

ProfileAllocator AfxSetProfileAllocator(ProfileAllocator allocator)
{
    ProfileAllocator previous = std::move(Allocator());
    Allocator() = std::move(allocator);
    return previous;
}

CString AfxGetModuleFileName()
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return CString();
    return QFile::decodeName(QByteArray::fromStdString(path.string())).toStdWString();
}
