// Regions, brushes, device contexts over a painter and the system colour.

#include "platform/Gdi.h"
#include "platform/testing/Testing.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QRegion>

#include <gtest/gtest.h>

namespace
{
// Makes rgn the rectangle (l, t)-(r, b).
void MakeRect(CRgn& rgn, int l, int t, int r, int b)
{
    // The result of CreateRectRgnIndirect is not checked here. An inverted rectangle yields an
    // empty region.
    const CRect rect(l, t, r, b);
    rgn.CreateRectRgnIndirect(&rect);
}
} // namespace

TEST(Gdi, RegionDifferenceIsFilledAndNothingElse)
{
    // The image starts black, so any pixel the fill skips stays black.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        CTestPainterDC dc(&painter);
        CRgn background;
        const CRect client(0, 0, 40, 30);
        ASSERT_TRUE(background.CreateRectRgnIndirect(&client));
        CRgn hole;
        MakeRect(hole, 10, 5, 20, 15);
        // A rectangle with a hole inside it cannot be a single rectangle, hence COMPLEXREGION.
        EXPECT_EQ(background.CombineRgn(&background, &hole, RGN_DIFF), COMPLEXREGION);
        CBrush brush(RGB(10, 200, 30));
        EXPECT_TRUE(dc.FillRgn(&background, &brush));
        EXPECT_FALSE(PlatformTesting::RegionOf(background).contains(QPoint(15, 10)));
        EXPECT_TRUE(PlatformTesting::RegionOf(background).contains(QPoint(25, 10)));
    }
    // The right and bottom edges are exclusive: the hole covers x 10 to 19 and y 5 to 14, so (20,
    // 14) and (19, 15) are filled.
    struct Probe
    {
        int x, y;
        QRgb expected;
    } probes[] = {
        {0, 0, qRgb(10, 200, 30)},   {39, 29, qRgb(10, 200, 30)}, {9, 5, qRgb(10, 200, 30)},
        {10, 5, qRgb(0, 0, 0)},      {19, 14, qRgb(0, 0, 0)},     {20, 14, qRgb(10, 200, 30)},
        {19, 15, qRgb(10, 200, 30)},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(image.pixel(p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST(Gdi, RegionDifferenceKindsAndErrors)
{
    CRgn a;
    CRgn b;
    MakeRect(a, 0, 0, 10, 10);
    MakeRect(b, 5, 5, 15, 15);
    CRgn r;
    EXPECT_EQ(r.CombineRgn(&a, &b, RGN_DIFF), COMPLEXREGION);
    const QRegion& difference = PlatformTesting::RegionOf(r);
    EXPECT_TRUE(difference.contains(QPoint(2, 2)));
    EXPECT_FALSE(difference.contains(QPoint(7, 7)));
    EXPECT_FALSE(difference.contains(QPoint(12, 12)));
    CRgn right;
    MakeRect(right, 5, 0, 10, 10);
    // Removing the right half of a rectangle leaves a single rectangle, hence SIMPLEREGION.
    EXPECT_EQ(r.CombineRgn(&a, &right, RGN_DIFF), SIMPLEREGION);
    CRgn empty;
    EXPECT_EQ(empty.CombineRgn(&a, &a, RGN_DIFF), NULLREGION);
    CRgn never;
    // A region that was never created gives RGN_ERROR on either side of the operation, as does the
    // unknown mode 99.
    EXPECT_EQ(empty.CombineRgn(&never, &a, RGN_DIFF), RGN_ERROR);
    EXPECT_EQ(empty.CombineRgn(&a, &never, RGN_DIFF), RGN_ERROR);
    EXPECT_EQ(empty.CombineRgn(&a, &b, 99), RGN_ERROR);
    // An inverted rectangle is an empty region.
    CRgn inverted;
    MakeRect(inverted, 10, 10, 0, 0);
    EXPECT_TRUE(PlatformTesting::RegionOf(inverted).isEmpty());
}

TEST(Gdi, HandlesSystemColourAndMetrics)
{
    CDC dc;
    // The handle of a context is the context object itself.
    EXPECT_EQ(dc.GetSafeHdc(), &dc);
    // A context without a painter draws nothing and does not fail.
    CRgn r;
    MakeRect(r, 0, 0, 5, 5);
    CBrush brush(RGB(1, 2, 3));
    EXPECT_TRUE(dc.FillRgn(&r, &brush));
    brush.DeleteObject();
    // After DeleteObject the brush is no longer usable, so filling with it fails.
    EXPECT_FALSE(dc.FillRgn(&r, &brush));

    // The button face colour is the active palette's Window colour, packed into RGB.
    const QColor face = QApplication::palette().color(QPalette::Active, QPalette::Window);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE),
              RGB(BYTE(face.red()), BYTE(face.green()), BYTE(face.blue())));
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CYICON), 32);
    EXPECT_FALSE(dc.DrawIcon(0, 0, nullptr));
}
