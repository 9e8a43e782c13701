// The built program as a process on the test display: one copy per user session, the close
// confirmation answered from the keyboard, and nothing written beside the executable.
#include "ProcessFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>

namespace
{
using Process = ProcessTest;

TEST_F(Process, SecondStartEndsSilentlyAndTheFirstRunsOn)
{
    QProcess& first = Start();
    const X11Session::WindowId window = MainWindow(first);
    ASSERT_NE(window, 0u);

    for (const bool bDisplay : {true, false})
    {
        SCOPED_TRACE(bDisplay ? "with the display" : "without a display");
        QProcess& second = Start(bDisplay);
        ASSERT_TRUE(second.waitForFinished(10000));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(second.readAllStandardOutput().toStdString(), "");
        EXPECT_EQ(second.readAllStandardError().toStdString(), "");
        EXPECT_TRUE(m_x.WindowsOf(second.processId()).empty());
    }

    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(MainWindow(first), window);
    CloseByUser(first);
}

TEST_F(Process, EscapeAndCancelKeepItRunningCloseAndOkEndIt)
{
    QProcess& p = Start();
    const X11Session::WindowId main = MainWindow(p);
    ASSERT_NE(main, 0u);
    EXPECT_TRUE(m_x.SendKey(main, "Escape"));
    const X11Session::WindowId question = WaitForQuestion(p, main);
    ASSERT_NE(question, 0u) << "Escape did not ask";
    EXPECT_TRUE(m_x.SendKey(question, "Escape"));
    // The question goes when the program gets to the key; on a busy machine that can take
    // a while, so wait for it rather than for a fixed time.
    std::size_t windows = 0;
    for (int i = 0; i < 250; ++i)
    {
        windows = m_x.WindowsOf(p.processId()).size();
        if (windows <= 1)
            break;
        QThread::msleep(20);
    }
    QThread::msleep(200);
    EXPECT_EQ(p.state(), QProcess::Running);
    EXPECT_EQ(windows, 1u) << "the question is gone, the window stays";
    EXPECT_EQ(m_x.WindowsOf(p.processId()).size(), 1u);

    CloseByUser(p);

    // Nothing was written beside the executable.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(QStringLiteral(LAPIDO_EXECUTABLE)).absolutePath() +
                                   QStringLiteral("/Lapido.ini")));
}

TEST_F(Process, StartSucceedsAfterTheFirstCopyClosed)
{
    QProcess& first = Start();
    CloseByUser(first);
    QProcess& next = Start();
    EXPECT_NE(MainWindow(next), 0u);
    EXPECT_EQ(next.state(), QProcess::Running);
    CloseByUser(next);
}

TEST_F(Process, GuardOfAKilledCopyDoesNotBlock)
{
    QProcess& first = Start();
    ASSERT_NE(MainWindow(first), 0u);
    first.kill();
    ASSERT_TRUE(first.waitForFinished(5000));
    QProcess& next = Start();
    EXPECT_NE(MainWindow(next), 0u);
    EXPECT_EQ(next.state(), QProcess::Running);
    CloseByUser(next);
}
} // namespace
