#pragma once
// Device contexts, and drawing for dialogs: solid brushes, rectangular regions, system colours
// and metrics, and icons. The 3D view draws with OpenGL (platform/GLContext.h), not through
// these, but binds its context through a device context of its window.

#include "platform/MessageMap.h"
#include "platform/Types.h"

#include <memory>

class CDC;
class CWnd;
class QPainter;
class QRegion;
class QScreen;
class QWindow;

// Device capabilities: the logical resolution, in dots per inch.
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

// 0 for a NULL handle and for an index it does not know.
int GetDeviceCaps(HDC hdc, int index);

// System colours and metrics.
constexpr int COLOR_BTNFACE = 15;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;

COLORREF GetSysColor(int nIndex);
// The size icons are drawn at, in pixels.
int GetSystemMetrics(int nIndex);

class CBrush
{
public:
    CBrush() = default;
    explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
    BOOL CreateSolidBrush(COLORREF crColor);
    BOOL DeleteObject();
    BOOL IsValid() const { return m_bValid ? TRUE : FALSE; }
    COLORREF GetColor() const { return m_color; }

private:
    COLORREF m_color = 0;
    bool m_bValid = false;
};

// Region combination mode: only the difference is offered.
constexpr int RGN_DIFF = 4;

class CRgn
{
public:
    CRgn();
    ~CRgn();
    CRgn(const CRgn&) = delete;
    CRgn& operator=(const CRgn&) = delete;
    BOOL CreateRectRgnIndirect(const CRect* pRect);
    // Makes this region pRgn1 without pRgn2 (RGN_DIFF); returns the kind of the result
    // (platform/Internal.h), RGN_ERROR for another mode or a region never created.
    int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode);
    BOOL DeleteObject();

private:
    friend class CDC;
    friend struct PlatformTesting;

    std::unique_ptr<QRegion> m_pRegion; // never null
    bool m_bValid = false;
};

// A device context: the surface that the program draws on or sizes text for. Every one has a
// logical resolution; one of a paint in progress also has the painter that draws; one of a
// window's client area also has the native surface that OpenGL draws into. A plain one has
// the primary screen's resolution and draws nothing.
class CDC
{
public:
    CDC() : CDC(nullptr) {}
    virtual ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // NULL for a window's device context when the window has no surface.
    HDC GetSafeHdc() { return m_hDC; }

    BOOL FillRgn(const CRgn* pRgn, const CBrush* pBrush);
    void FillSolidRect(const CRect& rect, COLORREF crColor);
    BOOL DrawIcon(int x, int y, HICON hIcon);

protected:
    // One that draws with the painter given (the platform's paint makes it).
    explicit CDC(QPainter* pPainter);
    // The logical resolution of the screen (the primary screen when null), scaled by ratio.
    void SetResolution(const QScreen* pScreen, double ratio = 1.0);

    HDC m_hDC = this;

private:
    friend struct PlatformTesting;
    friend class CPaintDC;
    friend class DialogWidget;
    friend QWindow* WindowFromDC(HDC hdc);
    friend int GetDeviceCaps(HDC hdc, int index);
    // The native surface behind the device context; none for a plain one.
    virtual QWindow* GetSurface() const { return nullptr; }

    QPainter* m_pPainter = nullptr;
    int m_logPixelsX = 96;
    int m_logPixelsY = 96;
};

// The device context of a paint in progress. The platform's paint of a window's client area
// makes one device context that serves it from WM_ERASEBKGND to the end of WM_PAINT; a
// CPaintDC of that window made inside it is a form of that one: its handle is the paint's and
// it draws with the paint's painter. Anywhere else it is a plain one that draws nothing.
class CPaintDC : public CDC
{
public:
    explicit CPaintDC(CWnd* pWnd);
};

// The device context of a window's client area, for binding OpenGL to it. Its resolution
// is that of the device pixels the window draws into, so text sized for it keeps its size
// where the window system scales.
class CClientDC : public CDC
{
public:
    explicit CClientDC(CWnd* pWnd);

private:
    QWindow* GetSurface() const override { return m_pSurface; }

    QWindow* m_pSurface = nullptr;
};
