/*
 * Dialog commands that drive the picture control. Every on/off command goes through one table,
 * kViewToggles, which links a command to a BOOL member of the view, an optional mirroring check
 * box, a side effect and a redraw kind. ShowViewFlags copies all flags into the menu and check
 * boxes, and ToggleViewFlag flips one flag and then updates both. The view-point commands act like
 * user input on the view: a pan or spin is a short drag from the client centre, and a zoom is a
 * wheel turn at the centre. Reset restores the home zoom, rotation and centre and clears the pick.
 */
#include "ui/LapidoDlg.h"

#include "platform/Image.h"
#include "platform/Menu.h"
#include "platform/Wnd.h"
#include "platform/gl.h"

#include <algorithm>
#include <cmath>

namespace
{
// None skips the invalidation; NoErase and Erase pass FALSE and TRUE as InvalidateRect's erase
// argument.
enum class Redraw
{
    None,
    NoErase,
    Erase,
};

enum class Effect
{
    None,
    ClearPickAndLists, // the facets compile again with or without blending
    RecompileAxes,
};

// flag is a pointer to member, so one table entry can read or write the same BOOL on whichever
// CGLPictureCtrl it is applied to.
struct ViewToggle
{
    UINT commandId;
    BOOL CGLPictureCtrl::*flag;
    int checkBoxId; // 0: no check box mirrors the flag
    Effect effect;
    Redraw redraw;
};

// ToggleViewFlag ignores any command that is not listed here. The three mouse-enable entries
// neither clear, recompile nor redraw anything. Only transparency and axes erase when they redraw.
constexpr ViewToggle kViewToggles[] = {
    {ID_MOUSE_ENABLE_SPIN, &CGLPictureCtrl::m_bEnableSpin, 0, Effect::None, Redraw::None},
    {ID_MOUSE_ENABLE_PAN, &CGLPictureCtrl::m_bEnablePan, 0, Effect::None, Redraw::None},
    {ID_MOUSE_ENABLE_ZOOM, &CGLPictureCtrl::m_bEnableZoom, 0, Effect::None, Redraw::None},
    {ID_PICK_POINT, &CGLPictureCtrl::m_bPickPoints, 0, Effect::None, Redraw::NoErase},
    {ID_PICK_LINE, &CGLPictureCtrl::m_bPickLines, 0, Effect::None, Redraw::NoErase},
    {ID_PICK_FACE, &CGLPictureCtrl::m_bPickFaces, 0, Effect::None, Redraw::NoErase},
    {ID_RENDER_POINT, &CGLPictureCtrl::m_bRenderPoints, 0, Effect::None, Redraw::NoErase},
    {ID_RENDER_LINE, &CGLPictureCtrl::m_bRenderLines, IDC_CHECK_WIRE_FRAME, Effect::None,
     Redraw::NoErase},
    {ID_RENDER_FACE, &CGLPictureCtrl::m_bRenderFaces, IDC_CHECK_RENDER_FACETS, Effect::None,
     Redraw::NoErase},
    {ID_RENDER_TRANSPARENTIZE, &CGLPictureCtrl::m_bTransparent, IDC_CHECK_TRANSPARENT,
     Effect::ClearPickAndLists, Redraw::Erase},
    {ID_RENDER_AXIS, &CGLPictureCtrl::m_bShowAxes, 0, Effect::RecompileAxes, Redraw::Erase},
};

// View-point commands move by this many logical pixels from the view's centre.
constexpr int kViewPointStep = 10;
// Wheel amounts of the zoom commands: 160 pixels of zoom drag each.
constexpr short kZoomWheelDelta = 3200;

// Zeroes every word of m_pick. In the render tests a kind word of 0 draws no highlight.
void ClearPick(CGLPictureCtrl& view)
{
    std::fill(std::begin(view.m_pick), std::end(view.m_pick), 0u);
}

// A step of logical pixels in the view's device pixels, which its points are given in.
CPoint ToViewPixels(CGLPictureCtrl& view, int dx, int dy)
{
    // Uses lround, so halves round away from zero. At a scale of 1.25 a step of 10 becomes 12.5
    // and then 13; at 2.0 it becomes 20.
    const float scale = view.PixelScale();
    return CPoint(static_cast<int>(std::lround(dx * scale)),
                  static_cast<int>(std::lround(dy * scale)));
}
} // namespace

void CLapidoDlg::SetMark(UINT nCommandID, BOOL bChecked)
{
    // With no menu bar the mark is silently skipped.
    if (CMenu* pMenu = GetMenu())
        pMenu->CheckMenuItem(nCommandID, MF_BYCOMMAND | (bChecked ? MF_CHECKED : MF_UNCHECKED));
}

void CLapidoDlg::SetCheckBox(int nID, BOOL bChecked)
{
    if (CWnd* pBox = GetDlgItem(nID))
        pBox->SendMessage(BM_SETCHECK, bChecked ? BST_CHECKED : BST_UNCHECKED);
}

void CLapidoDlg::ShowViewFlags()
{
    for (const ViewToggle& toggle : kViewToggles)
    {
        // Sets each mark from the flag's current value without changing it, so calling this again
        // is harmless.
        const BOOL flag = m_glPicture.*toggle.flag;
        SetMark(toggle.commandId, flag);
        if (toggle.checkBoxId != 0)
            SetCheckBox(toggle.checkBoxId, flag);
    }
}

void CLapidoDlg::ToggleViewFlag(UINT nCommandID)
{
    const auto toggle =
        std::find_if(std::begin(kViewToggles), std::end(kViewToggles),
                     [&](const ViewToggle& t) { return t.commandId == nCommandID; });
    if (toggle == std::end(kViewToggles))
        return;
    BOOL& flag = m_glPicture.*toggle->flag;
    // Any non-zero value counts as on and becomes 0, so after the first toggle the flag is always
    // exactly 0 or 1.
    flag = flag == 0 ? 1 : 0;
    SetMark(toggle->commandId, flag);
    if (toggle->checkBoxId != 0)
        SetCheckBox(toggle->checkBoxId, flag);
    // Transparency clears the pick and deletes the model lists because the facet colour is
    // compiled into them: the render test shows a colour change appears only after
    // DeleteModelLists.
    switch (toggle->effect)
    {
    case Effect::ClearPickAndLists:
        ClearPick(m_glPicture);
        m_glPicture.DeleteModelLists();
        break;
    case Effect::RecompileAxes:
        m_glPicture.m_axesList = 0;
        break;
    case Effect::None:
        break;
    }
    if (toggle->redraw != Redraw::None)
        m_glPicture.InvalidateRect(nullptr, toggle->redraw == Redraw::Erase ? TRUE : FALSE);
}

void CLapidoDlg::OnMouseEnableSpin()
{
    ToggleViewFlag(ID_MOUSE_ENABLE_SPIN);
}
void CLapidoDlg::OnMouseEnablePan()
{
    ToggleViewFlag(ID_MOUSE_ENABLE_PAN);
}
void CLapidoDlg::OnMouseEnableZoom()
{
    ToggleViewFlag(ID_MOUSE_ENABLE_ZOOM);
}
void CLapidoDlg::OnPickPoint()
{
    ToggleViewFlag(ID_PICK_POINT);
}
void CLapidoDlg::OnPickLine()
{
    ToggleViewFlag(ID_PICK_LINE);
}
void CLapidoDlg::OnPickFace()
{
    ToggleViewFlag(ID_PICK_FACE);
}
void CLapidoDlg::OnRenderPoint()
{
    ToggleViewFlag(ID_RENDER_POINT);
}
void CLapidoDlg::OnRenderLine()
{
    ToggleViewFlag(ID_RENDER_LINE);
}
void CLapidoDlg::OnRenderFace()
{
    ToggleViewFlag(ID_RENDER_FACE);
}
void CLapidoDlg::OnTransparentize()
{
    ToggleViewFlag(ID_RENDER_TRANSPARENTIZE);
}
void CLapidoDlg::OnAxis()
{
    ToggleViewFlag(ID_RENDER_AXIS);
}

// The check boxes go through the menu handlers, so the table keeps the menu mark, the box and the
// flag in step.
void CLapidoDlg::OnBnClickedWireFrame()
{
    OnRenderLine();
}
void CLapidoDlg::OnBnClickedTransparent()
{
    OnTransparentize();
}

// The check is made before anything flips. With facets on and wire off, the wire goes on first,
// then the facets go off. With facets already off, only the facets toggle, which turns them back
// on.
void CLapidoDlg::OnBnClickedRenderFacets()
{
    // Switching the facets off with the check box never leaves nothing to draw.
    if (m_glPicture.m_bRenderFaces == 1 && m_glPicture.m_bRenderLines == 0)
        OnRenderLine();
    OnRenderFace();
}

void CLapidoDlg::OnRoundBrilliant()
{
    ReadParameters();
    RebuildModel();
}

// Acts out a pan drag. Capture and the pan mode are set, m_lastPoint is set to the centre so
// DragTo measures the step from there, then capture is released and the mode returns to none. With
// a scale of 2, OnViewPointLeft moves the view by -20 device pixels.
void CLapidoDlg::PanViewPoint(int dx, int dy)
{
    const CPoint step = ToViewPixels(m_glPicture, dx, dy);
    CRect rect;
    m_glPicture.GetClientRect(&rect);
    const CPoint c = rect.CenterPoint();
    m_glPicture.SetCapture();
    m_glPicture.m_mouseMode = CGLPictureCtrl::kModePan;
    SetCursor(AfxLoadCursor(IDC_CURSOR_PAN));
    m_glPicture.m_lastPoint = c;
    m_glPicture.DragTo(CPoint(c.x + step.x, c.y + step.y));
    ReleaseCapture();
    m_glPicture.m_mouseMode = CGLPictureCtrl::kModeNone;
}

// Same as PanViewPoint but started through BeginDrag in spin mode; capture and mode are still
// reset here afterwards.
void CLapidoDlg::SpinViewPoint(int dx, int dy)
{
    const CPoint step = ToViewPixels(m_glPicture, dx, dy);
    CRect rect;
    m_glPicture.GetClientRect(&rect);
    const CPoint c = rect.CenterPoint();
    m_glPicture.BeginDrag(c, CGLPictureCtrl::kModeSpin);
    m_glPicture.DragTo(CPoint(c.x + step.x, c.y + step.y));
    ReleaseCapture();
    m_glPicture.m_mouseMode = CGLPictureCtrl::kModeNone;
}

// A wheel turn at the centre with no key flags. The sign of zDelta picks the zoom direction.
void CLapidoDlg::ZoomViewPoint(short zDelta)
{
    CRect rect;
    m_glPicture.GetClientRect(&rect);
    m_glPicture.OnMouseWheel(0, zDelta, rect.CenterPoint());
}

void CLapidoDlg::OnViewPointLeft()
{
    PanViewPoint(-kViewPointStep, 0);
}
void CLapidoDlg::OnViewPointRight()
{
    PanViewPoint(kViewPointStep, 0);
}
void CLapidoDlg::OnViewPointUp()
{
    PanViewPoint(0, -kViewPointStep);
}
void CLapidoDlg::OnViewPointDown()
{
    PanViewPoint(0, kViewPointStep);
}
void CLapidoDlg::OnViewPointSpinLeft()
{
    SpinViewPoint(-kViewPointStep, 0);
}
void CLapidoDlg::OnViewPointSpinRight()
{
    SpinViewPoint(kViewPointStep, 0);
}
void CLapidoDlg::OnViewPointSpinUp()
{
    SpinViewPoint(0, -kViewPointStep);
}
void CLapidoDlg::OnViewPointSpinDown()
{
    SpinViewPoint(0, kViewPointStep);
}
void CLapidoDlg::OnViewPointZoomUp()
{
    ZoomViewPoint(kZoomWheelDelta);
}
void CLapidoDlg::OnViewPointZoomDown()
{
    ZoomViewPoint(-kZoomWheelDelta);
}

// m_rotation is treated as 16 floats. Writing 1 at i*5 (0, 5, 10, 15) makes the diagonal of a 4×4
// identity. The pick is cleared here too.
void CLapidoDlg::OnViewPointReset()
{
    CGLPictureCtrl& view = m_glPicture;
    view.m_zoom = viewdefaults::kHomeZoom;
    std::fill(std::begin(view.m_rotation), std::end(view.m_rotation), 0.0f);
    for (int i = 0; i < 4; ++i)
        view.m_rotation[i * 5] = 1.0f;
    std::fill(std::begin(view.m_center), std::end(view.m_center), 0.0f);
    ClearPick(view);
    view.ApplyHomeView();
    view.InvalidateRect(nullptr, TRUE);
}

void CLapidoDlg::OnBnClickedResetViewPoint()
{
    OnViewPointReset();
}
