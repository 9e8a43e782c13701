// The application's pictures as the platform loads them: the icon, the toolbar strip and
// the two drag cursors, and showing a cursor over the window that wants it.
#include "platform/Image.h"
#include "platform/Resource.h"
#include "platform/Wnd.h"
#include "platform/testing/Testing.h"
#include "res/Resources.h"
#include "res/resource.h"

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace
{
// Opaque black in ARGB order, the outline colour the drag cursors' pixels are compared with.
constexpr QRgb kBlack = 0xff000000;

// Converted to 32-bit ARGB so pixel() returns the alpha channel whatever format the pixmap came
// in.
QImage ArgbOf(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

bool IsClear(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y)) == 0;
}

// True as soon as one pixel has any alpha; an empty image, or one wholly transparent, gives false.
bool HasOpaquePixel(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!IsClear(image, x, y))
                return true;
    return false;
}

// Records what the platform's SetCursor shows over this window.
class CCursorRecorder : public CWnd
{
public:
    // Replaces the platform's cursor application, so the test sees what SetCursor would have
    // shown; m_applied stays empty until the first call.
    void ApplyCursor(const QCursor& cursor) override { m_applied = cursor; }
    std::optional<QCursor> m_applied;
};
} // namespace

TEST(Images, EveryPictureDecodesToItsStatedSizeOnAClearBackground)
{
    for (std::size_t i = 0; i < g_imageCount; ++i)
    {
        const ImageResource& entry = g_images[i];
        SCOPED_TRACE(testing::Message() << "image " << entry.id << " of width " << entry.width);
        // Decodes the table's XPM data directly, without the platform loader, so only the data and
        // its stated size are tested here.
        const QImage image(entry.xpm);
        ASSERT_EQ(image.size(), QSize(entry.width, entry.height));
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        // The top-left corner must be transparent, and at least one pixel must be drawn.
        EXPECT_TRUE(IsClear(argb, 0, 0));
        EXPECT_TRUE(HasOpaquePixel(argb));
    }
}

TEST(Images, IconComesInThreeSizesBehindOneSharedHandle)
{
    const HICON hIcon = AfxLoadIcon(IDR_MAINFRAME);
    ASSERT_NE(hIcon, nullptr);
    // A second load must give the same handle, so icons are cached per id.
    EXPECT_EQ(AfxLoadIcon(IDR_MAINFRAME), hIcon);
    const QIcon& icon = IconOf(hIcon);
    std::vector<int> widths;
    // The sizes come from the table and are sorted, so entry order does not matter.
    for (std::size_t i = 0; i < g_imageCount; ++i)
        if (g_images[i].id == IDR_MAINFRAME && g_images[i].kind == ImageKind::Icon)
            widths.push_back(g_images[i].width);
    std::sort(widths.begin(), widths.end());
    EXPECT_EQ(widths, (std::vector<int>{16, 32, 48}));
    for (int size : widths)
    {
        SCOPED_TRACE(size);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
        // Device pixel ratio 1.0, so the pixmap's pixel size equals the requested size.
        const QImage picture = ArgbOf(icon.pixmap(QSize(size, size), 1.0));
        EXPECT_EQ(picture.size(), QSize(size, size));
        EXPECT_TRUE(HasOpaquePixel(picture));
    }
}

TEST(Images, ToolbarStripSplitsIntoElevenDistinctButtons)
{
    const QPixmap strip = AfxLoadBitmap(IDR_TOOLBAR_VIEW);
    // 176 = 11 × 16: eleven 16-pixel buttons side by side, 15 rows tall.
    ASSERT_EQ(strip.size(), QSize(176, 15));
    std::vector<QImage> buttons;
    for (int i = 0; i < 11; ++i)
        buttons.push_back(ArgbOf(strip.copy(16 * i, 0, 16, 15)));
    for (int i = 0; i < 11; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons[i].size(), QSize(16, 15));
        EXPECT_TRUE(HasOpaquePixel(buttons[i]));
        // Compares each pair once, j < i, so 55 comparisons for eleven buttons.
        for (int j = 0; j < i; ++j)
            EXPECT_NE(buttons[i], buttons[j]) << "buttons " << j << " and " << i << " look alike";
    }
}

TEST(Images, DragCursorsAreFourWayArrowsAroundAFilledDisc)
{
    struct Case
    {
        UINT id;
        QPoint hotSpot;
        QRgb fill;
    };
    const Case cases[] = {
        {IDC_CURSOR_PAN, QPoint(15, 15), 0xff00ffff},  // cyan
        {IDC_CURSOR_SPIN, QPoint(16, 16), 0xffffff00}, // yellow
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        const HCURSOR hCursor = AfxLoadCursor(c.id);
        ASSERT_NE(hCursor, nullptr);
        // Same handle on a second load, as for the icon.
        EXPECT_EQ(AfxLoadCursor(c.id), hCursor);
        const QCursor& cursor = CursorOf(hCursor);
        EXPECT_EQ(cursor.hotSpot(), c.hotSpot);
        const QImage image = ArgbOf(cursor.pixmap());
        ASSERT_EQ(image.size(), QSize(32, 32));

        // Only the fill and the black outline are drawn.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
            {
                const QRgb pixel = image.pixel(x, y);
                // ASSERT stops at the first stray colour, so a bad cursor reports one coordinate
                // rather than hundreds.
                ASSERT_TRUE(qAlpha(pixel) == 0 || pixel == c.fill || pixel == kBlack)
                    << "at " << x << ", " << y;
            }

        const int hx = c.hotSpot.x();
        const int hy = c.hotSpot.y();
        EXPECT_EQ(image.pixel(hx, hy), c.fill);
        // Towards each side: the disc's fill, its black rim, then an arrow that ends in
        // black outline before the clear margin.
        for (QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
        {
            SCOPED_TRACE(testing::Message() << "towards " << step.x() << ", " << step.y());
            QPoint p(hx, hy);
            // Walks out from the hot spot over the disc; the first pixel that is not fill must be
            // the black rim.
            while (image.pixel(p) == c.fill)
                p += step;
            EXPECT_EQ(image.pixel(p), kBlack) << "disc rim";
            QPoint lastOpaque = p;
            // Carries on to the picture's edge, keeping the last pixel with any alpha; only the
            // farthest drawn pixel counts as the tip.
            for (; image.rect().contains(p); p += step)
                if (!IsClear(image, p.x(), p.y()))
                    lastOpaque = p;
            EXPECT_EQ(image.pixel(lastOpaque), kBlack) << "arrow tip";
            // Along one axis the Manhattan length is the plain distance: for the pan cursor at
            // (15, 15) going right, the tip must be at column 27 or beyond.
            EXPECT_GE((lastOpaque - c.hotSpot).manhattanLength(), 12) << "arrow too short";
        }
        // A quarter turn about the hot spot maps the picture onto itself.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
            {
                // Point (x, y) must equal the point a quarter turn away about (hx, hy): with hot
                // spot (16, 16), (20, 16) is compared with (16, 20).
                const QPoint turned(hx - (y - hy), hy + (x - hx));
                // Turned points off the picture must be fully transparent black: for the pan
                // cursor at (15, 15), row 31 maps to column -1, so that whole row must be 0.
                const QRgb expected = image.rect().contains(turned) ? image.pixel(turned) : 0u;
                ASSERT_EQ(image.pixel(x, y), expected) << "at " << x << ", " << y;
            }
    }
}

TEST(Images, MissingOrMistypedResourcesGiveNothing)
{
    EXPECT_EQ(AfxLoadIcon(9999), nullptr);
    EXPECT_EQ(AfxLoadCursor(9999), nullptr);
    // A cursor id asked for as an icon, and below an icon id asked for as a cursor or bitmap, give
    // nothing: the kind must match as well as the id.
    EXPECT_EQ(AfxLoadIcon(IDC_CURSOR_PAN), nullptr);
    EXPECT_EQ(AfxLoadCursor(IDR_MAINFRAME), nullptr);
    EXPECT_TRUE(AfxLoadBitmap(9999).isNull());
    EXPECT_TRUE(AfxLoadBitmap(IDR_MAINFRAME).isNull());
    EXPECT_TRUE(IconOf(nullptr).isNull());
    // A null cursor handle yields the standard arrow, not an empty cursor.
    EXPECT_EQ(CursorOf(nullptr).shape(), Qt::ArrowCursor);
}

TEST(Images, BadTableEntriesAreRejectedAndOddHotSpotsKeptOnThePicture)
{
    static const char* const twoByTwo[] = {"2 2 2 1", ". c None", "# c #000000", "#.", ".#"};
    static const ImageResource images[] = {
        {5001, ImageKind::Icon, 4, 4, 0, 0, twoByTwo},     // size differs from the data
        {5002, ImageKind::Cursor, 2, 2, 0, 0, nullptr},    // no data
        {5003, ImageKind::Bitmap, 3, 2, 0, 0, twoByTwo},   // size differs from the data
        {5004, ImageKind::Cursor, 2, 2, 40, -3, twoByTwo}, // hot spot off the picture
    };
    // Zero-initialised, so every field not set below is zero.
    ResourceTable table{};
    table.images = images;
    table.imageCount = sizeof(images) / sizeof(images[0]);
    const ResourceTable* saved = AfxGetResourceTable();
    // The loaders read the table through this global, so from here until the saved table is
    // restored only the four entries above exist.
    AfxSetResourceTable(&table);

    EXPECT_EQ(AfxLoadIcon(5001), nullptr);
    EXPECT_EQ(AfxLoadCursor(5002), nullptr);
    EXPECT_TRUE(AfxLoadBitmap(5003).isNull());
    const HCURSOR hOdd = AfxLoadCursor(5004);
    ASSERT_NE(hOdd, nullptr);
    // A hot spot off the 2 by 2 picture is clamped onto it: x 40 becomes 1, the last column, and y
    // -3 becomes 0.
    EXPECT_EQ(CursorOf(hOdd).hotSpot(), QPoint(1, 0));

    AfxSetResourceTable(saved);
}

TEST(Images, SetCursorShowsOverTheCapturingWindow)
{
    QWidget widget;
    widget.resize(100, 100);
    widget.show();
    CCursorRecorder wnd;
    PlatformTesting::SubclassWindow(wnd, &widget);

    // Without a capture there is no window to show it over.
    ASSERT_EQ(CWnd::GetCapture(), nullptr);
    // With no capture the cursor reaches no window, so m_applied stays empty.
    SetCursor(AfxLoadCursor(IDC_CURSOR_PAN));
    EXPECT_FALSE(wnd.m_applied.has_value());

    wnd.SetCapture();
    SetCursor(AfxLoadCursor(IDC_CURSOR_PAN));
    ASSERT_TRUE(wnd.m_applied.has_value());
    // The hot spots tell the two cursors apart: (15, 15) for pan, (16, 16) for spin.
    EXPECT_EQ(wnd.m_applied->hotSpot(), QPoint(15, 15));
    SetCursor(AfxLoadCursor(IDC_CURSOR_SPIN));
    EXPECT_EQ(wnd.m_applied->hotSpot(), QPoint(16, 16));
    SetCursor(nullptr);
    EXPECT_EQ(wnd.m_applied->shape(), Qt::ArrowCursor);
    // Releases the capture so later tests start without a capturing window.
    ReleaseCapture();
}
