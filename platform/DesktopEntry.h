#pragma once
// The name of the application's installed desktop entry, by which Wayland compositors find
// the window's name and icon (its app id). X11 desktops match WM_CLASS, the executable's name,
// which this leaves alone.

// The entry's file name without ".desktop". Takes effect for windows made after the call;
// valid before the window system is reached.
void AfxSetDesktopEntryName(const wchar_t* lpszName);
