#pragma once
// The top-level window of a dialog: its frame, with the menu bar across the top and the
// client area below it, sized around the client size it is given; Qt's events become
// messages routed through the window object's message map. Private to the platform layer.

#include "platform/Input.h"
#include "platform/Resource.h"
#include "platform/Wnd.h"

#include <QDialog>

class QMenuBar;
class QPainter;

class DialogWidget : public QDialog
{
public:
    DialogWidget(CWnd* pWnd, QWidget* parent, Qt::WindowFlags flags);

    void ForgetWnd() { m_pWnd = nullptr; }
    // Makes the menu bar across the top, for the menu to fill.
    QMenuBar* AddMenuBar();
    // The area below the menu bar, where the controls go.
    QWidget* Client() const { return m_pClient; }
    // Sizes the frame around a client area of that size. A resizable frame takes its
    // minimum from the window's WM_SIZING handler, if it has one; any other keeps the size.
    void SetClientSize(CSize size, bool bResizable);
    // Centres the window on its owner, or else on the screen, keeping it on the screen's free
    // area (its top-left corner, when it is larger), and shows it.
    void ShowCentred();
    // Enter presses this button when no push button has the focus.
    void SetDefID(UINT nID) { m_nDefID = nID; }
    UINT GetDefID() const { return m_nDefID; }

    void accept() override { SendCommand(IDOK); }
    void reject() override { SendCommand(IDCANCEL); }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // Wheel events anywhere in the window and the client area's paint arrive here first.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void LayoutFrame();
    int MenuBarHeight(int width) const;
    void ApplyMinimumSize();
    // Erase, then paint, with one painter on the client area.
    void PaintClient();
    void Deliver(Message& msg);
    void SendCommand(UINT nID);
    void SendSize();
    void PressDefault();

    CWnd* m_pWnd;
    QMenuBar* m_pMenuBar = nullptr;
    QWidget* m_pClient;
    bool m_bResizable = false;
    UINT m_nDefID = 0;
    CInputConverter m_input;
};
