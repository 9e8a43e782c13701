#pragma once
// CWnd: the window object every dialog, control and the 3D view derive from. It wraps the Qt widget
// that is the window, takes messages through the class's message map (CCmdTarget) and offers the
// window operations the application calls (geometry, invalidation, focus, capture).

#include "platform/CmdTarget.h"
#include "platform/MessageMap.h"
#include "platform/Styles.h"
#include "platform/Types.h"

#include <memory>

class CDC;
class CMenu;
class QCursor;
class QWidget;
class QWindow;

// GetWindow relations.
constexpr UINT GW_CHILD = 5;

class CWnd : public CCmdTarget
{
public:
    CWnd();
    ~CWnd() override;

    // FALSE before the window is created or bound, and after it is destroyed.
    BOOL IsWindow() const { return m_pWidget != nullptr; }
    // Runs once the object is bound to an existing control (DDX_Control).
    virtual void PreSubclassWindow() {}

    UINT GetDlgCtrlID() const;
    // The child control of that id; windows other than dialogs have none.
    virtual CWnd* GetDlgItem(int /*nID*/) const { return nullptr; }
    CWnd* GetWindow(UINT nCmd) const;

    // Geometry of a child window: its rectangle in screen coordinates, its move in the
    // parent's client coordinates.
    void GetWindowRect(CRect* pRect) const;
    virtual void GetClientRect(CRect* pRect) const; // left and top 0
    void ScreenToClient(CRect* pRect) const;
    // A negative size is given to the window system as zero.
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);

    // Invalidates the whole client area; the rectangle is not consulted.
    virtual void InvalidateRect(const CRect* pRect, BOOL bErase = TRUE);
    virtual void UpdateWindow();

    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;

    CWnd* SetFocus();
    // Grabs the mouse for this window until ReleaseCapture; returns the previous holder.
    CWnd* SetCapture();

    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd);

    // Sends a message straight to this window's handlers (and the built-in behaviour of its
    // control kind, e.g. BM_SETCHECK on a check box). WM_COMMAND's wParam is the id and the
    // notification code << 16; WM_ICONERASEBKGND's is the HDC.
    virtual LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    static CWnd* GetCapture();

    // The window's menu; only dialogs have one.
    virtual CMenu* GetMenu() const { return nullptr; }

protected:
    // Binds this object to an existing control, then runs PreSubclassWindow.
    virtual BOOL SubclassWindow(QWidget* pWidget);
    // The native window that a device context of this window draws into (platform/Internal.h):
    // only the 3D view has one.
    virtual QWindow* GetSurfaceWindow() const { return nullptr; }
    // The object bound to a widget, or nullptr.
    static CWnd* FromWidget(const QWidget* pWidget);
    // Gives the window's widget its control id (dialogs do this for each template item).
    static void SetDlgCtrlID(QWidget* pWidget, UINT nID);
    // A child window of that id now exists on pWidget, for GetDlgItem to find while it lives.
    virtual void RegisterChild(UINT /*nID*/, QWidget* /*pWidget*/) {}
    // The widget whose area is this window's client area: the window itself, except for a
    // dialog, whose client area lies below its menu bar.
    virtual QWidget* GetClientWidget() const { return m_pWidget; }
    // The dialog holding this control is being destroyed: WM_DESTROY reaches the handlers
    // while the control and its widget are whole.
    virtual void DestroyAsChild();
    // Shows a cursor over this window (SetCursor lands here, on the capture's holder): only the
    // 3D view captures the mouse, and it sets the cursor on its native window.
    virtual void ApplyCursor(const QCursor& /*cursor*/) {}
    // Attaches the object to its widget (and the widget to the object). The object forgets
    // the widget by itself when the widget is destroyed first.
    void Attach(QWidget* pWidget);
    QWidget* Detach();
    // Starts or ends the mouse grab of SetCapture. Only the 3D view captures the mouse, and it
    // grabs on its native window; a plain window records the capture and grabs nothing.
    virtual void GrabMouse(bool /*bGrab*/) {}

    QWidget* m_pWidget = nullptr;
    DWORD m_dwStyle = WS_VISIBLE;

private:
    // Qt's side of the binding (the connection that forgets a destroyed widget), out of this
    // header so that code above the platform builds without Qt's headers.
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
    // The device context of the paint of the client area in progress, which CPaintDC serves.
    CDC* m_pPaintDC = nullptr;
    // The platform's own classes that reach the plumbing of other windows.
    friend class CDialog;
    friend class CPaintDC;
    friend class CToolBar;
    friend class DialogWidget;
    friend void DDX_Control(struct CDataExchange* pDX, int nIDC, CWnd& rControl);
    friend BOOL ReleaseCapture();
    friend QWidget* WidgetOf(const CWnd* pWnd);
    friend QWindow* SurfaceOf(const CWnd* pWnd);
    friend void SetCursor(HCURSOR hCursor);
    friend struct PlatformTesting;
};

BOOL ReleaseCapture();
// Shows the cursor over the window that holds the mouse capture (the program sets one only
// during a drag); without a capture it does nothing.
void SetCursor(HCURSOR hCursor);
