/*
 * Fonts and one-bit label bitmaps live behind opaque handles: a FontHandle wraps a QFont sized in
 * pixels from the device's vertical resolution, and a BitmapHandle wraps a QImage.
 * RenderTextBitmap draws a line in a font white on black into a mono image, then hands it to
 * ReadBitmapBits. ReadBitmapBits repacks any image into a calloc'd buffer of padded, bottom-up
 * rows. Handles come from new and go back through the DeleteObject overloads, and FontOf lends a
 * handle's font, or a default QFont for null.
 */
#include "platform/TextBitmap.h"

#include "platform/Internal.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <cwchar>

namespace
{
constexpr int kPointsPerInch = 72;
constexpr std::size_t kMaxFaceChars = 31; // what a face name holds beside its terminator
constexpr int kMaxPoints = 720;           // ten inches: far beyond any label
constexpr int kRowAlignBits = 32;
constexpr int kLightGray = 128; // pixels at least this light are glyph pixels

// Bit for a pixel of the given colour index: colour decides, not the index.
bool IsLight(const QImage& image, int index)
{
    // An index past the colour table counts as black for 0 and white otherwise. The gray value
    // then decides, so an inverted table still yields light glyph pixels.
    const QRgb colour = index < image.colorCount() ? image.color(index)
                        : index != 0               ? qRgb(255, 255, 255)
                                                   : qRgb(0, 0, 0);
    return qGray(colour) >= kLightGray;
}
} // namespace

struct FontHandle
{
    QFont font;
};

struct BitmapHandle
{
    QImage image;
};

HFONT CreateLabelFont(HDC hdc, const wchar_t* face, float size)
{
    // Without a device there is no resolution to size the font by.
    if (!face || !hdc || !(size >= 1.0f && size < static_cast<float>(kMaxPoints + 1)))
        return nullptr;
    // The range test above also rejects NaN, since every comparison with it is false. Truncation
    // makes 12.7 points into 12.
    const int points = static_cast<int>(size);
    // 12 points at a LOGPIXELSY of 96 gives (1152 + 36) / 72 = 16 pixels.
    const int pixels = MulDiv(points, GetDeviceCaps(hdc, LOGPIXELSY), kPointsPerInch);
    if (pixels < 1)
        return nullptr;

    auto* handle = new FontHandle;
    handle->font.setFamily(
        QString::fromWCharArray(face, static_cast<int>(wcsnlen(face, kMaxFaceChars))));
    // Where the face is missing, the monospace hint makes the font engine pick a fixed-pitch one.
    handle->font.setStyleHint(QFont::TypeWriter, QFont::NoAntialias);
    handle->font.setWeight(QFont::Normal);
    handle->font.setPixelSize(pixels);
    return handle;
}

BYTE* RenderTextBitmap(HDC hdc, HFONT font, const wchar_t* line, int size[2])
{
    if (!hdc || !font || !line || !size)
        return nullptr;
    const QString text = QString::fromWCharArray(line);
    const QFontMetrics metrics(font->font);
    const int cx = metrics.horizontalAdvance(text);
    const int cy = metrics.height();
    if (cx <= 0 || cy <= 0)
        return nullptr;

    // The image is exactly as wide as the text's advance and as tall as the font's line height.
    BitmapHandle bitmap{QImage(cx, cy, QImage::Format_Mono)};
    if (bitmap.image.isNull())
        return nullptr;
    bitmap.image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    {
        // The painter lives in its own scope, so painting has ended before the image is read
        // below.
        QPainter painter(&bitmap.image);
        if (!painter.isActive())
            return nullptr;
        painter.fillRect(bitmap.image.rect(), Qt::black);
        painter.setFont(font->font);
        painter.setPen(Qt::white);
        painter.setBackground(Qt::black);
        painter.setBackgroundMode(Qt::OpaqueMode);
        // The baseline sits at the ascent, so the glyphs fill the height from the top row.
        painter.drawText(0, metrics.ascent(), text);
    }
    return ReadBitmapBits(hdc, &bitmap, size);
}

BYTE* ReadBitmapBits(HDC hdc, HBITMAP bitmap, int size[2])
{
    if (!hdc || !bitmap || !size || bitmap->image.isNull())
        return nullptr;
    QImage image = bitmap->image;
    if (image.format() != QImage::Format_Mono)
        image = image.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
    const int w = image.width();
    const int h = image.height();
    if (w <= 0 || h <= 0 || w > INT32_MAX - kRowAlignBits)
        return nullptr;

    // A width of 20 pads to 32 bits, which gives 4 bytes a row.
    const int padded = (w + kRowAlignBits - 1) / kRowAlignBits * kRowAlignBits;
    const std::size_t rowBytes = static_cast<std::size_t>(padded) / 8;
    auto* bits = static_cast<BYTE*>(std::calloc(rowBytes * static_cast<std::size_t>(h), 1));
    if (!bits)
        return nullptr;

    // Each source byte maps to the glyph bits by what its two indices look like.
    const bool light0 = IsLight(image, 0);
    const bool light1 = IsLight(image, 1);
    // Only the bytes that hold real pixels are copied; the padding stays zero from calloc. With a
    // width of 20 that is 3 bytes.
    const std::size_t usedBytes = (static_cast<std::size_t>(w) + 7) / 8;
    // A width of 20 leaves 4 bits in the last byte, so the mask is 0xF0. A multiple of 8 gives (8
    // - 0) % 8 = 0 and the mask 0xFF.
    const BYTE lastMask = static_cast<BYTE>(0xFF << ((8 - w % 8) % 8));
    for (int y = 0; y < h; ++y)
    {
        const uchar* src = image.constScanLine(y);
        // Source row 0, the top, lands in the last row of the buffer.
        BYTE* dst = bits + rowBytes * static_cast<std::size_t>(h - 1 - y); // bottom-up
        for (std::size_t i = 0; i < usedBytes; ++i)
        {
            const BYTE b = src[i];
            // If both indices are light every bit is set, and if both are dark none is. Otherwise
            // a set bit means index 1, so it is kept when index 1 is light and inverted when index
            // 0 is.
            dst[i] = light1 ? (light0 ? BYTE(0xFF) : b) : (light0 ? BYTE(~b) : BYTE(0));
        }
        dst[usedBytes - 1] &= lastMask;
    }
    size[0] = padded;
    size[1] = h;
    return bits;
}

HBITMAP CreateBitmapFromImage(const QImage& image)
{
    return new BitmapHandle{image};
}

BOOL DeleteObject(HFONT font)
{
    delete font;
    // Deleting null does nothing, and the result then reports FALSE.
    return font ? TRUE : FALSE;
}

BOOL DeleteObject(HBITMAP bitmap)
{
    delete bitmap;
    return bitmap ? TRUE : FALSE;
}

const QFont& FontOf(HFONT font)
{
    // A null handle gets this default-constructed font, so callers always receive a reference.
    static const QFont none;
    return font ? font->font : none;
}
