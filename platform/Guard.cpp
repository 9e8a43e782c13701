// The per-user named guard: a lock file in a folder that only the user can create, replace
// or write to.
#include "platform/WinApp.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

struct GuardHandle
{
    std::unique_ptr<QLockFile> pLock;
};

namespace
{
// Names of the user's own folders under the temporary folder (the uid follows) and the cache one.
constexpr const char* kTempGuardFolder = "lapido-runtime-";
constexpr const char* kCacheGuardFolder = "lapido";

thread_local DWORD g_dwLastError = ERROR_SUCCESS;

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

// Folder n of those the guard may live in, in the order it tries them, made only when it is
// asked for (the ones before it did not serve); empty when it is not private.
constexpr int kGuardFolders = 3;
QString GuardFolder(int n)
{
    if (n == 0)
    {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        return IsPrivateFolder(runtime) ? runtime : QString();
    }
    if (n == 1)
        return MakePrivateFolder(QDir::tempPath() + QLatin1Char('/') +
                                 QLatin1String(kTempGuardFolder) + QString::number(::getuid()));
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!QDir::isAbsolutePath(cache) && QDir::isAbsolutePath(QDir::homePath()))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    if (!QDir::isAbsolutePath(cache) || !QDir().mkpath(cache))
        return QString();
    return MakePrivateFolder(cache + QLatin1Char('/') + QLatin1String(kCacheGuardFolder));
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

} // namespace

CString AfxGetGuardPath(const wchar_t* lpName)
{
    for (int n = 0; n < kGuardFolders; ++n)
        if (const QString dir = GuardFolder(n); !dir.isEmpty())
            return (dir + QLatin1Char('/') + GuardFileName(lpName)).toStdWString();
    return CString();
}

HANDLE CreateMutexW(void*, BOOL, const wchar_t* lpName)
{
    for (int n = 0; n < kGuardFolders; ++n)
    {
        const QString dir = GuardFolder(n);
        if (dir.isEmpty())
            continue;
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
