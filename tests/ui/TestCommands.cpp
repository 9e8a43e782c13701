// Menu, toolbar and button commands: toggles with their marks, boxes and redraws, and the
// view-point commands with their exact amounts.
#include "DialogFixture.h"

#include "platform/ToolBar.h"
#include "platform/testing/Testing.h"

#include <cmath>
#include <cstring>

namespace
{
using Commands = DialogTest;

// Only None is told apart from the other two when the table is checked; NoErase and Erase are
// recorded but treated alike.
enum class Redraw
{
    None,
    NoErase,
    Erase
};

struct ToggleCase
{
    UINT id;
    // A pointer to member, so one loop reads whichever view flag the command toggles.
    BOOL CGLPictureCtrl::*flag;
    // Zero when the command has no check box to follow the flag.
    int box;
    Redraw redraw;
};

// Each row is toggled twice in turn on the same dialog, so every row must leave its flag as it
// found it.
const ToggleCase kToggles[] = {
    {ID_MOUSE_ENABLE_SPIN, &CGLPictureCtrl::m_bEnableSpin, 0, Redraw::None},
    {ID_MOUSE_ENABLE_PAN, &CGLPictureCtrl::m_bEnablePan, 0, Redraw::None},
    {ID_MOUSE_ENABLE_ZOOM, &CGLPictureCtrl::m_bEnableZoom, 0, Redraw::None},
    {ID_PICK_POINT, &CGLPictureCtrl::m_bPickPoints, 0, Redraw::NoErase},
    {ID_PICK_LINE, &CGLPictureCtrl::m_bPickLines, 0, Redraw::NoErase},
    {ID_PICK_FACE, &CGLPictureCtrl::m_bPickFaces, 0, Redraw::NoErase},
    {ID_RENDER_POINT, &CGLPictureCtrl::m_bRenderPoints, 0, Redraw::NoErase},
    {ID_RENDER_LINE, &CGLPictureCtrl::m_bRenderLines, IDC_CHECK_WIRE_FRAME, Redraw::NoErase},
    {ID_RENDER_FACE, &CGLPictureCtrl::m_bRenderFaces, IDC_CHECK_RENDER_FACETS, Redraw::NoErase},
    {ID_RENDER_TRANSPARENTIZE, &CGLPictureCtrl::m_bTransparent, IDC_CHECK_TRANSPARENT,
     Redraw::Erase},
    {ID_RENDER_AXIS, &CGLPictureCtrl::m_bShowAxes, 0, Redraw::Erase},
    // The check boxes do what the menu items they mirror do.
    {IDC_CHECK_WIRE_FRAME, &CGLPictureCtrl::m_bRenderLines, IDC_CHECK_WIRE_FRAME, Redraw::NoErase},
    {IDC_CHECK_TRANSPARENT, &CGLPictureCtrl::m_bTransparent, IDC_CHECK_TRANSPARENT, Redraw::Erase},
};

// The check boxes have no menu item of their own, so their mark is read from the menu item they
// mirror.
UINT MarkOf(UINT id)
{
    if (id == IDC_CHECK_WIRE_FRAME)
        return ID_RENDER_LINE;
    if (id == IDC_CHECK_TRANSPARENT)
        return ID_RENDER_TRANSPARENTIZE;
    return id;
}

// Paints now, so that a later invalidation is visible.
void Validate(CGLPictureCtrl& view)
{
    view.UpdateWindow();
    view.ValidateRect(nullptr);
}

struct Camera
{
    float zoom;
    float center[3];
    float rotation[16];
};

// A copy of the view's camera at this moment, so a later state can be compared with it.
Camera CameraOf(const CGLPictureCtrl& view)
{
    Camera c;
    c.zoom = view.m_zoom;
    std::memcpy(c.center, view.m_center, sizeof c.center);
    std::memcpy(c.rotation, view.m_rotation, sizeof c.rotation);
    return c;
}

void ExpectSameCamera(const Camera& a, const Camera& b, const char* what)
{
    EXPECT_FLOAT_EQ(a.zoom, b.zoom) << what;
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(a.center[i], b.center[i]) << what;
    // Rotations are compared with an absolute tolerance, because turns that cancel out still leave
    // rounding in the matrix.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.rotation[i], b.rotation[i], 1e-6f) << what;
}

// The angle in degrees of the rotation that takes `before` to `after`.
double TurnBetween(const float* before, const float* after)
{
    // Both are rotations, so after * transpose(before) is the step; its trace is 1 + 2 cos.
    double trace = 0.0;
    // The sum of the elementwise products of the upper-left 3 × 3 blocks equals trace(after ·
    // beforeᵀ) whatever the storage order; equal rotations give 3, so cos is 1 and the angle is 0.
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            trace += static_cast<double>(after[k * 4 + i]) * before[k * 4 + i];
    // Clamped, because rounding can push the cosine just past ±1, where acos would return NaN.
    return std::acos(std::clamp((trace - 1.0) / 2.0, -1.0, 1.0)) * 180.0 / M_PI;
}

TEST_F(Commands, EveryToggleChosenTwiceRestoresFlagMarkAndBox)
{
    for (const ToggleCase& t : kToggles)
    {
        // Round 1 must flip the starting value and round 2 must restore it.
        const BOOL before = View().*t.flag;
        for (int round = 1; round <= 2; ++round)
        {
            // Painted first, so that IsInvalid reflects this command alone.
            Validate(View());
            Command(t.id);
            const BOOL now = View().*t.flag;
            EXPECT_EQ(now, round == 1 ? !before : before) << t.id;
            EXPECT_EQ(Marked(MarkOf(t.id)), now != 0) << t.id;
            if (t.box != 0)
            {
                EXPECT_EQ(Ticked(t.box), now != 0) << t.id;
            }
            EXPECT_EQ(PlatformTesting::IsInvalid(View()) != 0, t.redraw != Redraw::None) << t.id;
        }
    }
}

TEST_F(Commands, TransparentizeAndAxisRecompileWhatTheyChange)
{
    Validate(View());
    ASSERT_NE(View().m_faceList, 0u) << "the first paint compiles the facets";
    // Any nonzero pick will do: transparentize must clear both entries.
    View().m_pick[0] = 6914;
    View().m_pick[1] = 3;
    Command(ID_RENDER_TRANSPARENTIZE);
    EXPECT_EQ(View().m_faceList, 0u);
    EXPECT_EQ(View().m_pick[0], 0u);
    EXPECT_EQ(View().m_pick[1], 0u);

    Validate(View());
    ASSERT_NE(View().m_axesList, 0u);
    const GLuint faces = View().m_faceList;
    Command(ID_RENDER_AXIS);
    EXPECT_EQ(View().m_axesList, 0u);
    EXPECT_EQ(View().m_faceList, faces) << "the axes leave the facets alone";
}

TEST_F(Commands, RenderFacetsBoxNeverLeavesNothingToDraw)
{
    ASSERT_TRUE(View().m_bRenderFaces);
    ASSERT_FALSE(View().m_bRenderLines);
    // Turning the facets off through the box turns the wire frame on, so something is still drawn;
    // turning them back on leaves the wire frame on.
    Command(IDC_CHECK_RENDER_FACETS);
    EXPECT_FALSE(View().m_bRenderFaces);
    EXPECT_TRUE(View().m_bRenderLines);
    EXPECT_TRUE(Marked(ID_RENDER_LINE));
    EXPECT_FALSE(Marked(ID_RENDER_FACE));
    EXPECT_TRUE(Ticked(IDC_CHECK_WIRE_FRAME));
    EXPECT_FALSE(Ticked(IDC_CHECK_RENDER_FACETS));
    Command(IDC_CHECK_RENDER_FACETS);
    EXPECT_TRUE(View().m_bRenderFaces);
    EXPECT_TRUE(View().m_bRenderLines);
    EXPECT_TRUE(Ticked(IDC_CHECK_RENDER_FACETS));
    EXPECT_TRUE(Ticked(IDC_CHECK_WIRE_FRAME));

    // The menu item has no such guard.
    Command(ID_RENDER_LINE);
    // The lines were on, so ID_RENDER_LINE turned them off, and now both flags are off.
    Command(ID_RENDER_FACE);
    EXPECT_FALSE(View().m_bRenderFaces);
    EXPECT_FALSE(View().m_bRenderLines);
}

TEST_F(Commands, PickTogglesAreIndependentAndRayTraceIsInert)
{
    Command(ID_PICK_POINT);
    Command(ID_PICK_LINE);
    Command(ID_PICK_FACE);
    EXPECT_TRUE(View().m_bPickPoints && View().m_bPickLines && View().m_bPickFaces);
    EXPECT_TRUE(Marked(ID_PICK_POINT) && Marked(ID_PICK_LINE) && Marked(ID_PICK_FACE));

    Validate(View());
    const Camera camera = CameraOf(View());
    // Ray trace is neither marked nor redrawn, and it leaves the camera as it was.
    Command(ID_RENDER_RAY_TRACE);
    EXPECT_FALSE(Marked(ID_RENDER_RAY_TRACE));
    EXPECT_FALSE(PlatformTesting::IsInvalid(View()));
    ExpectSameCamera(camera, CameraOf(View()), "ray trace");
}

TEST_F(Commands, PanMovesTenPixelsAtEveryScale)
{
    const struct
    {
        UINT id;
        float zoom;
        float dx, dy;
    } cases[] = {
        {ID_VIEW_POINT_LEFT, 10.0f, 1.0f, 0.0f},   {ID_VIEW_POINT_LEFT, 20.0f, 0.5f, 0.0f},
        {ID_VIEW_POINT_RIGHT, 10.0f, -1.0f, 0.0f}, {ID_VIEW_POINT_UP, 10.0f, 0.0f, -1.0f},
        {ID_VIEW_POINT_DOWN, 20.0f, 0.0f, 0.5f},
    };
    for (const auto& c : cases)
    {
        // Each case starts from home; zoom is then set by hand, because a pan moves 10 / zoom in
        // view units.
        Command(ID_VIEW_POINT_RESET);
        View().m_zoom = c.zoom;
        Validate(View());
        Command(c.id);
        // For example, left at zoom 10 moves the centre +1 and at zoom 20 +0.5; right and up go
        // the other way on their axis.
        EXPECT_FLOAT_EQ(View().m_center[0], c.dx) << c.id << " at " << c.zoom;
        EXPECT_FLOAT_EQ(View().m_center[1], c.dy) << c.id << " at " << c.zoom;
        // A command must not leave a mouse mode or capture behind, as a drag would.
        EXPECT_EQ(View().m_mouseMode, 0);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        EXPECT_TRUE(PlatformTesting::IsInvalid(View()));
    }
}

TEST_F(Commands, ZoomUpAndDownByTheWheelAmount)
{
    Command(ID_VIEW_POINT_ZOOM_UP);
    // Zoom down must undo zoom up exactly, back to the home zoom of 10.
    EXPECT_NEAR(View().m_zoom, 12.483306f, 1e-5f);
    Command(ID_VIEW_POINT_ZOOM_DOWN);
    EXPECT_NEAR(View().m_zoom, 10.0f, 1e-5f);
    EXPECT_EQ(View().m_mouseMode, 0);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(Commands, SpinTurnsByTheTrackballAngleOfTheViewSize)
{
    // The spin angle depends on the view's size, so the size is fixed and checked before any angle
    // is compared.
    ResizeViewTo(400, 300);
    CRect client;
    View().GetClientRect(&client);
    ASSERT_EQ(client, CRect(0, 0, 400, 300));
    const struct
    {
        UINT id;
        double degrees;
    } cases[] = {{ID_VIEW_POINT_SPIN_LEFT, 4.502},
                 {ID_VIEW_POINT_SPIN_RIGHT, 4.502},
                 {ID_VIEW_POINT_SPIN_UP, 6.006},
                 {ID_VIEW_POINT_SPIN_DOWN, 6.006}};
    // In a 400 × 300 view the vertical spins turn farther than the horizontal ones; each pair
    // turns by the same amount.
    for (const auto& c : cases)
    {
        const Camera before = CameraOf(View());
        Command(c.id);
        EXPECT_NEAR(TurnBetween(before.rotation, View().m_rotation), c.degrees, 0.001) << c.id;
        EXPECT_EQ(View().m_mouseMode, 0);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
    }
    // Left and right undo each other.
    const Camera start = CameraOf(View());
    Command(ID_VIEW_POINT_SPIN_LEFT);
    Command(ID_VIEW_POINT_SPIN_RIGHT);
    ExpectSameCamera(start, CameraOf(View()), "left then right");
}

TEST_F(Commands, DisabledMouseActionsChangeNothing)
{
    const struct
    {
        UINT enable;
        // The zero entries pad the shorter zoom row and are skipped.
        UINT commands[4];
    } cases[] = {
        {ID_MOUSE_ENABLE_PAN,
         {ID_VIEW_POINT_LEFT, ID_VIEW_POINT_RIGHT, ID_VIEW_POINT_UP, ID_VIEW_POINT_DOWN}},
        {ID_MOUSE_ENABLE_SPIN,
         {ID_VIEW_POINT_SPIN_LEFT, ID_VIEW_POINT_SPIN_RIGHT, ID_VIEW_POINT_SPIN_UP,
          ID_VIEW_POINT_SPIN_DOWN}},
        {ID_MOUSE_ENABLE_ZOOM, {ID_VIEW_POINT_ZOOM_UP, ID_VIEW_POINT_ZOOM_DOWN, 0, 0}},
    };
    for (const auto& c : cases)
    {
        // Disables the action; the same command at the end of the case enables it again for the
        // next case.
        Command(c.enable);
        Validate(View());
        const Camera camera = CameraOf(View());
        for (UINT id : c.commands)
        {
            if (id == 0)
                continue;
            Command(id);
            EXPECT_EQ(View().m_mouseMode, 0) << id;
            EXPECT_EQ(CWnd::GetCapture(), nullptr) << id;
        }
        ExpectSameCamera(camera, CameraOf(View()), "disabled");
        // Painted before the commands, so any redraw by a disabled command would show here.
        EXPECT_FALSE(PlatformTesting::IsInvalid(View())) << c.enable;
        Command(c.enable);
    }
}

TEST_F(Commands, ResetRestoresTheHomeViewWhateverTheFlags)
{
    // The camera just after SetUp is the home view.
    const Camera home = CameraOf(View());
    Command(ID_VIEW_POINT_ZOOM_UP);
    Command(ID_VIEW_POINT_LEFT);
    Command(ID_VIEW_POINT_SPIN_UP);
    Command(ID_RENDER_LINE);
    Command(ID_RENDER_AXIS);
    View().m_pick[0] = 6912;
    // All three mouse actions end disabled, and reset must work all the same.
    for (UINT enable : {ID_MOUSE_ENABLE_SPIN, ID_MOUSE_ENABLE_PAN, ID_MOUSE_ENABLE_ZOOM})
        Command(enable);
    for (UINT id :
         {static_cast<UINT>(ID_VIEW_POINT_RESET), static_cast<UINT>(IDC_BUTTON_RESET_VIEW_POINT)})
    {
        Validate(View());
        Command(id);
        ExpectSameCamera(home, CameraOf(View()), "reset");
        EXPECT_EQ(View().m_pick[0], 0u);
        // Reset restores only the camera and the pick; render and mouse flags keep what the
        // commands set.
        EXPECT_TRUE(View().m_bRenderLines);
        EXPECT_TRUE(View().m_bShowAxes);
        EXPECT_FALSE(View().m_bEnableZoom);
        EXPECT_TRUE(PlatformTesting::IsInvalid(View()));
        Command(ID_VIEW_POINT_ZOOM_DOWN);
    }
    // The model-view matrix holds the home view as well.
    GLfloat matrix[16];
    // Column-major: elements 6 and 9 are the +1 and -1 of a 90° turn about x, and 14 is the
    // translation along z.
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    EXPECT_NEAR(matrix[6], 1.0f, 1e-6f);
    EXPECT_NEAR(matrix[9], -1.0f, 1e-6f);
    EXPECT_NEAR(matrix[14], -500.0f, 1e-3f);
}

TEST_F(Commands, ToolbarButtonsEqualTheirMenuItems)
{
    ResizeViewTo(400, 300);
    CToolBar& bar = Dlg().m_wndToolBar;
    for (int i = 0; i < bar.GetCount(); ++i)
    {
        UINT id = 0;
        int image = -1;
        PlatformTesting::GetButtonInfo(bar, i, id, image);
        // Both runs start from the same spun state, so the menu command and the button can be
        // compared.
        Command(ID_VIEW_POINT_RESET);
        Command(ID_VIEW_POINT_SPIN_RIGHT); // start away from home, so Reset shows too
        Command(id);
        const Camera byMenu = CameraOf(View());
        Command(ID_VIEW_POINT_RESET);
        Command(ID_VIEW_POINT_SPIN_RIGHT);
        // The same command through the toolbar button must give the camera that the menu gave.
        ASSERT_TRUE(PlatformTesting::ClickButton(bar, i));
        ExpectSameCamera(byMenu, CameraOf(View()), "toolbar");
    }
}
} // namespace
