/*
 * Starts the built program as child processes whose XDG_RUNTIME_DIR is a private temporary folder,
 * so each test has a user session of its own. Every process is kept in m_vecStarted, and TearDown
 * kills those still running. The X11Session finds a process's windows by process id and delivers
 * close requests and key presses to them, which CloseByUser uses to drive the close confirmation
 * to a normal exit.
 */
#include "ProcessFixture.h"

#include <QFile>
#include <QThread>

#include <string>

void ProcessTest::SetUp()
{
    ASSERT_TRUE(m_runtime.isValid());
    ASSERT_TRUE(m_x.IsOpen()) << "no display";
    // Mode 0700 and ownership by this user are what the guard requires before it uses the folder
    // as the runtime folder.
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void ProcessTest::TearDown()
{
    for (auto& p : m_vecStarted)
        if (p->state() != QProcess::NotRunning)
        {
            p->kill();
            // A bounded wait, so a process that will not die cannot stall teardown.
            p->waitForFinished(5000);
        }
}

QProcessEnvironment ProcessTest::SessionEnvironment(bool bDisplay) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    // Both display variables are removed and xcb is forced, so the toolkit has nothing to connect
    // to and cannot fall back to another display.
    if (!bDisplay)
    {
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }
    return env;
}

QProcess& ProcessTest::Start(const QProcessEnvironment& env, const QString& program,
                             const QStringList& arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    process->start(program.isEmpty() ? QStringLiteral(LAPIDO_EXECUTABLE) : program, arguments);
    EXPECT_TRUE(process->waitForStarted(5000));
    m_vecStarted.push_back(std::move(process));
    return *m_vecStarted.back();
}

X11Session::WindowId ProcessTest::MainWindow(QProcess& p, X11Session& x)
{
    return x.WaitForWindow(p.processId(), kCaption, kStartTimeoutMs);
}

X11Session::WindowId ProcessTest::WaitForQuestion(QProcess& p, X11Session::WindowId main)
{
    // Polls 250 times at 20 ms, about 5 s; it returns 0 when no second window appears.
    for (int i = 0; i < 250; ++i)
    {
        for (X11Session::WindowId w : m_x.WindowsOf(p.processId()))
            if (w != main)
                return w;
        QThread::msleep(20);
    }
    return 0;
}

void ProcessTest::CloseByUser(QProcess& p)
{
    const X11Session::WindowId main = MainWindow(p);
    ASSERT_NE(main, 0u);
    m_x.SendClose(main);
    const X11Session::WindowId question = WaitForQuestion(p, main);
    ASSERT_NE(question, 0u) << "no close confirmation";
    // Return answers the question with its default button; SendKey fails when the question window
    // does not have the focus.
    EXPECT_TRUE(m_x.SendKey(question, "Return")) << "the question never had the focus";
    ASSERT_TRUE(p.waitForFinished(10000));
    // stderr is read before the status checks so their failure messages can show it.
    const std::string errors = p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << errors;
    EXPECT_EQ(p.exitCode(), 0) << errors;
}
