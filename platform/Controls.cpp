/*
 * Binds dialog buttons and up-downs to their Qt widgets and turns widget signals into messages
 * dispatched to the owning dialog: a click becomes WM_COMMAND through SendCommand, and each arrow
 * press, auto-repeat or arrow key in the buddy edit becomes WM_NOTIFY with UDN_DELTAPOS and an
 * NMUPDOWN, built in NotifyDelta. AttachUpDown must set the owner before any notification can go
 * out, and a disabled or detached up-down sends nothing.
 */
#include "platform/Controls.h"

#include "platform/Internal.h"
#include "platform/Styles.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

// Up and Down in the buddy edit step the up-down like its arrows.
class ArrowKeyFilter : public QObject
{
public:
    ArrowKeyFilter(CSpinButtonCtrl* pSpin, QObject* parent) : QObject(parent), m_pSpin(pSpin) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
        {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down)
            {
                m_pSpin->NotifyDelta(key == Qt::Key_Up ? -1 : +1);
                // Consuming the key keeps the edit from also acting on Up and Down.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CSpinButtonCtrl* m_pSpin;
};

namespace
{
// Auto-repeat of a held arrow: first repeat after the delay, then one per interval.
constexpr int kRepeatDelayMs = 400;
constexpr int kRepeatIntervalMs = 100;

QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow, const char* name, const QString& row)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(row + QLatin1Char(' ') + QLatin1String(name));
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(kRepeatDelayMs);
    button->setAutoRepeatInterval(kRepeatIntervalMs);
    button->setFocusPolicy(Qt::NoFocus);
    // The ignored size policy and one-pixel minimum let the two arrows split whatever height the
    // up-down widget has, however small; without focus, the keyboard stays in the edit.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    button->setMinimumSize(1, 1);
    return button;
}
} // namespace

void CButton::AttachButton(QAbstractButton* pButton, CWnd* pOwner)
{
    Attach(pButton);
    // The id is read when the click happens, and SendCommand's default code makes it BN_CLICKED.
    QObject::connect(pButton, &QAbstractButton::clicked, pButton,
                     [this, pOwner] { pOwner->SendCommand(GetDlgCtrlID()); });
}

LRESULT CButton::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != BM_SETCHECK)
        return CWnd::SendMessage(message, wParam, lParam);
    auto* button = qobject_cast<QAbstractButton*>(m_pWidget);
    // A button that isn't checkable ignores the message; any wParam other than BST_CHECKED
    // unchecks. setChecked doesn't emit clicked, so no command follows.
    if (button != nullptr && button->isCheckable())
        button->setChecked(static_cast<int>(wParam) == BST_CHECKED);
    return 0;
}

void CSpinButtonCtrl::AttachUpDown(QWidget* pWidget, CWnd* pOwner, CWnd* pBuddy, DWORD dwStyle,
                                   const CString& row)
{
    Attach(pWidget);
    m_pOwner = pOwner;
    pWidget->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(pWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QString rowName = QString::fromStdWString(row);
    QToolButton* up = MakeArrow(pWidget, Qt::UpArrow, "up", rowName);
    QToolButton* down = MakeArrow(pWidget, Qt::DownArrow, "down", rowName);
    layout->addWidget(up);
    layout->addWidget(down);
    // pressed comes once when the arrow goes down and once per automatic repeat.
    QObject::connect(up, &QAbstractButton::pressed, pWidget, [this] { NotifyDelta(-1); });
    QObject::connect(down, &QAbstractButton::pressed, pWidget, [this] { NotifyDelta(+1); });
    if (QWidget* buddy = WidgetOf(pBuddy); buddy != nullptr && (dwStyle & UDS_ARROWKEYS) != 0)
        buddy->installEventFilter(new ArrowKeyFilter(this, pWidget));
}

void CSpinButtonCtrl::NotifyDelta(int iDelta)
{
    // With no owner, no widget, or a disabled widget, the press is dropped.
    if (m_pOwner == nullptr || m_pWidget == nullptr || !m_pWidget->isEnabled())
        return;
    NMUPDOWN nm;
    nm.hdr.pFrom = this;
    nm.hdr.idFrom = GetDlgCtrlID();
    nm.hdr.code = UDN_DELTAPOS;
    nm.iDelta = iDelta;
    LRESULT result = 0;
    // The NMUPDOWN and the result live on this stack frame only while the owner handles the
    // message synchronously, so a handler must not keep pNMHDR.
    Message msg(WM_NOTIFY);
    msg.id = nm.hdr.idFrom;
    msg.code = UDN_DELTAPOS;
    msg.pNMHDR = &nm.hdr;
    msg.pResult = &result;
    m_pOwner->Dispatch(msg);
}
