// The static control a frame becomes when bound: its native window's events reach the
// message map as messages, in device pixels, and paints are scheduled once per invalidation.
#include "platform/Static.h"
#include "platform/testing/Testing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
// Stands in for a real view. Each handler only counts or logs what reached it, so the tests can
// check the messages the bound frame's native window sends. Mouse messages are logged in arrival
// order in m_input. Wheel deltas also go to a separate list, which lets a test count wheel
// messages apart from other input.
class CRecordingStatic : public CStatic
{
public:
    void OnPaint() { ++m_paints; }
    void OnDestroy() { ++m_destroys; }
    // Appends each size in the order it arrives; the tests compare the last entry with the client
    // rect in device pixels.
    void OnSize(UINT, int cx, int cy) { m_sizes.push_back(CSize(cx, cy)); }
    void OnLButtonDown(UINT nFlags, CPoint point) { Record(WM_LBUTTONDOWN, nFlags, point); }
    void OnLButtonUp(UINT nFlags, CPoint point) { Record(WM_LBUTTONUP, nFlags, point); }
    void OnRButtonDown(UINT nFlags, CPoint point) { Record(WM_RBUTTONDOWN, nFlags, point); }
    void OnRButtonUp(UINT nFlags, CPoint point) { Record(WM_RBUTTONUP, nFlags, point); }
    void OnMButtonDown(UINT nFlags, CPoint point) { Record(WM_MBUTTONDOWN, nFlags, point); }
    void OnMButtonUp(UINT nFlags, CPoint point) { Record(WM_MBUTTONUP, nFlags, point); }
    void OnMouseMove(UINT nFlags, CPoint point) { Record(WM_MOUSEMOVE, nFlags, point); }
    // Logs the flags and point like any other mouse message, then keeps zDelta as it arrived; the
    // wheel test expects -240 to pass through unchanged.
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
    {
        Record(WM_MOUSEWHEEL, nFlags, pt);
        m_wheelDeltas.push_back(zDelta);
        return TRUE;
    }

    struct Input
    {
        UINT message;
        UINT flags;
        CPoint point;
    };
    void Record(UINT message, UINT flags, CPoint point)
    {
        m_input.push_back({message, flags, point});
    }

    int m_paints = 0;
    int m_destroys = 0;
    std::vector<CSize> m_sizes;
    std::vector<Input> m_input;
    std::vector<short> m_wheelDeltas;

    DECLARE_MESSAGE_MAP()
};

// WM_RBUTTONUP uses the generic ON_MOUSE_MESSAGE entry with its handler named; the mouse test
// expects it to reach OnRButtonUp just as the other buttons reach theirs.
BEGIN_MESSAGE_MAP(CRecordingStatic, CStatic)
ON_WM_PAINT()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_MOUSE_MESSAGE(WM_RBUTTONUP, OnRButtonUp)
ON_WM_MBUTTONDOWN()
ON_WM_MBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

void Spin(int ms)
{
    // Pumps events for at least ms milliseconds whatever happens. Tests call it after a wait to
    // show that no further paint or message follows.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Pumps events until done is true or ms has passed. The final call to done() makes a condition
// that came true on the last pass still count.
bool WaitFor(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Counts the wheel events that reach a widget.
class WheelCounter : public QObject
{
public:
    int m_count = 0;

protected:
    // Counts the event but still defers to the base, which filters nothing, so the count does not
    // change where the event goes.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Wheel)
            ++m_count;
        return QObject::eventFilter(o, e);
    }
};

class StaticTest : public ::testing::Test
{
protected:
    // The zero-margin layout makes the frame fill the 200 × 150 window. The frame is bound before
    // the window is shown. Waiting for exposure and then spinning 30 ms lets the first size and
    // paint messages arrive, so each test starts from settled counts.
    void SetUp() override
    {
        m_pWindow = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_pWindow.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_pFrame = new QFrame(m_pWindow.get());
        layout->addWidget(m_pFrame);
        m_pWindow->resize(200, 150);
        ASSERT_TRUE(PlatformTesting::SubclassWindow(m_static, m_pFrame));
        m_pWindow->show();
        ASSERT_TRUE(WaitFor([&] { return SurfaceOf(&m_static)->isExposed(); }));
        Spin(30);
    }

    // Destroys the window while m_static is still alive, so OnDestroy runs on a live object. The
    // destroy test resets the window earlier itself.
    void TearDown() override { m_pWindow.reset(); }

    // Device pixels per logical Qt unit. Client sizes and message points are logical values
    // multiplied by it.
    double Ratio() const { return m_static.GetDevicePixelRatio(); }
    QWindow* Native() const { return SurfaceOf(&m_static); }

    CRecordingStatic m_static;
    std::unique_ptr<QWidget> m_pWindow;
    QFrame* m_pFrame = nullptr;
};

TEST_F(StaticTest, BindingFillsTheFrameAndMeasuresInDevicePixels)
{
    CRect client;
    m_static.GetClientRect(&client);
    // At a ratio of 2, a 200 × 150 frame gives a 400 × 300 client rect.
    EXPECT_EQ(client.Width(), qRound(m_pFrame->width() * Ratio()));
    EXPECT_EQ(client.Height(), qRound(m_pFrame->height() * Ratio()));
    EXPECT_EQ(PlatformTesting::FromWidget(m_pFrame), &m_static);
    EXPECT_EQ(WidgetOf(&m_static), m_pFrame);
    ASSERT_FALSE(m_static.m_sizes.empty());
    EXPECT_EQ(m_static.m_sizes.back(), client.Size());

    m_pWindow->resize(260, 170);
    // The layout resizes the frame through the event loop, so the new size is awaited rather than
    // read at once.
    ASSERT_TRUE(WaitFor([&] { return m_static.m_sizes.back().cx == qRound(260 * Ratio()); }));
    EXPECT_EQ(m_static.m_sizes.back(), CSize(qRound(260 * Ratio()), qRound(170 * Ratio())));
    m_static.GetClientRect(&client);
    EXPECT_EQ(client.Size(), m_static.m_sizes.back());
}

// Three invalidations, with and without erase, are merged into one pending paint. Nothing paints
// synchronously, and the 50 ms spin after the first paint shows no second paint follows.
TEST_F(StaticTest, InvalidationsBeforeAPaintMakeOnePaint)
{
    const int before = m_static.m_paints;
    m_static.InvalidateRect(nullptr);
    m_static.InvalidateRect(nullptr, FALSE);
    m_static.InvalidateRect(nullptr, TRUE);
    EXPECT_EQ(m_static.m_paints, before); // scheduled, not painted
    ASSERT_TRUE(WaitFor([&] { return m_static.m_paints > before; }));
    Spin(50);
    EXPECT_EQ(m_static.m_paints, before + 1);
    EXPECT_FALSE(PlatformTesting::IsInvalid(m_static));
}

// UpdateWindow paints at once only when something is invalid. The paint it runs clears the region,
// so the queued paint that follows does nothing.
TEST_F(StaticTest, UpdateWindowPaintsAtOnceOnlyWhenInvalid)
{
    const int before = m_static.m_paints;
    m_static.UpdateWindow();
    EXPECT_EQ(m_static.m_paints, before);
    m_static.InvalidateRect(nullptr);
    m_static.UpdateWindow();
    EXPECT_EQ(m_static.m_paints, before + 1);
    Spin(50);
    EXPECT_EQ(m_static.m_paints, before + 1); // the scheduled paint found nothing to do
}

TEST_F(StaticTest, MouseMessagesCarryClientPointsAndKeyState)
{
    struct Case
    {
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::MouseButtons buttons;
        UINT message;
        UINT flags;
    };
    // The flags show the buttons still held after the event, so each release expects 0 and the
    // move with the left button held expects MK_LBUTTON.
    const Case cases[] = {
        {QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, WM_LBUTTONDOWN, MK_LBUTTON},
        {QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, WM_MOUSEMOVE, MK_LBUTTON},
        {QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, WM_LBUTTONUP, 0},
        {QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, WM_RBUTTONDOWN, MK_RBUTTON},
        {QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, WM_RBUTTONUP, 0},
        {QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, WM_MBUTTONDOWN, MK_MBUTTON},
        {QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, WM_MBUTTONUP, 0},
    };
    const QPointF pos(37.0, 21.0);
    // int() truncates, so at a ratio of 1.5 the point 37 becomes 55.
    const CPoint device(int(37 * Ratio()), int(21 * Ratio()));
    for (const Case& c : cases)
    {
        m_static.m_input.clear();
        // Events go to the native window rather than to the frame, since that window is what the
        // binding listens on.
        QMouseEvent e(c.type, pos, Native()->mapToGlobal(pos), c.button, c.buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(Native(), &e);
        ASSERT_EQ(m_static.m_input.size(), 1u) << c.message;
        EXPECT_EQ(m_static.m_input[0].message, c.message);
        EXPECT_EQ(m_static.m_input[0].flags, c.flags) << c.message;
        EXPECT_EQ(m_static.m_input[0].point, device) << c.message;
    }
}

// A vertical turn arrives as exactly one message with the delta unchanged and Shift mapped to
// MK_SHIFT. Its point is the global position, not a client point as with the buttons. The event is
// accepted, and the filters on the frame and window see no wheel event, so the turn does not
// travel on to them.
TEST_F(StaticTest, AWheelTurnIsOneMessageAndStaysWithTheView)
{
    WheelCounter counter;
    m_pFrame->installEventFilter(&counter);
    m_pWindow->installEventFilter(&counter);
    const QPointF pos(10.0, 12.0);
    const QPointF global = Native()->mapToGlobal(pos);
    QWheelEvent e(pos, global, QPoint(), QPoint(0, -240), Qt::NoButton, Qt::ShiftModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Native(), &e);
    Spin(20);
    ASSERT_EQ(m_static.m_wheelDeltas.size(), 1u);
    EXPECT_EQ(m_static.m_wheelDeltas[0], -240);
    EXPECT_EQ(m_static.m_input[0].flags, UINT(MK_SHIFT));
    EXPECT_EQ(m_static.m_input[0].point, CPoint(int(global.x()), int(global.y())));
    EXPECT_TRUE(e.isAccepted());
    EXPECT_EQ(counter.m_count, 0);

    // A sideways turn is no wheel message.
    QWheelEvent sideways(pos, global, QPoint(), QPoint(120, 0), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
    // A turn with only a horizontal component adds no delta.
    QCoreApplication::sendEvent(Native(), &sideways);
    EXPECT_EQ(m_static.m_wheelDeltas.size(), 1u);
}

// Resetting the window destroys the frame and its native window: OnDestroy runs once and the
// binding is cleared. GetClientRect then writes an empty rect over (1, 2, 3, 4), and later
// invalidations or updates raise no second destroy.
TEST_F(StaticTest, DestroyingTheWindowNotifiesOnceAndUnbinds)
{
    m_pWindow.reset();
    EXPECT_EQ(m_static.m_destroys, 1);
    EXPECT_EQ(SurfaceOf(&m_static), nullptr);
    EXPECT_EQ(WidgetOf(&m_static), nullptr);
    CRect client(1, 2, 3, 4);
    m_static.GetClientRect(&client);
    EXPECT_EQ(client, CRect());
    m_static.InvalidateRect(nullptr); // harmless on a destroyed window
    m_static.UpdateWindow();
    EXPECT_EQ(m_static.m_destroys, 1);
}

// The object dies before its window. The frame survives but is no longer bound and has no child
// widgets left. Showing and pumping the window afterwards must still run.
TEST(StaticLifetime, AnObjectGoingFirstLeavesTheWindowWorking)
{
    auto window = std::make_unique<QWidget>();
    auto* frame = new QFrame(window.get());
    {
        CRecordingStatic bound;
        PlatformTesting::SubclassWindow(bound, frame);
        // A second binding of an already bound object is refused.
        EXPECT_FALSE(PlatformTesting::SubclassWindow(bound, frame)); // bound once
    }
    // The object took its native window with it; the frame stays with its dialog.
    EXPECT_EQ(PlatformTesting::FromWidget(frame), nullptr);
    EXPECT_TRUE(frame->findChildren<QWidget*>().isEmpty());
    window->show();
    Spin(20);
}
} // namespace
