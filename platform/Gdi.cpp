/*
 * Gives device contexts over Qt. A CDC carries a logical resolution and, when it draws, a
 * QPainter; regions are QRegions and brushes only hold a colour. CPaintDC borrows the handle,
 * painter and resolution of the window's paint in progress. CClientDC keeps the native surface
 * that WindowFromDC hands to the OpenGL binding.
 */
#include "platform/Gdi.h"

#include "platform/Image.h"
#include "platform/Internal.h"
#include "platform/Wnd.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QRegion>
#include <QScreen>
#include <QWindow>

#include <cmath>

namespace
{
// The size the desktop draws icons at.
constexpr int kIconSize = 32;

// The dpi is rounded before scaling, and an unknown one (0 or less) counts as 96; 95.6 dpi at
// ratio 1.5 gives 96 × 1.5 = 144.
int ScaledDpi(qreal dpi, double ratio)
{
    const long whole = dpi > 0.0 ? std::lround(dpi) : 96;
    return static_cast<int>(std::lround(static_cast<double>(whole) * ratio));
}

QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// A rectangle with a hole cut from its middle splits into four rectangles, so it is COMPLEXREGION.
int RegionKind(const QRegion& region)
{
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
} // namespace

COLORREF GetSysColor(int nIndex)
{
    // Any other index yields 0, which is black.
    if (nIndex != COLOR_BTNFACE)
        return 0;
    // The face of buttons and of dialogs alike: the window colour of the palette.
    const QColor c = QApplication::palette().color(QPalette::Active, QPalette::Window);
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()),
               static_cast<BYTE>(c.blue()));
}

int GetSystemMetrics(int nIndex)
{
    return nIndex == SM_CXICON || nIndex == SM_CYICON ? kIconSize : 0;
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    m_color = crColor;
    m_bValid = true;
    return TRUE;
}

BOOL CBrush::DeleteObject()
{
    // A second DeleteObject returns FALSE.
    const BOOL was = IsValid();
    m_bValid = false;
    return was;
}

CRgn::CRgn() : m_pRegion(std::make_unique<QRegion>()) {}

CRgn::~CRgn() = default;

BOOL CRgn::CreateRectRgnIndirect(const CRect* pRect)
{
    // pRect must not be null. An empty or inverted rectangle gives an empty region that still
    // counts as created.
    const CRect& r = *pRect;
    *m_pRegion = (r.Width() > 0 && r.Height() > 0) ? QRegion(r.left, r.top, r.Width(), r.Height())
                                                   : QRegion();
    m_bValid = true;
    return TRUE;
}

int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode)
{
    // On error this region keeps its old contents and validity.
    if (pRgn1 == nullptr || !pRgn1->m_bValid || pRgn2 == nullptr || !pRgn2->m_bValid ||
        nCombineMode != RGN_DIFF)
        return RGN_ERROR;
    *m_pRegion = pRgn1->m_pRegion->subtracted(*pRgn2->m_pRegion);
    m_bValid = true;
    return RegionKind(*m_pRegion);
}

BOOL CRgn::DeleteObject()
{
    const BOOL was = m_bValid ? TRUE : FALSE;
    *m_pRegion = QRegion();
    m_bValid = false;
    return was;
}

int GetDeviceCaps(HDC hdc, int index)
{
    if (hdc == nullptr)
        return 0;
    // The handle is the CDC itself, so its resolution fields are read directly.
    return index == LOGPIXELSX ? hdc->m_logPixelsX : index == LOGPIXELSY ? hdc->m_logPixelsY : 0;
}

CDC::CDC(QPainter* pPainter) : m_pPainter(pPainter)
{
    SetResolution(nullptr);
}

void CDC::SetResolution(const QScreen* pScreen, double ratio)
{
    if (pScreen == nullptr)
        pScreen = QGuiApplication::primaryScreen();
    // Without a screen the DC keeps the default of 96 in both directions.
    if (pScreen == nullptr)
        return; // keep the default resolution
    m_logPixelsX = ScaledDpi(pScreen->logicalDotsPerInchX(), ratio);
    m_logPixelsY = ScaledDpi(pScreen->logicalDotsPerInchY(), ratio);
}

BOOL CDC::FillRgn(const CRgn* pRgn, const CBrush* pBrush)
{
    if (pRgn == nullptr || pBrush == nullptr || !pBrush->IsValid())
        return FALSE;
    // A DC without a painter accepts the fill and reports success, drawing nothing.
    if (m_pPainter == nullptr)
        return TRUE;
    const QColor color = ToQColor(pBrush->GetColor());
    for (const QRect& r : *pRgn->m_pRegion)
        m_pPainter->fillRect(r, color);
    return TRUE;
}

void CDC::FillSolidRect(const CRect& rect, COLORREF crColor)
{
    if (m_pPainter != nullptr && rect.Width() > 0 && rect.Height() > 0)
        m_pPainter->fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()),
                             ToQColor(crColor));
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon)
{
    if (hIcon == nullptr)
        return FALSE;
    if (m_pPainter != nullptr)
        IconOf(hIcon).paint(m_pPainter, QRect(x, y, kIconSize, kIconSize));
    return TRUE;
}

CPaintDC::CPaintDC(CWnd* pWnd)
{
    // m_pPaintDC is set only during that window's paint; otherwise this stays a plain DC with its
    // own handle.
    if (CDC* paint = pWnd != nullptr ? pWnd->m_pPaintDC : nullptr)
    {
        // Sharing the paint's handle means WindowFromDC and GetDeviceCaps answer for the paint's
        // DC.
        m_hDC = paint;
        m_pPainter = paint->m_pPainter;
        m_logPixelsX = paint->m_logPixelsX;
        m_logPixelsY = paint->m_logPixelsY;
    }
}

CClientDC::CClientDC(CWnd* pWnd) : m_pSurface(SurfaceOf(pWnd))
{
    // At 96 dpi and ratio 2 the resolution is 192.
    if (m_pSurface != nullptr)
        SetResolution(m_pSurface->screen(), m_pSurface->devicePixelRatio());
    else
        m_hDC = nullptr;
}

QWindow* WindowFromDC(HDC hdc)
{
    return hdc != nullptr ? hdc->GetSurface() : nullptr;
}
