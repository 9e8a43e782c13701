#pragma once
// The control classes of a dialog's buttons and up-downs, CWnds over their Qt widgets whose
// SendMessage reaches the control's built-in behaviour; other controls are plain CWnds. Private
// to the platform layer: the program reaches the controls as CWnds, by id.

#include "platform/Wnd.h"

class QAbstractButton;

// Push button or automatic check box. A click sends WM_COMMAND (BN_CLICKED, the button's id)
// to the dialog; a check box has already toggled itself by then. BM_SETCHECK reports no click.
class CButton : public CWnd
{
public:
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) override;

    // Binds to the widget and routes its clicks to pOwner, the dialog that owns it (not null).
    void AttachButton(QAbstractButton* pButton, CWnd* pOwner);
};

// An up-down button: a narrow pair of arrows. Every press of an arrow, every automatic repeat
// while it is held, and (with UDS_ARROWKEYS) every Up or Down key in the buddy edit sends
// WM_NOTIFY with UDN_DELTAPOS and an NMUPDOWN to the owner: iDelta -1 for up, +1 for down.
// It notifies at every press whatever its range; nothing reads a position, so it keeps none.
class CSpinButtonCtrl : public CWnd
{
public:
    // Builds the two arrows inside pWidget, named "<row> up" and "<row> down" for assistive
    // technology, and routes them to pOwner; with UDS_ARROWKEYS in dwStyle the Up and Down
    // keys of pBuddy step too.
    void AttachUpDown(QWidget* pWidget, CWnd* pOwner, CWnd* pBuddy, DWORD dwStyle,
                      const CString& row);

private:
    friend class ArrowKeyFilter;
    friend struct PlatformTesting;
    void NotifyDelta(int iDelta);

    CWnd* m_pOwner = nullptr;
};
