#pragma once
// The one door for tests and benchmarks to what the program never reaches: the platform's
// own declarations (platform/Internal.h); device contexts over a test's own window or
// painter; and PlatformTesting: a dialog hosted modelessly and how it ended, the template and
// units it was built with, whether the view waits for a paint, a window's style, the
// toolbar's buttons, the menu's actions and a region as Qt objects, a device context's painter
// and resolution, a press of an up-down arrow, a toolbar that cannot be created. Only targets
// that link platform_testing may include it.

#ifndef LAPIDO_PLATFORM_TESTING
#error "platform/testing/Testing.h is for test and benchmark targets (link platform_testing)"
#endif

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/DialogWidget.h"
#include "platform/Gdi.h"
#include "platform/Internal.h"
#include "platform/Menu.h"
#include "platform/Static.h"
#include "platform/ToolBar.h"

#include <QRegion>
#include <QToolButton>
#include <QWidget>

class QAction;
class QImage;

// The platform's hooks that only tests call.
// Installs the answerer that every modal box consults before it shows; an empty function
// removes it, and then the real boxes run. Returns the previous answerer.
ModalAnswer AfxSetModalAnswerer(ModalAnswer answerer);
// Replaces the allocator of AfxAllocProfileName, to make the allocation fail; an empty function
// restores malloc. Returns the previous allocator.
ProfileAllocator AfxSetProfileAllocator(ProfileAllocator allocator);
// The lock file that stands for the guard of that name in the first folder the guard tries;
// empty when there is no private folder at all.
CString AfxGetGuardPath(const wchar_t* lpName);
// The font a handle stands for.
const QFont& FontOf(HFONT font);
// Bitmaps over images, so bitmaps of any content can be read.
HBITMAP CreateBitmapFromImage(const QImage& image);

// The device context of a window of the test's own, which wglMakeCurrent binds a context to
// as it binds the view's.
class CTestWindowDC : public CDC
{
public:
    explicit CTestWindowDC(QWindow* pWindow) : m_pWindow(pWindow) {}

private:
    QWindow* GetSurface() const override { return m_pWindow; }

    QWindow* m_pWindow;
};

// A device context that draws with a painter of the test's own, as the one of a paint does.
class CTestPainterDC : public CDC
{
public:
    explicit CTestPainterDC(QPainter* pPainter) : CDC(pPainter) {}
};

struct PlatformTesting
{
    // Creates the dialog without a modal loop, runs OnInitDialog and shows it.
    static BOOL CreateModeless(CDialog& dlg)
    {
        if (!dlg.CreateFromTemplate())
            return FALSE;
        dlg.InitAndShow(false);
        return TRUE;
    }
    // Whether EndDialog has run since the window was created.
    static bool HasEnded(const CDialog& dlg) { return dlg.m_bEnded; }
    static bool IsInModalLoop(const CDialog& dlg) { return dlg.m_bInModalLoop; }
    // The template the dialog was created from; nullptr before.
    static const DialogTemplate* TemplateOf(const CDialog& dlg) { return dlg.m_pTemplate; }
    static const DialogBaseUnits& BaseUnitsOf(const CDialog& dlg) { return dlg.m_baseUnits; }
    // Id of the default push button: the last one of the template.
    static UINT DefaultButtonOf(const CDialog& dlg)
    {
        return dlg.m_pDialogWidget != nullptr ? dlg.m_pDialogWidget->GetDefID() : 0;
    }
    // Whether the view's client area waits for a paint.
    static bool IsInvalid(const CStatic& wnd) { return wnd.m_bInvalid; }
    // The window's style: what ModifyStyle set, with its visibility and enabled state.
    static DWORD StyleOf(const CWnd& wnd)
    {
        DWORD style = wnd.m_dwStyle;
        if (const QWidget* widget = wnd.m_pWidget)
        {
            style = widget->isVisible() ? (style | WS_VISIBLE) : (style & ~DWORD(WS_VISIBLE));
            style = widget->isEnabled() ? (style & ~DWORD(WS_DISABLED)) : (style | WS_DISABLED);
        }
        return style;
    }
    // The Qt button of an index, nullptr when out of range.
    static QToolButton* ButtonWidget(const CToolBar& bar, int nIndex)
    {
        return bar.ButtonWidget(nIndex);
    }
    // Id and image of a button; 0 and -1 out of range.
    static void GetButtonInfo(const CToolBar& bar, int nIndex, UINT& nID, int& iImage)
    {
        bar.GetButtonInfo(nIndex, nID, iImage);
    }
    // Clicks the button's widget as the user would; false when out of range.
    static bool ClickButton(const CToolBar& bar, int nIndex)
    {
        QToolButton* button = bar.ButtonWidget(nIndex);
        if (button == nullptr)
            return false;
        button->click();
        return true;
    }
    // The region as Qt holds it.
    static const QRegion& RegionOf(const CRgn& rgn) { return *rgn.m_pRegion; }
    // The painter a device context draws with; nullptr for one that draws nothing.
    static QPainter* PainterOf(const CDC& dc) { return dc.m_pPainter; }
    // Gives a device context another logical resolution.
    static void SetResolution(CDC& dc, int dpiX, int dpiY)
    {
        dc.m_logPixelsX = dpiX;
        dc.m_logPixelsY = dpiY;
    }
    // Binds the object to an existing widget, as the dialog's data exchange does.
    static BOOL SubclassWindow(CWnd& wnd, QWidget* pWidget) { return wnd.SubclassWindow(pWidget); }
    // The caption of a menu item by command id, as given.
    static CString MenuString(const CMenu& menu, UINT nID)
    {
        return menu.GetMenuString(nID, MF_BYCOMMAND);
    }
    // The object bound to a widget, or nullptr.
    static CWnd* FromWidget(const QWidget* pWidget) { return CWnd::FromWidget(pWidget); }
    // Shows the menu in a menu bar, sending its commands to pOwner.
    static void BuildMenuBar(CMenu& menu, QMenuBar* pBar, CWnd* pOwner)
    {
        menu.BuildMenuBar(pBar, pOwner);
    }
    // The Qt action of an item by command id (submenus searched); nullptr if none.
    static QAction* MenuAction(const CMenu& menu, UINT nID) { return menu.FindAction(nID); }
    // Makes the next toolbar creation fail; false takes that back before it happens.
    static void FailNextToolBarCreate(bool bFail = true) { CToolBar::s_bFailNextCreate = bFail; }
    // Whether a failure asked for still waits for a toolbar to be created.
    static bool ToolBarCreateFailurePending() { return CToolBar::s_bFailNextCreate; }
    // What a press of the up arrow (iDelta -1) or the down arrow (+1) does.
    static void PressArrow(CSpinButtonCtrl& spin, int iDelta) { spin.NotifyDelta(iDelta); }
};
