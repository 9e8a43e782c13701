// The edges of a user's session, met by the built program: the X server ending under it (a
// logout), no display to open, a guard folder that another user planted or that cannot be
// written. The program works, or ends with one line and a failure status; it never crashes,
// and no other user decides whether it starts.
#include "ProcessFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
constexpr int kEndTimeoutMs = 15000;
// Who plants folders when the tests run as root.
constexpr uid_t kOtherUser = 65534;

// An X server of the test's own, so that it can be ended under the program.
class PrivateXServer
{
public:
    PrivateXServer()
    {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0)
        {
            ::close(pipeFds[0]);
            const std::string fd = std::to_string(pipeFds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24",
                     "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        char buffer[16] = {};
        std::size_t used = 0;
        while (used + 1 < sizeof buffer)
        {
            const ssize_t n = ::read(pipeFds[0], buffer + used, 1);
            if (n <= 0 || buffer[used] == '\n')
                break;
            used += static_cast<std::size_t>(n);
        }
        ::close(pipeFds[0]);
        buffer[used] = '\0';
        if (used > 0)
            m_name = std::string(":") + buffer;
    }
    ~PrivateXServer() { End(SIGKILL); }

    const std::string& Name() const { return m_name; }
    void End(int signal)
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, signal);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

// How the process ended, for the failure messages.
std::string Ending(QProcess& p)
{
    return (p.exitStatus() == QProcess::CrashExit ? "crashed, "
                                                  : "exit " + std::to_string(p.exitCode()) + ", ") +
           p.readAllStandardError().toStdString();
}

using SessionEdges = ProcessTest;

TEST_F(SessionEdges, TheXServerEndingUnderTheProgramEndsItWithoutACrash)
{
    for (const int signal : {SIGTERM, SIGKILL})
    {
        SCOPED_TRACE(signal == SIGTERM ? "the X server terminated" : "the X server killed");
        PrivateXServer server;
        ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start";
        QProcessEnvironment env = SessionEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(server.Name()));
        QProcess& p = Start(env);
        {
            X11Session x(server.Name().c_str());
            ASSERT_TRUE(x.IsOpen());
            ASSERT_NE(MainWindow(p, x), 0u);
        }
        server.End(signal);
        ASSERT_TRUE(p.waitForFinished(kEndTimeoutMs)) << "still running without its display";
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << Ending(p);
        EXPECT_NE(p.exitCode(), 0) << Ending(p);
    }
}

TEST_F(SessionEdges, NoDisplayToOpenEndsWithOneLine)
{
    struct Case
    {
        const char* what;
        const char* display; // nullptr: unset
        const char* line;
    };
    // A display number no server answers on: a socket name far above what servers pick.
    const Case cases[] = {
        {"no display at all", nullptr,
         "lapido: no display could be opened: neither DISPLAY nor WAYLAND_DISPLAY is set\n"},
        {"a display with no server", ":4093",
         "lapido: no display could be opened at DISPLAY=:4093\n"},
    };
    ASSERT_FALSE(QFile::exists(QStringLiteral("/tmp/.X11-unix/X4093")));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        QProcessEnvironment env = SessionEnvironment(false);
        if (c.display != nullptr)
            env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.display));
        QProcess& p = Start(env);
        ASSERT_TRUE(p.waitForFinished(kEndTimeoutMs));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 1);
        EXPECT_EQ(p.readAllStandardError().toStdString(), c.line);
        EXPECT_EQ(p.readAllStandardOutput().toStdString(), "");
    }
}

// A session bus of the test's own: the toolkit's accessibility bridge connects to it, and its
// connection is what waited for ever when a thread could not be started.
class PrivateSessionBus
{
public:
    PrivateSessionBus()
    {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address")});
        if (m_daemon.waitForStarted(5000))
            while (!m_address.contains('\n') && m_daemon.waitForReadyRead(5000))
                m_address += m_daemon.readAllStandardOutput();
        m_address = m_address.trimmed();
    }
    ~PrivateSessionBus()
    {
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
    QString Address() const { return QString::fromUtf8(m_address); }

private:
    QProcess m_daemon;
    QByteArray m_address;
};

TEST_F(SessionEdges, UnderAMemoryLimitItStartsOrEndsWithOneLineButNeverHangs)
{
    if (qEnvironmentVariableIsSet("ASAN_OPTIONS"))
        GTEST_SKIP() << "the sanitizers' runtime reserves more address space than any such limit";
    PrivateSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "no session bus";
    // Limits at which the toolkit, here, could not start a thread (and then hung), or the X
    // library waited for ever for a reply; a limit the start fits in shows the window.
    for (const int megabytes : {86, 104, 112, 1024})
    {
        SCOPED_TRACE(std::to_string(megabytes) + " MB of address space");
        QProcessEnvironment env = SessionEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.Address());
        QProcess& p = Start(env, QStringLiteral("sh"),
                            {QStringLiteral("-c"), QStringLiteral("ulimit -v $1 && exec \"$0\""),
                             QStringLiteral(LAPIDO_EXECUTABLE), QString::number(megabytes * 1024)});
        X11Session::WindowId window = 0;
        for (QDeadlineTimer deadline(kEndTimeoutMs);
             window == 0 && !deadline.hasExpired() && !p.waitForFinished(100);)
            window = m_x.WaitForWindow(p.processId(), kCaption, 100);
        if (window != 0)
        {
            CloseByUser(p);
            continue;
        }
        ASSERT_EQ(p.state(), QProcess::NotRunning) << "neither a window nor an end: a hang";
        const std::string errors = p.readAllStandardError().toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << errors;
        EXPECT_EQ(p.exitCode(), 1) << errors;
        EXPECT_EQ(errors.rfind("lapido: ", 0), 0u) << errors;
    }
}

// The session names no runtime folder, and the private folder under the temporary folder
// is already taken by someone else; the user's cache folder serves instead.
class PlantedGuardFolder : public ProcessTest
{
protected:
    void SetUp() override
    {
        ProcessTest::SetUp();
        ASSERT_TRUE(m_temp.isValid());
        ASSERT_TRUE(m_home.isValid());
        m_planted =
            m_temp.path() + QStringLiteral("/lapido-runtime-") + QString::number(::getuid());
    }

    QProcessEnvironment PlantedEnvironment() const
    {
        QProcessEnvironment env = SessionEnvironment();
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.remove(QStringLiteral("XDG_CACHE_HOME"));
        env.insert(QStringLiteral("TMPDIR"), m_temp.path());
        env.insert(QStringLiteral("HOME"), m_home.path());
        return env;
    }

    // Hands a planted path to the other user when the tests can (as root).
    static void GiveAway(const QString& path)
    {
        if (::getuid() == 0)
        {
            ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), kOtherUser, kOtherUser), 0);
        }
    }

    // The program starts with env, a second copy in the same session ends silently, and
    // the first closes normally; both started through `program` when one is given.
    void ExpectOneCopyRuns(const QProcessEnvironment& env, const QString& program = QString(),
                           const QStringList& arguments = {})
    {
        QProcess& first = Start(env, program, arguments);
        ASSERT_NE(MainWindow(first), 0u) << Ending(first);
        QProcess& second = Start(env, program, arguments);
        ASSERT_TRUE(second.waitForFinished(kEndTimeoutMs));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(second.readAllStandardError().toStdString(), "");
        EXPECT_TRUE(m_x.WindowsOf(second.processId()).empty());
        EXPECT_EQ(first.state(), QProcess::Running);
        CloseByUser(first);
    }

    QTemporaryDir m_temp;
    QTemporaryDir m_home;
    QString m_planted;
};

TEST_F(PlantedGuardFolder, AnOpenFolderIsPassedOver)
{
    ASSERT_TRUE(QDir().mkdir(m_planted));
    ASSERT_EQ(::chmod(QFile::encodeName(m_planted).constData(), 0777), 0);
    GiveAway(m_planted);
    ExpectOneCopyRuns(PlantedEnvironment());
    EXPECT_TRUE(
        QFile::exists(m_home.path() + QStringLiteral("/.cache/lapido/UniqueName_Lapido.lock")));
}

TEST_F(PlantedGuardFolder, ALinkToAnotherUsersFolderIsPassedOver)
{
    const QString theirs = m_temp.path() + QStringLiteral("/theirs");
    ASSERT_TRUE(QDir().mkdir(theirs));
    ASSERT_EQ(::chmod(QFile::encodeName(theirs).constData(), 0700), 0);
    GiveAway(theirs);
    ASSERT_TRUE(QFile::link(theirs, m_planted));
    GiveAway(m_planted);
    ExpectOneCopyRuns(PlantedEnvironment());
    EXPECT_FALSE(QFile::exists(theirs + QStringLiteral("/UniqueName_Lapido.lock")));
}

TEST_F(PlantedGuardFolder, ARuntimeFolderThatCannotBeWrittenIsPassedOver)
{
    QTemporaryDir readOnly;
    ASSERT_TRUE(readOnly.isValid());
    QProcessEnvironment env = PlantedEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), readOnly.path());
    if (::getuid() != 0)
    {
        ASSERT_EQ(::chmod(QFile::encodeName(readOnly.path()).constData(), 0500), 0);
        ExpectOneCopyRuns(env);
    }
    else
    {
        // Root writes through any mode: each copy sees the folder mounted read-only.
        ExpectOneCopyRuns(env, QStringLiteral("unshare"),
                          {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                           QStringLiteral("mount --bind \"$0\" \"$0\" && "
                                          "mount -o remount,bind,ro \"$0\" && exec \"$1\""),
                           readOnly.path(), QStringLiteral(LAPIDO_EXECUTABLE)});
    }
    // The next folder took the guard: the private one under the temporary folder.
    EXPECT_TRUE(QDir(readOnly.path()).isEmpty());
    EXPECT_TRUE(QFile::exists(m_planted + QStringLiteral("/UniqueName_Lapido.lock")));
}

TEST_F(PlantedGuardFolder, NoFolderAnywhereStartsWithoutTheGuardAndSaysSo)
{
    ASSERT_TRUE(QDir().mkdir(m_planted));
    ASSERT_EQ(::chmod(QFile::encodeName(m_planted).constData(), 0777), 0);
    QProcessEnvironment env = PlantedEnvironment();
    // A cache folder that is a file: nothing can be made in it.
    const QString notAFolder = m_temp.path() + QStringLiteral("/cache");
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    env.insert(QStringLiteral("XDG_CACHE_HOME"), notAFolder);
    QProcess& p = Start(env);
    ASSERT_NE(MainWindow(p), 0u) << Ending(p);
    const std::string line =
        "lapido: no private folder could hold the single-copy guard; starting without it\n";
    std::string errors;
    p.setReadChannel(QProcess::StandardError);
    while (errors.find(line) == std::string::npos && p.waitForReadyRead(kEndTimeoutMs))
        errors += p.readAllStandardError().toStdString();
    EXPECT_NE(errors.find(line), std::string::npos) << errors;
    CloseByUser(p);
}
} // namespace
