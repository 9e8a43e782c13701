#pragma once
// The built program as a process on a display, started in a user session of the test's own
// (its runtime folder), and closed as a user closes it.
#include "X11Session.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class ProcessTest : public ::testing::Test
{
protected:
    static constexpr const char* kCaption = "Facetta";
    static constexpr int kStartTimeoutMs = 15000;

    void SetUp() override;
    void TearDown() override;

    // The environment of this test's user session, with or without a display. Without one,
    // as from a terminal that has none, the toolkit could only fail.
    QProcessEnvironment SessionEnvironment(bool bDisplay = true) const;
    // Starts the program (or `program` with `arguments`, which ends by running it) in env.
    QProcess& Start(const QProcessEnvironment& env, const QString& program = QString(),
                    const QStringList& arguments = {});
    QProcess& Start(bool bDisplay = true) { return Start(SessionEnvironment(bDisplay)); }

    X11Session::WindowId MainWindow(QProcess& p, X11Session& x);
    X11Session::WindowId MainWindow(QProcess& p) { return MainWindow(p, m_x); }
    // The close confirmation: the window of p that is not the main window.
    X11Session::WindowId WaitForQuestion(QProcess& p, X11Session::WindowId main);
    // Closes p as a user does: the close box, then OK in the question; it ends with status 0.
    void CloseByUser(QProcess& p);

    QTemporaryDir m_runtime;
    X11Session m_x;
    std::vector<std::unique_ptr<QProcess>> m_vecStarted;
};
