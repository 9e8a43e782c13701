#pragma once
// CStatic: the static control that a dialog's frame becomes when a class binds it. Binding
// fills the frame with a native child window of its own, which gets the window's events
// (paint, size, move, mouse, wheel, destroy) as messages through the message map. The 3D
// view derives from it: the native window is the surface its OpenGL context draws into.
//
// The client area is that native window, measured in device pixels: sizes, client points and
// GetClientRect are scaled by the device-pixel ratio, so drawing runs at full resolution. Screen
// points (the wheel's) stay in the window system's own coordinates, the ones GetWindowRect uses.
//
// Its default processing does nothing; above all it never hands a wheel message on to the
// parent, since the view that handled it has made its one zoom step.

#include "platform/Wnd.h"

class QWindow;
class QWidget;
class StaticWindow;

class CStatic : public CWnd
{
public:
    ~CStatic() override;

    // Destroys the native window, which sends WM_DESTROY, and unbinds the frame.
    void DestroyWindow();

    void GetClientRect(CRect* pRect) const override;
    // Marks the client area for one paint, which the event loop delivers; a paint already
    // pending absorbs further invalidations.
    void InvalidateRect(const CRect* pRect, BOOL bErase = TRUE) override;
    // Paints at once when the client area is invalid and on screen.
    void UpdateWindow() override;
    // What beginning to paint does: the update region is validated.
    void ValidateRect(const CRect* /*pRect*/) { m_bInvalid = false; }

    // Device pixels per window-system pixel of the client window (1 when not bound).
    double GetDevicePixelRatio() const;

    // The default processing of the message being handled, for the view's handlers to call:
    // none (see above).
    LRESULT Default() { return 0; }

protected:
    // Fills pFrame with the native client window and routes its events here, then runs
    // PreSubclassWindow. The frame itself stays the window the dialog lays out.
    BOOL SubclassWindow(QWidget* pFrame) override;
    // The native client window, which its device contexts draw into; nullptr when not bound.
    QWindow* GetSurfaceWindow() const override;
    // The native window goes first, so its context is released while the object is whole.
    void DestroyAsChild() override { DestroyWindow(); }
    void ApplyCursor(const QCursor& cursor) override;
    void GrabMouse(bool bGrab) override;

private:
    friend class StaticWindow;
    friend struct PlatformTesting;
    // From the native window.
    void DeliverPaint();
    void ForgetNativeWindow();

    StaticWindow* m_pNative = nullptr;
    QWidget* m_pContainer = nullptr;
    bool m_bInvalid = false;
};
