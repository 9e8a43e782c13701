// The layout follows the window: anchors on resize, the minimum size, the background
// erase that spares the children, and the wheel forwarded to the view.
#include "DialogFixture.h"

#include "platform/Gdi.h"
#include "platform/ToolBar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <map>

namespace
{
using Layout = DialogTest;

// Describes how a control follows the window as the client grows. Stretch widens and heightens by
// the whole growth. TopRight moves right by the width growth. BottomLeft moves down by the height
// growth. BottomRight moves by both.
enum class Kind
{
    Stretch,
    TopRight,
    BottomLeft,
    BottomRight
};

// The picture stretches. The mouse help and every id numerically between the first and the last
// check box sit bottom-left. OK and Cancel sit bottom-right. Every other laid-out id is top-right.
Kind KindOf(int id)
{
    if (id == IDC_PICTURE)
        return Kind::Stretch;
    if (id == IDC_STATIC_MOUSE_HELP ||
        (id >= IDC_CHECK_RENDER_FACETS && id <= IDC_CHECK_TRANSPARENT))
        return Kind::BottomLeft;
    if (id == IDOK || id == IDCANCEL)
        return Kind::BottomRight;
    return Kind::TopRight;
}

// The ids whose placement is checked: OK, Cancel, and every id from IDC_PICTURE through
// IDC_STATIC_MOUSE_HELP inclusive.
std::vector<int> LaidOutIds()
{
    std::vector<int> ids = {IDOK, IDCANCEL};
    for (int id = IDC_PICTURE; id <= IDC_STATIC_MOUSE_HELP; ++id)
        ids.push_back(id);
    return ids;
}

// Records each control's rectangle in the dialog's client coordinates, keyed by id. A missing
// control records a failure and is left out of the map rather than aborting the test.
std::map<int, CRect> Placement(CDialog& dlg)
{
    std::map<int, CRect> rects;
    for (int id : LaidOutIds())
    {
        CWnd* control = dlg.GetDlgItem(id);
        EXPECT_NE(control, nullptr) << id;
        if (control == nullptr)
            continue;
        CRect rect;
        control->GetWindowRect(&rect);
        // Client coordinates keep the comparison independent of where the window itself sits on
        // screen.
        dlg.ScreenToClient(&rect);
        rects[id] = rect;
    }
    return rects;
}

CRect ClientRectOf(CWnd& wnd)
{
    CRect rect;
    wnd.GetClientRect(&rect);
    return rect;
}

// Resizes the window and waits until the client area has taken the new size.
void ResizeWindow(CDialog& dlg, int width, int height)
{
    QWidget* window = WidgetOf(&dlg);
    const CRect before = ClientRectOf(dlg);
    window->resize(width, height);
    // The loop polls every 5 ms, for at most 2 seconds, until the client rectangle differs from
    // before. A request that does not change the size therefore waits the full 2 seconds.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 2000 && ClientRectOf(dlg) == before)
        QTest::qWait(5);
    // Lets the events that follow the size change run before the caller reads positions.
    QTest::qWait(10);
}

TEST_F(Layout, GrowingTheClientMovesEachAnchorByExactlyTheGrowth)
{
    const std::map<int, CRect> before = Placement(Dlg());
    const CRect clientBefore = ClientRectOf(Dlg());
    CRect barBefore;
    Dlg().m_wndToolBar.GetWindowRect(&barBefore);

    QWidget* window = WidgetOf(&Dlg());
    // The window grows by 137 by 61 pixels. The two asserts below require the client to grow by
    // exactly the same amounts.
    ResizeWindow(Dlg(), window->width() + 137, window->height() + 61);
    const CRect clientAfter = ClientRectOf(Dlg());
    const int dx = clientAfter.Width() - clientBefore.Width();
    const int dy = clientAfter.Height() - clientBefore.Height();
    ASSERT_EQ(dx, 137);
    ASSERT_EQ(dy, 61);

    const std::map<int, CRect> after = Placement(Dlg());
    for (const auto& [id, was] : before)
    {
        const CRect now = after.at(id);
        // For example, a TopRight control whose left was 400 must end at 537, with the same width
        // and height as before.
        int moveX = 0, moveY = 0, growX = 0, growY = 0;
        switch (KindOf(id))
        {
        case Kind::Stretch:
            growX = dx;
            growY = dy;
            break;
        case Kind::TopRight:
            moveX = dx;
            break;
        case Kind::BottomLeft:
            moveY = dy;
            break;
        case Kind::BottomRight:
            moveX = dx;
            moveY = dy;
            break;
        }
        EXPECT_EQ(now.left, was.left + moveX) << "control " << id;
        EXPECT_EQ(now.top, was.top + moveY) << "control " << id;
        EXPECT_EQ(now.Width(), was.Width() + growX) << "control " << id;
        EXPECT_EQ(now.Height(), was.Height() + growY) << "control " << id;
    }
    CRect barAfter;
    Dlg().m_wndToolBar.GetWindowRect(&barAfter);
    // The toolbar widens with the client, while its height stays as it was.
    EXPECT_EQ(barAfter.Width(), barBefore.Width() + dx);
    EXPECT_EQ(barAfter.Height(), barBefore.Height());

    // The view took its new size as well.
    CRect view;
    View().GetClientRect(&view);
    EXPECT_EQ(View().m_cx, view.Width());
    EXPECT_EQ(View().m_cy, view.Height());

    // Back to the old size, every control is exactly where it was.
    ResizeWindow(Dlg(), window->width() - 137, window->height() - 61);
    // Shrinking by the same amounts must restore every rectangle exactly, so resizing leaves no
    // rounding drift behind.
    EXPECT_EQ(Placement(Dlg()), before);
}

TEST_F(Layout, MinimiseAndRestorePutEveryControlBack)
{
    const std::map<int, CRect> before = Placement(Dlg());
    QWidget* window = WidgetOf(&Dlg());
    window->showMinimized();
    Process(50);
    window->showNormal();
    Process(50);
    EXPECT_EQ(Placement(Dlg()), before);
    // The smallest window and back again, too.
    const QSize size = window->size();
    // Asking for 1 by 1 drives the window down to its minimum, and the next resize must still
    // restore the original placement.
    ResizeWindow(Dlg(), 1, 1);
    ResizeWindow(Dlg(), size.width(), size.height());
    EXPECT_EQ(Placement(Dlg()), before);
}

TEST_F(Layout, TheWindowCannotBeDraggedBelowTheMinimum)
{
    // Every proposal is 10 by 200 pixels; the edge being dragged stops at 480 by 400.
    const CRect dragLeft(590, 100, 600, 300);
    const CRect dragRight(100, 100, 110, 300);
    // A side that includes the left edge sets left to right − 480 (600 − 480 = 120); otherwise
    // right becomes left + 480 (580). A side that includes the top sets top to bottom − 400 (300 −
    // 400 = −100); otherwise bottom becomes top + 400 (500).
    const struct
    {
        UINT side;
        CRect proposed;
        CRect expected;
    } cases[] = {
        {WMSZ_LEFT, dragLeft, CRect(120, 100, 600, 500)},
        {WMSZ_TOPLEFT, dragLeft, CRect(120, -100, 600, 300)},
        {WMSZ_BOTTOMLEFT, dragLeft, CRect(120, 100, 600, 500)},
        {WMSZ_RIGHT, dragRight, CRect(100, 100, 580, 500)},
        {WMSZ_TOPRIGHT, dragRight, CRect(100, -100, 580, 300)},
        {WMSZ_BOTTOMRIGHT, dragRight, CRect(100, 100, 580, 500)},
        {WMSZ_TOP, dragRight, CRect(100, -100, 580, 300)},
        {WMSZ_BOTTOM, dragRight, CRect(100, 100, 580, 500)},
    };
    for (const auto& c : cases)
    {
        CRect proposed = c.proposed;
        Message msg;
        msg.message = WM_SIZING;
        msg.nFlags = c.side;
        msg.pRect = &proposed;
        // Dispatch must report WM_SIZING as handled, and it corrects the proposed rectangle in
        // place through pRect.
        ASSERT_TRUE(Dlg().Dispatch(msg));
        EXPECT_EQ(proposed, c.expected) << "side " << c.side;
    }

    // The window system enforces the same limit on the window, frame included.
    QWidget* window = WidgetOf(&Dlg());
    // Asking for 50 by 50 leaves the frame, not the client, at exactly 480 by 400.
    ResizeWindow(Dlg(), 50, 50);
    const QRect frame = window->frameGeometry();
    EXPECT_EQ(frame.width(), 480);
    EXPECT_EQ(frame.height(), 400);
}

TEST_F(Layout, EraseSparesEveryVisibleChildAndTheToolbar)
{
    const CRect client = ClientRectOf(Dlg());
    QImage image(client.Width(), client.Height(), QImage::Format_RGB32);
    // Every pixel is filled with this colour first, so any pixel the erase does not paint keeps
    // it.
    const QRgb sentinel = qRgb(255, 0, 255);
    image.fill(sentinel);
    {
        QPainter painter(&image);
        // The braces end the painter before the image is read.
        CTestPainterDC dc(&painter);
        EXPECT_TRUE(Dlg().OnEraseBkgnd(&dc));
    }
    std::vector<CRect> spared;
    // IDOK is left out: it is asserted hidden below, and hidden controls must be painted over like
    // the background.
    std::vector<int> ids = {IDCANCEL};
    for (int id = IDC_PICTURE; id <= IDC_STATIC_MOUSE_HELP; ++id)
        ids.push_back(id);
    for (int id : ids)
    {
        CWnd* control = Dlg().GetDlgItem(id);
        ASSERT_NE(control, nullptr);
        if (!control->IsWindowVisible())
            continue;
        CRect rect;
        control->GetWindowRect(&rect);
        Dlg().ScreenToClient(&rect);
        spared.push_back(rect);
    }
    CRect bar;
    Dlg().m_wndToolBar.GetWindowRect(&bar);
    Dlg().ScreenToClient(&bar);
    spared.push_back(bar);
    ASSERT_FALSE(Dlg().GetDlgItem(IDOK)->IsWindowVisible());

    // Every pixel outside the spared areas must hold the button-face colour.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const QRgb faceRgb = qRgb(GetRValue(face), GetGValue(face), GetBValue(face));
    long wrong = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
        {
            bool inside = false;
            for (const CRect& r : spared)
                inside = inside || r.PtInRect(CPoint(x, y));
            const QRgb expected = inside ? sentinel : faceRgb;
            // Every mismatch is counted, but only the first five are reported.
            if (image.pixel(x, y) != expected && wrong++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << (inside ? " under a child" : " free");
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(Layout, WheelOverTheViewZoomsOnceAndNowhereElse)
{
    // One notch of 120 multiplies the zoom by 2^(6·0.002) = 2^0.012 ≈ 1.00835, so a zoom of 10
    // becomes about 10.0835.
    const float notch = std::pow(2.0f, 6 * 0.002f);
    CRect view;
    View().GetWindowRect(&view);
    const CPoint inView((view.left + view.right) / 2, (view.top + view.bottom) / 2);

    // A real wheel turn over the view, with a panel edit holding the keyboard focus.
    Dlg().GetDlgItem(IDC_EDIT_TABLE)->SetFocus();
    WheelOverView();
    EXPECT_FLOAT_EQ(View().m_zoom, 10.0f * notch);

    // A wheel message that reaches the dialog over the view is forwarded once.
    View().m_zoom = 10.0f;
    // A delta of 120 at the view's centre; forwarding it twice would give 10·notch² and fail.
    Dlg().OnMouseWheel(0, 120, inView);
    EXPECT_FLOAT_EQ(View().m_zoom, 10.0f * notch);

    // Over the panel, the toolbar or the background nothing zooms, real wheel or not.
    View().m_zoom = 10.0f;
    for (int id : {IDC_EDIT_TABLE, IDC_BUTTON_UPDATE, IDC_STATIC_MOUSE_HELP})
    {
        QWidget* widget = WidgetOf(Dlg().GetDlgItem(id));
        const QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
        QWheelEvent over(centre, widget->mapToGlobal(centre), QPoint(), QPoint(0, 120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(widget, &over);
        EXPECT_FLOAT_EQ(View().m_zoom, 10.0f) << "control " << id;
    }
    CRect bar;
    Dlg().m_wndToolBar.GetWindowRect(&bar);
    // A point 2 pixels inside the toolbar's top-left corner, in screen coordinates.
    Dlg().OnMouseWheel(0, 120, CPoint(bar.left + 2, bar.top + 2));
    EXPECT_FLOAT_EQ(View().m_zoom, 10.0f);
}
// A touchpad's small turns over the view zoom as the notch they add up to, whether they reach
// the view's own window or a widget of the dialog under the cursor, which forwards them.
TEST_F(Layout, SmallWheelTurnsOverTheViewZoomAsOneNotch)
{
    const float notch = std::pow(2.0f, 6 * 0.002f);
    // The view's native window and its widget are both targets, covering the direct path and the
    // forwarded path.
    QWindow* native = SurfaceOf(&View());
    QWidget* frame = WidgetOf(&View());
    ASSERT_NE(native, nullptr);
    ASSERT_NE(frame, nullptr);
    const QPointF inNative(native->width() / 2.0, native->height() / 2.0);
    const QPointF inFrame(frame->width() / 2.0, frame->height() / 2.0);
    struct Target
    {
        const char* what;
        QObject* receiver;
        QPointF local, global;
    };
    for (const Target& t :
         {Target{"the view's window", native, inNative, native->mapToGlobal(inNative)},
          Target{"the dialog", frame, inFrame, frame->mapToGlobal(inFrame)}})
    {
        // The zoom is reset before each target, so both runs start from 10.
        View().m_zoom = 10.0f;
        // The turns add up to 7+13+26+31+9+34 = 120, exactly one notch, so the result must match a
        // single 120 turn.
        for (int delta : {7, 13, 26, 31, 9, 34})
        {
            QWheelEvent turn(t.local, t.global, QPoint(), QPoint(0, delta), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(t.receiver, &turn);
        }
        EXPECT_NEAR(View().m_zoom, 10.0f * notch, 1e-5f) << t.what;
    }
}
} // namespace
