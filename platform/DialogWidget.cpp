#include "platform/DialogWidget.h"

#include "platform/Gdi.h"
#include "platform/Internal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>

namespace
{
// Where a window of `size` that wants to be at `wanted` goes on a screen's free area: wholly on
// it when it fits; else with its top-left corner, and so its title bar, at the area's edge,
// since a window whose title bar is off the screen cannot be moved back onto it.
QPoint KeepOnArea(QPoint wanted, QSize size, const QRect& freeArea)
{
    return QPoint(
        std::max(freeArea.left(), std::min(wanted.x(), freeArea.right() + 1 - size.width())),
        std::max(freeArea.top(), std::min(wanted.y(), freeArea.bottom() + 1 - size.height())));
}
} // namespace

DialogWidget::DialogWidget(CWnd* pWnd, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_pWnd(pWnd), m_pClient(new QWidget(this))
{
    qApp->installEventFilter(this);
}

QMenuBar* DialogWidget::AddMenuBar()
{
    // The menu lives in the window. Without this a menu bar probes the session bus for a
    // global menu when it is made, and the bus connection outlives the process.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    m_pMenuBar = new QMenuBar(this);
    m_pMenuBar->setFont(QApplication::font());
    m_pMenuBar->lower(); // before the client area, as screen readers list the window
    return m_pMenuBar;
}

void DialogWidget::SetClientSize(CSize size, bool bResizable)
{
    m_bResizable = bResizable;
    resize(size.cx, size.cy + MenuBarHeight(size.cx));
    LayoutFrame();
    if (!bResizable)
        setFixedSize(this->size());
}

void DialogWidget::ShowCentred()
{
    const bool bOnOwner = parentWidget() != nullptr && parentWidget()->isVisible();
    QScreen* screen = bOnOwner ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr)
    {
        const QRect freeArea = screen->availableGeometry();
        const QRect area = bOnOwner ? parentWidget()->frameGeometry() : freeArea;
        const QSize size = frameGeometry().size();
        const QPoint centred(area.center().x() - size.width() / 2,
                             area.center().y() - size.height() / 2);
        move(KeepOnArea(centred, size, freeArea));
    }
    show();
}

void DialogWidget::LayoutFrame()
{
    const int barHeight = MenuBarHeight(width());
    if (m_pMenuBar != nullptr)
        m_pMenuBar->setGeometry(0, 0, width(), barHeight);
    m_pClient->setGeometry(0, barHeight, width(), std::max(0, height() - barHeight));
}

int DialogWidget::MenuBarHeight(int width) const
{
    if (m_pMenuBar == nullptr)
        return 0;
    const int h = m_pMenuBar->heightForWidth(width);
    return h > 0 ? h : m_pMenuBar->sizeHint().height();
}

// Asked when shown and after each resize: the frame's size is known only once the window
// manager has framed the window.
void DialogWidget::ApplyMinimumSize()
{
    Message probe(WM_SIZING);
    if (m_pWnd == nullptr || !m_bResizable ||
        FindMessageEntry(m_pWnd->GetMessageMap(), probe) == nullptr)
        return;
    const QRect frame = frameGeometry();
    CRect rect(frame.left(), frame.top(), frame.left(), frame.top());
    probe.nFlags = WMSZ_BOTTOMRIGHT;
    probe.pRect = &rect;
    m_pWnd->Dispatch(probe);
    // The handler speaks of the whole window; Qt's minimum is of the part inside the frame.
    setMinimumSize(std::max(0, rect.Width() - (frame.width() - width())),
                   std::max(0, rect.Height() - (frame.height() - height())));
}

void DialogWidget::Deliver(Message& msg)
{
    if (m_pWnd != nullptr)
        m_pWnd->Dispatch(msg);
}

void DialogWidget::SendCommand(UINT nID)
{
    if (m_pWnd != nullptr)
        m_pWnd->SendCommand(nID);
}

void DialogWidget::SendSize()
{
    Message msg(WM_SIZE);
    if (isMinimized())
    {
        msg.nFlags = SIZE_MINIMIZED;
    }
    else
    {
        msg.nFlags = isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
        msg.cx = m_pClient->width();
        msg.cy = m_pClient->height();
    }
    Deliver(msg);
}

void DialogWidget::PaintClient()
{
    CWnd* const wnd = m_pWnd;
    if (wnd == nullptr)
        return;
    QPainter painter(m_pClient);
    CDC dc(&painter);
    wnd->m_pPaintDC = &dc;
    Message erase(WM_ERASEBKGND);
    erase.pDC = &dc;
    Deliver(erase);
    Message paint(WM_PAINT);
    Deliver(paint); // nowhere, if erasing destroyed the window
    wnd->m_pPaintDC = nullptr;
}

void DialogWidget::keyPressEvent(QKeyEvent* e)
{
    const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (e->key() == Qt::Key_Escape && plain)
    {
        SendCommand(IDCANCEL);
        e->accept();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && plain)
    {
        e->accept();
        PressDefault();
        return;
    }
    // Nothing else is the dialog's: QDialog's own Enter and Escape handling is bypassed.
    QWidget::keyPressEvent(e);
}

void DialogWidget::closeEvent(QCloseEvent* e)
{
    // Ending the dialog is the handlers' decision.
    e->ignore();
    Message msg(WM_SYSCOMMAND);
    msg.nFlags = SC_CLOSE;
    Deliver(msg);
}

void DialogWidget::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    LayoutFrame();
    SendSize();
    if (isVisible())
        ApplyMinimumSize();
}

void DialogWidget::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange)
        SendSize();
}

void DialogWidget::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    ApplyMinimumSize();
}

bool DialogWidget::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_pClient && e->type() == QEvent::Paint)
    {
        PaintClient();
        return true;
    }
    if (e->type() == QEvent::Wheel && watched->isWidgetType() && m_pWnd != nullptr &&
        static_cast<QWidget*>(watched)->window() == this)
    {
        // Once per event: the widgets it would propagate through do not see it again.
        return m_input.DeliverWheel(*static_cast<QWheelEvent*>(e), *m_pWnd);
    }
    return QDialog::eventFilter(watched, e);
}

void DialogWidget::PressDefault()
{
    if (m_pWnd == nullptr)
        return;
    if (auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget()))
    {
        if (button->window() == this && button->isEnabled())
        {
            button->click();
            return;
        }
    }
    QWidget* def =
        m_nDefID != 0 ? WidgetOf(m_pWnd->GetDlgItem(static_cast<int>(m_nDefID))) : nullptr;
    if (def != nullptr && def->isVisible() && def->isEnabled())
        SendCommand(m_nDefID);
}
