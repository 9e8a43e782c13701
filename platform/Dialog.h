#pragma once
// Dialogs from templates: a top-level window with the template's menu bar above a client
// area of the template's size, the controls placed from dialog units through the base units
// of the template's font. Qt's events become messages of the dialog's map:
//   resize, minimise, restore       WM_SIZE (SIZE_MINIMIZED, SIZE_MAXIMIZED, SIZE_RESTORED)
//   paint of the client area        WM_ERASEBKGND, then WM_PAINT (CPaintDC draws with it)
//   wheel over the dialog's widgets WM_MOUSEWHEEL, screen point, once per event
//   menu item, button, check box    WM_COMMAND with the id (BN_CLICKED)
//   up-down arrow or key            WM_NOTIFY with UDN_DELTAPOS (see CSpinButtonCtrl)
//   close box, Alt+F4               WM_SYSCOMMAND SC_CLOSE, whose default is IDCANCEL
//   Escape                          WM_COMMAND IDCANCEL (OnCancel unless the map routes it)
//   Enter                           the focused push button, else the default button (the
//                                   template's last) if visible and enabled; never closes
//                                   the dialog by itself
// The smallest window size comes from the dialog's WM_SIZING handler, asked once when shown
// and after each resize with a zero-size rectangle dragged at WMSZ_BOTTOMRIGHT. There is no
// system menu on this desktop: GetSystemMenu answers nullptr.

#include "platform/CommonDialogs.h"
#include "platform/Gdi.h"
#include "platform/Wnd.h"

#include <memory>
#include <vector>

class CDialog;
class CMenu;
class DialogWidget;
class QWidget;
struct DialogTemplate;

// The only exchange is the binding of controls, the same in both directions.
struct CDataExchange
{
    CDialog* m_pDlgWnd;
};

// Binds rControl to the dialog's control nIDC: the object takes over the control's widget
// (its SubclassWindow, which runs PreSubclassWindow). Once only; later exchanges of the same
// control do nothing. A missing control leaves rControl unbound.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// The base units of a dialog's font, which map dialog units to pixels (platform/Internal.h).
struct DialogBaseUnits
{
    int cx = 0;
    int cy = 0;
};

class CDialog : public CWnd
{
public:
    // The dialog belongs to the modal window in front when its window is made (the main
    // dialog, for the about box), whatever the parent.
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Creates the window, runs OnInitDialog, shows it and runs the modal loop until
    // EndDialog; then destroys the window (WM_DESTROY to the dialog and its controls) and
    // returns the EndDialog result. An installed modal answerer (CommonDialogs.h) is asked
    // once the dialog is shown and may end it instead. -1 when the template is missing.
    virtual INT_PTR DoModal();
    // Ends the modal loop (or a modeless dialog) with nResult.
    void EndDialog(int nResult);

    // Destroys the window: WM_DESTROY to the dialog, then to each control, then the widgets.
    BOOL DestroyWindow();

    virtual BOOL OnInitDialog();
    virtual void OnOK(); // the IDOK command: UpdateData, then EndDialog(IDOK)
    virtual void OnCancel() { EndDialog(IDCANCEL); } // the IDCANCEL command
    virtual void DoDataExchange(CDataExchange* /*pDX*/) {}
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    CMenu* GetMenu() const override { return m_pMenu.get(); } // made and dropped with the window
    CWnd* GetDlgItem(int nID) const override;
    CMenu* GetSystemMenu(BOOL /*bRevert*/) const { return nullptr; } // see above
    // The window shows the big icon, else the small one. Returns the previous icon of that
    // size.
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);

    // The text of an edit control, the one kind whose text the program sets and reads; other
    // controls have none here.
    void SetDlgItemText(int nID, const CString& text);
    // The control's text; returns its length (0 when there is no such control).
    int GetDlgItemText(int nID, CString& rString) const;

    // Base handlers: default processing, for handlers of derived dialogs to call.
    void OnSize(UINT /*nType*/, int /*cx*/, int /*cy*/) {}
    void OnSizing(UINT /*fwSide*/, CRect* /*pRect*/) {}
    void OnPaint() {}
    BOOL OnEraseBkgnd(CDC* pDC); // fills the client area with the button face
    BOOL OnMouseWheel(UINT /*nFlags*/, short /*zDelta*/, CPoint /*pt*/) { return FALSE; }
    void OnSysCommand(UINT nID, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

protected:
    void RegisterChild(UINT nID, QWidget* pWidget) override;
    QWidget* GetClientWidget() const override;
    LRESULT DefWindowProc(Message& msg) override;

private:
    friend struct PlatformTesting;
    friend void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

    BOOL CreateFromTemplate();
    // Runs OnInitDialog, then shows the window unless that ended the dialog; true if shown.
    bool InitAndShow(bool bModal);
    void CreateControls();
    void ApplyTabOrder();
    void FocusFirstTabStop();
    void ReleaseControl(CWnd* pControl);

    UINT m_nIDTemplate;
    const DialogTemplate* m_pTemplate = nullptr;
    DialogBaseUnits m_baseUnits;
    DialogWidget* m_pDialogWidget = nullptr;
    std::unique_ptr<CMenu> m_pMenu;
    // Every control while its widget lives, in the order made: GetDlgItem finds the first of
    // an id. Its object is the one bound to the widget, the template's own (held here) until
    // a class binds the control; a child registered later (the toolbar) has none held here.
    struct Control
    {
        UINT nID;
        QWidget* pWidget;
        std::unique_ptr<CWnd> pOwn;
    };
    std::vector<Control> m_controls;
    HICON m_hIconBig = nullptr;
    HICON m_hIconSmall = nullptr;
    int m_nResult = 0;
    bool m_bEnded = false;
    bool m_bInModalLoop = false;
    bool m_bModal = false; // inside DoModal
};

// The dialog class that the application's dialogs derive from: nothing beyond CDialog.
using CDialogEx = CDialog;
