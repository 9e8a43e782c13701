/*
 * Binds CWnd objects to Qt widgets through a dynamic property on the widget that holds the
 * object's address, and the object forgets the widget through a destroyed connection. Control ids
 * live in a second widget property, and one file-wide pointer records which window holds the mouse
 * capture. Geometry, repaint and focus calls go to the bound widget, or to GetClientWidget where a
 * dialog's client area differs. SendMessage turns Win32-style arguments into a Message and runs it
 * through Dispatch.
 */
#include "platform/Wnd.h"

#include "platform/Image.h"
#include "platform/Internal.h"

#include <QApplication>
#include <QMetaObject>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace
{
// Names of the two widget properties: the address of the bound CWnd, and the control id.
constexpr const char* kObjectProperty = "lapidoWnd";
constexpr const char* kIdProperty = "lapidoCtrlId";

// The single capture holder for the whole process; SetCapture, ReleaseCapture and the destructor
// are what change it.
CWnd* g_pCapture = nullptr;
} // namespace

struct CWnd::Impl
{
    QMetaObject::Connection destroyedConnection;
};

CWnd::CWnd() : m_pImpl(std::make_unique<Impl>()) {}

CWnd::~CWnd()
{
    // A destroyed holder must not stay recorded, or a later SetCursor or ReleaseCapture would call
    // into a freed object.
    if (g_pCapture == this)
        ReleaseCapture();
    Detach();
}

QWidget* WidgetOf(const CWnd* pWnd)
{
    return pWnd != nullptr ? pWnd->m_pWidget : nullptr;
}

QWindow* SurfaceOf(const CWnd* pWnd)
{
    return pWnd != nullptr ? pWnd->GetSurfaceWindow() : nullptr;
}

void CWnd::DestroyAsChild()
{
    Message msg(WM_DESTROY);
    Dispatch(msg);
}

void CWnd::Attach(QWidget* pWidget)
{
    // Detaching first drops the connection and property of any earlier widget, so rebinding leaves
    // nothing pointing back at this object.
    Detach();
    m_pWidget = pWidget;
    if (pWidget == nullptr)
        return;
    pWidget->setProperty(kObjectProperty, QVariant::fromValue(static_cast<void*>(this)));
    // The lambda captures this; Detach disconnects it, and the destructor calls Detach, so it
    // cannot fire after the object is gone.
    m_pImpl->destroyedConnection =
        QObject::connect(pWidget, &QObject::destroyed, [this] { m_pWidget = nullptr; });
}

QWidget* CWnd::Detach()
{
    QWidget* old = m_pWidget;
    if (old != nullptr)
    {
        QObject::disconnect(m_pImpl->destroyedConnection);
        // The property is cleared only while it still names this object, because another CWnd may
        // have attached to the same widget since.
        if (FromWidget(old) == this)
            old->setProperty(kObjectProperty, QVariant());
    }
    m_pWidget = nullptr;
    return old;
}

BOOL CWnd::SubclassWindow(QWidget* pWidget)
{
    Attach(pWidget);
    PreSubclassWindow();
    return TRUE;
}

CWnd* CWnd::FromWidget(const QWidget* pWidget)
{
    if (pWidget == nullptr)
        return nullptr;
    // A widget that was never attached has no such property, and the empty QVariant converts to
    // nullptr.
    return static_cast<CWnd*>(pWidget->property(kObjectProperty).value<void*>());
}

UINT CWnd::GetDlgCtrlID() const
{
    // A widget without an id property reads as 0.
    return m_pWidget != nullptr ? m_pWidget->property(kIdProperty).toUInt() : 0;
}

void CWnd::SetDlgCtrlID(QWidget* pWidget, UINT nID)
{
    pWidget->setProperty(kIdProperty, nID);
}

CWnd* CWnd::GetWindow(UINT nCmd) const
{
    QWidget* client = GetClientWidget();
    // Only GW_CHILD is answered: the first direct child of the client widget that has a bound
    // object, in Qt's child order.
    if (nCmd != GW_CHILD || client == nullptr)
        return nullptr;
    for (QWidget* child : client->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (CWnd* wnd = FromWidget(child))
            return wnd;
    return nullptr;
}

void CWnd::GetWindowRect(CRect* pRect) const
{
    *pRect = CRect();
    if (m_pWidget == nullptr)
        return;
    // Screen coordinates: a 30x20 widget whose origin maps to (100,50) gives the rectangle
    // (100,50,130,70).
    const QPoint origin = m_pWidget->mapToGlobal(QPoint(0, 0));
    *pRect = CRect(origin.x(), origin.y(), origin.x() + m_pWidget->width(),
                   origin.y() + m_pWidget->height());
}

void CWnd::GetClientRect(CRect* pRect) const
{
    QWidget* client = GetClientWidget();
    *pRect = client != nullptr ? CRect(0, 0, client->width(), client->height()) : CRect();
}

void CWnd::ScreenToClient(CRect* pRect) const
{
    QWidget* client = GetClientWidget();
    if (client == nullptr)
        return;
    // Both corners are mapped on their own, so the result keeps the rectangle's size.
    const QPoint tl = client->mapFromGlobal(QPoint(pRect->left, pRect->top));
    const QPoint br = client->mapFromGlobal(QPoint(pRect->right, pRect->bottom));
    *pRect = CRect(tl.x(), tl.y(), br.x(), br.y());
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    if (m_pWidget == nullptr)
        return;
    m_pWidget->setGeometry(x, y, std::max(0, nWidth), std::max(0, nHeight));
    if (bRepaint)
        m_pWidget->update();
}

void CWnd::InvalidateRect(const CRect* /*pRect*/, BOOL /*bErase*/)
{
    if (QWidget* client = GetClientWidget())
        client->update();
}

void CWnd::UpdateWindow()
{
    // repaint paints at once rather than queueing like update; a hidden widget is skipped.
    if (m_pWidget != nullptr && m_pWidget->isVisible())
        m_pWidget->repaint();
}

BOOL CWnd::IsWindowVisible() const
{
    return m_pWidget != nullptr && m_pWidget->isVisible();
}

BOOL CWnd::IsIconic() const
{
    // Minimised is a state of the top-level window, so a child asks its window().
    return m_pWidget != nullptr && m_pWidget->window()->isMinimized();
}

CWnd* CWnd::SetFocus()
{
    // The old focus is read before it changes; it is nullptr when the focused widget has no bound
    // object.
    CWnd* previous = FromWidget(QApplication::focusWidget());
    if (m_pWidget == nullptr)
        return previous;
    // A window of its own (a dialog) hands the focus on to the control that had it last, as
    // a dialog does: the keyboard stays with the edit the user was typing in.
    QWidget* target = m_pWidget;
    if (m_pWidget->isWindow())
        if (QWidget* last = m_pWidget->focusWidget();
            last != nullptr && last->isVisibleTo(m_pWidget) && last->isEnabled())
            target = last;
    target->setFocus(Qt::OtherFocusReason);
    return previous;
}

CWnd* CWnd::GetCapture()
{
    return g_pCapture;
}

CWnd* CWnd::SetCapture()
{
    CWnd* previous = g_pCapture;
    // The old holder's grab ends before this one grabs; when this window already holds the capture
    // it grabs again without ungrabbing.
    if (previous != nullptr && previous != this)
        previous->GrabMouse(false);
    g_pCapture = this;
    GrabMouse(true);
    return previous;
}

BOOL ReleaseCapture()
{
    CWnd* holder = g_pCapture;
    // The record is cleared before the ungrab, so GetCapture already answers nullptr while
    // GrabMouse(false) runs.
    g_pCapture = nullptr;
    if (holder != nullptr)
        holder->GrabMouse(false);
    return TRUE;
}

void SetCursor(HCURSOR hCursor)
{
    if (CWnd* target = CWnd::GetCapture())
        target->ApplyCursor(CursorOf(hCursor));
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd)
{
    const DWORD before = m_dwStyle;
    // Example: style 0x5, remove 0x1, add 0x8 gives 0xC and TRUE; a call that leaves the flags as
    // they were returns FALSE.
    m_dwStyle = (m_dwStyle & ~dwRemove) | dwAdd;
    return before != m_dwStyle;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    Message msg(message);
    // Every message keeps wParam in nFlags, whatever it carries.
    msg.nFlags = static_cast<UINT>(wParam);
    msg.lParam = lParam;
    if (message == WM_COMMAND)
    {
        // Example: wParam 0x00020064 gives id 100 (0x64) and notification code 2.
        msg.id = static_cast<UINT>(wParam & 0xFFFF);
        msg.code = static_cast<UINT>((wParam >> 16) & 0xFFFF);
    }
    if (message == WM_ICONERASEBKGND)
        msg.pDC = reinterpret_cast<HDC>(wParam);
    Dispatch(msg);
    // The result is whatever the handlers left in msg.result.
    return msg.result;
}
