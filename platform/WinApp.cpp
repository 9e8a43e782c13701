#include "platform/WinApp.h"

#include "platform/Internal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define LAPIDO_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LAPIDO_LEAK_CHECK 1
#endif
#endif
#ifdef LAPIDO_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

struct GuardHandle
{
    std::unique_ptr<QLockFile> pLock;
};

namespace
{
// Where the guard may live when the session names no private runtime folder: a folder of
// the user's own under the temporary folder, then one under the user's cache folder.
constexpr const char* kTempGuardFolder = "lapido-runtime-";
constexpr const char* kCacheGuardFolder = "lapido";

CWinApp* g_pApp = nullptr;
// The command line the window system's application is made from, and that application.
// Not a static object: when the window system goes away (a logout), Qt ends the process
// with exit() from inside the event loop, and the application must not then be torn down
// under the windows that still exist.
int g_argc = 0;
char** g_argv = nullptr;
QApplication* g_pGuiApp = nullptr;
thread_local DWORD g_dwLastError = ERROR_SUCCESS;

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

// A folder only this user can create, replace or write to: the user's own directory, not a
// link, with no access for group or others. Anyone else's (or a link planted in its place)
// could decide whether the program starts.
bool IsPrivateFolder(const QString& dir)
{
    struct stat info = {};
    return !dir.isEmpty() && ::lstat(QFile::encodeName(dir).constData(), &info) == 0 &&
           S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 0077) == 0;
}

// The folder, made private if it is not there yet; empty when it is not private.
QString MakePrivateFolder(const QString& dir)
{
    ::mkdir(QFile::encodeName(dir).constData(), 0700);
    return IsPrivateFolder(dir) ? dir : QString();
}

// The folders the guard may live in, in the order it tries them: the session's runtime
// folder, then folders of the user's own. Only private ones are listed.
QStringList GuardFolders()
{
    QStringList dirs;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (IsPrivateFolder(runtime))
        dirs << runtime;
    const QString temp =
        MakePrivateFolder(QDir::tempPath() + QLatin1Char('/') + QLatin1String(kTempGuardFolder) +
                          QString::number(::getuid()));
    if (!temp.isEmpty())
        dirs << temp;
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!QDir::isAbsolutePath(cache) && QDir::isAbsolutePath(QDir::homePath()))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    if (QDir::isAbsolutePath(cache) && QDir().mkpath(cache))
    {
        const QString own =
            MakePrivateFolder(cache + QLatin1Char('/') + QLatin1String(kCacheGuardFolder));
        if (!own.isEmpty())
            dirs << own;
    }
    return dirs;
}

// The guard's file name for lpName: one file name, whatever the name holds.
QString GuardFileName(const wchar_t* lpName)
{
    QString name = QString::fromStdWString(lpName != nullptr ? lpName : L"");
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name.prepend(QLatin1Char('_'));
    return name + QStringLiteral(".lock");
}

// A lock file that is this user's own regular file; a held lock of anyone else's is never
// this user's running copy.
bool IsOwnFile(const QString& path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_uid == ::getuid();
}

// Messages of the window system's start, held back until it is known whether it failed:
// a start that fails says one line of its own instead.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::vector<HeldMessage> g_vecHeldMessages;
QtMessageHandler g_pPreviousHandler = nullptr;

// The one line for a window system that could not be reached, naming what was tried.
std::string NoDisplayLine()
{
    std::string tried;
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"})
        if (const QByteArray value = qgetenv(name); !value.isEmpty())
            tried +=
                std::string(tried.empty() ? " at " : " or at ") + name + "=" + value.toStdString();
    if (tried.empty())
        tried = ": neither DISPLAY nor WAYLAND_DISPLAY is set";
    return QFileInfo(QString::fromStdWString(AfxGetModuleFileName())).fileName().toStdString() +
           ": no display could be opened" + tried;
}

void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg)
    {
        // The toolkit would abort; end with one line and a plain failure instead.
        std::fprintf(stderr, "%s\n", NoDisplayLine().c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    g_vecHeldMessages.push_back({type, QByteArray(context.category), text});
}

// Under the leak checker, the check runs once the windows are gone but before the window
// system's connection closes: that unloads the GL driver, and the blocks the driver's own
// globals still hold would then look lost. Whatever the program lost is lost by now.
void CheckForLeaks()
{
#ifdef LAPIDO_LEAK_CHECK
    __lsan_do_leak_check();
#endif
}

// Makes the window system's application, or ends the process with one line if there is no
// window system to reach.
QApplication* ConnectToWindowSystem()
{
    g_pPreviousHandler = qInstallMessageHandler(&HoldStartMessage);
    auto* app = new QApplication(g_argc, g_argv);
    qInstallMessageHandler(g_pPreviousHandler);
    for (const HeldMessage& held : g_vecHeldMessages)
    {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
        if (g_pPreviousHandler != nullptr)
            g_pPreviousHandler(held.type, context, held.text);
        else
            qt_message_output(held.type, context, held.text);
    }
    g_vecHeldMessages.clear();
    return app;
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
    // that ends a second copy) works without a display and prints nothing. A host that made
    // its own application keeps it.
    if (QCoreApplication::instance() == nullptr)
    {
        static char s_name[] = "lapido";
        static char* s_argv[] = {s_name, nullptr};
        if (g_argv == nullptr)
        {
            g_argc = 1;
            g_argv = s_argv;
        }
        g_pGuiApp = ConnectToWindowSystem();
    }
    return TRUE;
}

void CWinApp::OnHelp() {}

CWinApp* AfxGetApp()
{
    return g_pApp;
}

CWnd* AfxGetMainWnd()
{
    return g_pApp != nullptr ? g_pApp->m_pMainWnd : nullptr;
}

const wchar_t* AfxGetAppName()
{
    if (g_pApp != nullptr && g_pApp->m_pszAppName != nullptr)
        return g_pApp->m_pszAppName;
    static const CString name = ExecutableName();
    return name.c_str();
}

int AfxWinMain(int argc, char** argv)
{
    // QApplication keeps a reference to the count for its whole life.
    g_argc = argc;
    g_argv = argv;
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

CString AfxGetGuardPath(const wchar_t* lpName)
{
    const QStringList dirs = GuardFolders();
    if (dirs.isEmpty())
        return CString();
    return (dirs.front() + QLatin1Char('/') + GuardFileName(lpName)).toStdWString();
}

HANDLE CreateMutexW(void*, BOOL, const wchar_t* lpName)
{
    // A folder where the lock cannot be made (read-only, full) gives way to the next one.
    for (const QString& dir : GuardFolders())
    {
        const QString path = dir + QLatin1Char('/') + GuardFileName(lpName);
        auto handle = std::make_unique<GuardHandle>();
        handle->pLock = std::make_unique<QLockFile>(path);
        // Only a dead holder makes a lock stale, never its age: a guard is held for a lifetime.
        handle->pLock->setStaleLockTime(0);
        if (handle->pLock->tryLock(0))
        {
            g_dwLastError = ERROR_SUCCESS;
            return handle.release();
        }
        if (handle->pLock->error() == QLockFile::LockFailedError && IsOwnFile(path))
        {
            g_dwLastError = ERROR_ALREADY_EXISTS;
            return handle.release();
        }
    }
    g_dwLastError = ERROR_ACCESS_DENIED;
    return nullptr;
}

BOOL CloseHandle(HANDLE hObject)
{
    if (hObject == nullptr)
        return FALSE;
    delete hObject; // an owned lock is released with it
    return TRUE;
}

DWORD GetLastError()
{
    return g_dwLastError;
}

CString AfxGetModuleFileName()
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return CString();
    return QFile::decodeName(QByteArray::fromStdString(path.string())).toStdWString();
}
