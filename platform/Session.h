#pragma once
// The process's life with the window system, for the application object (private to the
// platform layer).

class QApplication;

// From the entry point on: memory that runs out, or a thread that cannot be started (under a
// limit on the process), ends the process with one line on stderr and status 1 instead of a
// crash or a hang.
void WatchProcess();

// The window system's application. Without a display to open (or a window system that cannot
// start), or under a memory limit too small to start in, the process ends with one line on
// stderr and status 1, where the toolkit would print its own lines and abort or hang.
QApplication* ConnectToWindowSystem(int& argc, char** argv);

// Under the leak checker, the check runs once the windows are gone but before the window
// system's connection closes; elsewhere nothing.
void CheckForLeaks();
