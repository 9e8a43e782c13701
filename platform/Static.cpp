#include "platform/Static.h"

#include "platform/Input.h"
#include "platform/Internal.h"

#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <cmath>

// The native client window of a bound static control. It turns its events into messages
// for its owner and keeps the container it lives in the size of the frame.
class StaticWindow : public QWindow
{
public:
    StaticWindow(CStatic* pOwner, QWidget* pFrame) : m_pOwner(pOwner), m_pFrame(pFrame)
    {
        // The surface kind has to be known before the window is created; the pixel format
        // is set later, by whoever binds a rendering context to it.
        setSurfaceType(QSurface::OpenGLSurface);
        // The view takes the mouse, never the keyboard: a click in it must leave Escape, Tab,
        // Enter and the menu keys with the dialog. Without this the window system hands a
        // clicked native child the input focus, and its keys go nowhere.
        setFlag(Qt::WindowDoesNotAcceptFocus);
        pFrame->installEventFilter(this);
    }

    ~StaticWindow() override
    {
        if (m_pFrame != nullptr)
            m_pFrame->removeEventFilter(this);
        // The destroy notification goes out while the owner is whole and before the window
        // system forgets the surface, so a context bound to it can be released.
        if (m_pOwner != nullptr)
        {
            Message msg(WM_DESTROY);
            m_pOwner->Dispatch(msg);
            m_pOwner->ForgetNativeWindow();
        }
        destroy();
    }

    void ForgetOwner() { m_pOwner = nullptr; }

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // A frame that cannot be shown yet: it follows the top-level window's next exposure.
    void OweFrame();

    CStatic* m_pOwner;
    QPointer<QWidget> m_pFrame;
    QOffscreenSurface* m_pStandIn = nullptr;
    CInputConverter m_input;
};

namespace
{
int ToDevice(double logical, double ratio)
{
    return static_cast<int>(std::lround(logical * ratio));
}
} // namespace

bool StaticWindow::event(QEvent* e)
{
    if (m_pOwner == nullptr)
        return QWindow::event(e);
    switch (e->type())
    {
    case QEvent::Expose:
    case QEvent::UpdateRequest:
        if (e->type() == QEvent::UpdateRequest && !m_pOwner->m_bInvalid)
            return true; // no paint is owed
        if (IsFrameShown(this))
            m_pOwner->DeliverPaint();
        else
            OweFrame();
        return true;
    case QEvent::Resize:
    {
        const double ratio = devicePixelRatio();
        const QSize size = static_cast<QResizeEvent*>(e)->size();
        Message msg(WM_SIZE);
        msg.nFlags = SIZE_RESTORED;
        msg.cx = ToDevice(size.width(), ratio);
        msg.cy = ToDevice(size.height(), ratio);
        m_pOwner->Dispatch(msg);
        return QWindow::event(e);
    }
    case QEvent::Move:
    {
        const double ratio = devicePixelRatio();
        Message msg(WM_MOVE);
        msg.point = CPoint(ToDevice(x(), ratio), ToDevice(y(), ratio));
        m_pOwner->Dispatch(msg);
        return QWindow::event(e);
    }
    case QEvent::FocusIn:
        // Should a window system give the view the focus all the same, the dialog takes it
        // back, with the control that had it.
        if (m_pFrame != nullptr)
            if (QWindow* top = m_pFrame->window()->windowHandle(); top != nullptr && top != this)
                top->requestActivate();
        return QWindow::event(e);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        return CInputConverter::DeliverMouse(*static_cast<QMouseEvent*>(e), devicePixelRatio(),
                                             *m_pOwner) ||
               QWindow::event(e);
    case QEvent::Wheel:
        return m_input.DeliverWheel(*static_cast<QWheelEvent*>(e), *m_pOwner) || QWindow::event(e);
    case QEvent::PlatformSurface:
        // The surface can go while the window lives on (the window system recreates it). The
        // context stays current meanwhile, on a stand-in surface, so that camera and size
        // changes in the gap still reach it, and goes back to the window with its new surface.
        if (QOpenGLContext* current = QOpenGLContext::currentContext())
        {
            const auto kind = static_cast<QPlatformSurfaceEvent*>(e)->surfaceEventType();
            if (kind == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed &&
                current->surface() == this)
            {
                if (m_pStandIn == nullptr)
                {
                    m_pStandIn = new QOffscreenSurface(screen(), this);
                    m_pStandIn->setFormat(current->format());
                    m_pStandIn->create();
                }
                current->makeCurrent(m_pStandIn);
            }
            else if (kind == QPlatformSurfaceEvent::SurfaceCreated && m_pStandIn != nullptr &&
                     current->surface() == m_pStandIn)
                current->makeCurrent(this);
        }
        return QWindow::event(e);
    default:
        return QWindow::event(e);
    }
}

void StaticWindow::OweFrame()
{
    // Natively on Wayland a late frame from the compositor makes the top-level window count as
    // hidden for a while, and the view with it; shown again, only the top-level hears of it.
    m_pOwner->m_bInvalid = true;
    if (m_pFrame != nullptr)
        if (QWindow* top = m_pFrame->window()->windowHandle(); top != nullptr && top != this)
            top->installEventFilter(this);
}

bool StaticWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Expose && watched != m_pFrame && m_pOwner != nullptr &&
        m_pOwner->m_bInvalid)
        requestUpdate();
    if (watched == m_pFrame && e->type() == QEvent::Resize && m_pOwner != nullptr &&
        m_pOwner->m_pContainer != nullptr)
        m_pOwner->m_pContainer->setGeometry(m_pFrame->rect());
    return QWindow::eventFilter(watched, e);
}

CStatic::~CStatic()
{
    if (GetCapture() == this)
        ReleaseCapture();
    if (m_pNative != nullptr)
        m_pNative->ForgetOwner(); // so deleting it sends nothing to a half-destroyed object
    delete m_pContainer;
}

BOOL CStatic::SubclassWindow(QWidget* pFrame)
{
    if (m_pNative != nullptr)
        return FALSE;
    m_dwStyle |= WS_CHILD;
    Attach(pFrame);
    m_pNative = new StaticWindow(this, pFrame);
    // The container takes the window over and deletes it with itself; it is a child of the
    // frame, so the frame's destruction takes both.
    m_pContainer = QWidget::createWindowContainer(m_pNative, pFrame);
    m_pContainer->setFocusPolicy(Qt::NoFocus); // neither Tab nor a click gives it the keyboard
    m_pContainer->setGeometry(pFrame->rect());
    m_pContainer->show();
    PreSubclassWindow();
    return TRUE;
}

void CStatic::DestroyWindow()
{
    if (GetCapture() == this)
        ReleaseCapture();
    delete m_pContainer; // its window delivers WM_DESTROY and forgets us, container and all
    Detach();
}

void CStatic::ForgetNativeWindow()
{
    m_pNative = nullptr;
    m_pContainer = nullptr;
    m_bInvalid = false;
}

QWindow* CStatic::GetSurfaceWindow() const
{
    return m_pNative;
}

double CStatic::GetDevicePixelRatio() const
{
    return m_pNative != nullptr ? m_pNative->devicePixelRatio() : 1.0;
}

void CStatic::GetClientRect(CRect* pRect) const
{
    *pRect = CRect();
    if (m_pContainer == nullptr)
        return;
    // The container follows the frame at once, the native window only once it is shown,
    // so the container's size is the one the dialog has just laid out.
    const double ratio = GetDevicePixelRatio();
    *pRect = CRect(0, 0, ToDevice(m_pContainer->width(), ratio),
                   ToDevice(m_pContainer->height(), ratio));
}

void CStatic::InvalidateRect(const CRect* /*pRect*/, BOOL /*bErase*/)
{
    // The whole surface is redrawn by every paint, so any invalid part invalidates it all.
    if (m_pNative == nullptr)
        return;
    if (!m_bInvalid)
        m_pNative->requestUpdate();
    m_bInvalid = true;
}

void CStatic::UpdateWindow()
{
    if (m_pNative != nullptr && m_bInvalid && IsFrameShown(m_pNative))
        DeliverPaint();
}

void CStatic::DeliverPaint()
{
    // Painting validates the area whatever the handler does, and with no handler too.
    ValidateRect(nullptr);
    Message msg(WM_PAINT);
    Dispatch(msg);
}

void CStatic::GrabMouse(bool bGrab)
{
    if (m_pNative == nullptr)
        return;
    m_pNative->setMouseGrabEnabled(bGrab);
    // A drag's cursor lasts as long as the drag; then the window's own cursor is back.
    if (!bGrab)
        m_pNative->unsetCursor();
}

void CStatic::ApplyCursor(const QCursor& cursor)
{
    if (m_pNative != nullptr)
        m_pNative->setCursor(cursor);
}
