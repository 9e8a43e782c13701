#include "platform/Session.h"

#include <QApplication>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <sys/resource.h>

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

namespace
{
// The least address space the program starts in, with room to work: a start here needs about
// 120 MB. Under less, the toolkit and the X library fail in ways no caller can catch (an
// abort, a reply waited for ever), so the program says so and does not try.
constexpr rlim_t kLeastAddressSpaceMb = 160;

// Messages of the window system's start, held back until it is known whether it failed:
// a start that fails says one line of its own instead.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::vector<HeldMessage> g_vecHeldMessages;
bool g_bStarting = false;
QtMessageHandler g_pPreviousHandler = nullptr;

// The executable's name, which starts every line the platform prints for the user.
std::string ProgramName()
{
    return program_invocation_short_name;
}

// The one line for a window system that could not be started. When the toolkit could not
// reach a display it names what was tried; otherwise it gives the toolkit's own reason
// (a memory limit, say, can stop its plugin from loading).
std::string StartFailureLine()
{
    QString reason;
    for (const HeldMessage& held : g_vecHeldMessages)
    {
        if (held.text.contains(QStringLiteral("connect to display"), Qt::CaseInsensitive) ||
            held.text.contains(QStringLiteral("wl_display")))
        {
            reason.clear();
            break;
        }
        if (reason.isEmpty() && held.type != QtDebugMsg && held.type != QtInfoMsg)
            reason = held.text.simplified();
    }
    if (!reason.isEmpty() &&
        (qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")))
        return ProgramName() + ": the window system could not be started: " + reason.toStdString();
    std::string tried;
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"})
        if (const QByteArray value = qgetenv(name); !value.isEmpty())
            tried +=
                std::string(tried.empty() ? " at " : " or at ") + name + "=" + value.toStdString();
    if (tried.empty())
        tried = ": neither DISPLAY nor WAYLAND_DISPLAY is set";
    return ProgramName() + ": no display could be opened" + tried;
}

// Said when memory runs out (a limit on the process, say), made before it can run out: the
// handler must not allocate.
char g_szOutOfMemory[256] = "out of memory\n";
char g_szNoThread[256] = "out of memory: a thread could not be started\n";

void EndOutOfMemory()
{
    std::fputs(g_szOutOfMemory, stderr);
    std::_Exit(1);
}

// What Qt says when a thread cannot be started. Some of its parts then wait for the thread
// for ever (the session bus's connection, which the accessibility bridge opens), so the
// program ends instead of hanging.
constexpr const char* kNoThread = "QThread::start: Thread creation error";

// Every message of the toolkit's passes here: those of the window system's start are held
// back, a fatal one ends the process with one line, and the rest go on as usual.
void WatchMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.startsWith(QLatin1String(kNoThread)))
    {
        std::fputs(g_szNoThread, stderr);
        std::_Exit(1);
    }
    if (type == QtFatalMsg)
    {
        // The toolkit would abort (at its start without a display, or when it cannot make
        // the GL context it needs); end with one line and a plain failure instead.
        const std::string line = g_bStarting
                                     ? StartFailureLine()
                                     : ProgramName() + ": " + text.simplified().toStdString();
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (g_bStarting)
        g_vecHeldMessages.push_back({type, QByteArray(context.category), text});
    else
        g_pPreviousHandler(type, context, text);
}

} // namespace

void WatchProcess()
{
    const std::string name = ProgramName();
    std::snprintf(g_szOutOfMemory, sizeof g_szOutOfMemory, "%s: out of memory\n", name.c_str());
    std::snprintf(g_szNoThread, sizeof g_szNoThread,
                  "%s: out of memory: a thread could not be started\n", name.c_str());
    std::set_new_handler(&EndOutOfMemory);
    g_pPreviousHandler = qInstallMessageHandler(&WatchMessage);
}

// Closing the window system's connection unloads the GL driver, and the blocks its globals
// still hold would then look lost. Whatever the program lost is lost by now.
void CheckForLeaks()
{
#ifdef LAPIDO_LEAK_CHECK
    __lsan_do_leak_check();
#endif
}

QApplication* ConnectToWindowSystem(int& argc, char** argv)
{
    struct rlimit limit = {};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur < kLeastAddressSpaceMb * 1024 * 1024)
    {
        std::fprintf(
            stderr, "%s: a memory limit of %llu MB (ulimit -v) is below the %llu MB it needs\n",
            ProgramName().c_str(), static_cast<unsigned long long>(limit.rlim_cur / (1024 * 1024)),
            static_cast<unsigned long long>(kLeastAddressSpaceMb));
        std::_Exit(1);
    }
    g_bStarting = true;
    auto* app = new QApplication(argc, argv);
    g_bStarting = false;
    for (const HeldMessage& held : g_vecHeldMessages)
    {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
        qt_message_output(held.type, context, held.text);
    }
    g_vecHeldMessages.clear();
    return app;
}
