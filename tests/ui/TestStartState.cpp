// The window as it opens: marks, check boxes, the panel's nine values, the toolbar, the
// tab order and the first camera; and the window that opens when its toolbar cannot be made.
#include "DialogFixture.h"

#include "platform/Image.h"
#include "platform/ToolBar.h"
#include "platform/testing/Testing.h"
#include "ui/PanelRows.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <cmath>

namespace
{
using StartState = DialogTest;

TEST_F(StartState, MarksAndBoxesFollowTheViewsDefaults)
{
    const struct
    {
        UINT id;
        bool marked;
    } marks[] = {
        {ID_MOUSE_ENABLE_SPIN, true}, {ID_MOUSE_ENABLE_PAN, true},
        {ID_MOUSE_ENABLE_ZOOM, true}, {ID_PICK_POINT, false},
        {ID_PICK_LINE, false},        {ID_PICK_FACE, false},
        {ID_RENDER_POINT, false},     {ID_RENDER_LINE, false},
        {ID_RENDER_FACE, true},       {ID_RENDER_RAY_TRACE, false},
        {ID_RENDER_AXIS, false},      {ID_RENDER_TRANSPARENTIZE, false},
    };
    for (const auto& m : marks)
        EXPECT_EQ(Marked(m.id), m.marked) << "menu item " << m.id;
    EXPECT_TRUE(Ticked(IDC_CHECK_RENDER_FACETS));
    EXPECT_FALSE(Ticked(IDC_CHECK_WIRE_FRAME));
    EXPECT_FALSE(Ticked(IDC_CHECK_TRANSPARENT));
}

TEST_F(StartState, PanelShowsTheReconciledDefaults)
{
    const struct
    {
        int id;
        const wchar_t* text;
    } rows[] = {
        {IDC_EDIT_TABLE, L"2.650"},
        {IDC_EDIT_DIAMETER, L"5.174"},
        {IDC_EDIT_CROWN_ANGLE, L"34.600"},
        {IDC_EDIT_UPPER_GIRDLE_POINT, L"3.724"},
        {IDC_EDIT_UPPER_GIRDLE_ANGLE, L"39.513"},
        {IDC_EDIT_PAVILION_ANGLE, L"40.800"},
        {IDC_EDIT_LOWER_GIRDLE_POINT, L"1.250"},
        {IDC_EDIT_LOWER_GIRDLE_ANGLE, L"41.480"},
        {IDC_EDIT_GIRDLE_THICKNESS, L"0.260"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Text(r.id), r.text) << "edit " << r.id;
    EXPECT_NE(View().m_pModel, nullptr);
}

TEST_F(StartState, ToolbarHasElevenFlushButtonsAcrossTheTop)
{
    const UINT expected[] = {
        ID_VIEW_POINT_RESET,      ID_VIEW_POINT_LEFT,     ID_VIEW_POINT_RIGHT,
        ID_VIEW_POINT_UP,         ID_VIEW_POINT_DOWN,     ID_VIEW_POINT_SPIN_LEFT,
        ID_VIEW_POINT_SPIN_RIGHT, ID_VIEW_POINT_SPIN_UP,  ID_VIEW_POINT_SPIN_DOWN,
        ID_VIEW_POINT_ZOOM_UP,    ID_VIEW_POINT_ZOOM_DOWN};
    CToolBar& bar = Dlg().m_wndToolBar;
    ASSERT_EQ(bar.GetCount(), 11);
    for (int i = 0; i < 11; ++i)
    {
        UINT id = 0;
        int image = -1;
        PlatformTesting::GetButtonInfo(bar, i, id, image);
        EXPECT_EQ(id, expected[i]);
        EXPECT_EQ(image, i);
        if (i > 0)
        {
            const QWidget* left = PlatformTesting::ButtonWidget(bar, i - 1);
            const QWidget* right = PlatformTesting::ButtonWidget(bar, i);
            ASSERT_TRUE(left && right);
            EXPECT_EQ(left->geometry().right() + 1, right->geometry().left()) << "button " << i;
        }
    }
    EXPECT_TRUE(PlatformTesting::StyleOf(bar) & TBSTYLE_LIST);
    EXPECT_TRUE(bar.GetBarStyle() & CBRS_BORDER_BOTTOM);
    EXPECT_FALSE(bar.GetBarStyle() & CBRS_BORDER_TOP);

    CRect client, rect;
    Dlg().GetClientRect(&client);
    bar.GetWindowRect(&rect);
    Dlg().ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(0, 0, client.Width(), bar.CalcFixedLayout(FALSE, TRUE).cy));
    // The view and the panel start below it.
    EXPECT_GE(ViewRect().top, rect.bottom);
}

TEST_F(StartState, FocusAndTabStops)
{
    CWnd* focused = PlatformTesting::FromWidget(WidgetOf(&Dlg())->focusWidget());
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->GetDlgCtrlID(), static_cast<UINT>(IDC_BUTTON_UPDATE));

    const int tabStops[] = {IDC_PICTURE, IDC_EDIT_TABLE, IDC_CHECK_WIRE_FRAME, IDCANCEL};
    for (int id : tabStops)
        EXPECT_TRUE(WidgetOf(Dlg().GetDlgItem(id))->focusPolicy() & Qt::TabFocus) << id;
    const int notTabStops[] = {IDC_STATIC_TABLE, IDC_STATIC_MOUSE_HELP, IDC_SPIN_CROWN_ANGLE};
    for (int id : notTabStops)
        EXPECT_FALSE(WidgetOf(Dlg().GetDlgItem(id))->focusPolicy() & Qt::TabFocus) << id;
}

TEST_F(StartState, FirstCameraIsTheHomeView)
{
    CRect client;
    View().GetClientRect(&client);
    EXPECT_EQ(View().m_cx, client.Width());
    EXPECT_EQ(View().m_cy, client.Height());
    EXPECT_FLOAT_EQ(View().m_zoom, 10.0f);
    // A quarter turn about x: y goes to z, z to -y.
    const float* r = View().m_rotation;
    EXPECT_NEAR(r[5], 0.0f, 1e-6f);
    EXPECT_NEAR(r[6], 1.0f, 1e-6f);
    EXPECT_NEAR(r[9], -1.0f, 1e-6f);
    EXPECT_NEAR(r[10], 0.0f, 1e-6f);
    // Both sizes hold the application's icon: setting it again hands back the same one.
    EXPECT_NE(Dlg().m_hIcon, nullptr);
    EXPECT_EQ(Dlg().SetIcon(Dlg().m_hIcon, TRUE), Dlg().m_hIcon);
    EXPECT_EQ(Dlg().SetIcon(Dlg().m_hIcon, FALSE), Dlg().m_hIcon);
    EXPECT_EQ(WidgetOf(&Dlg())->windowIcon().cacheKey(), IconOf(Dlg().m_hIcon).cacheKey());
}

// The start with a toolbar that cannot be created: initialisation stops right there, so the
// window opens with no layout, no marks, an empty panel and no model. Every box the start or
// a command would open is recorded.
class StartWithoutToolBar : public DialogTest
{
protected:
    void SetUp() override
    {
        AnswerModals(IDOK);
        PlatformTesting::FailNextToolBarCreate();
        m_pDlg = std::make_unique<TestDialog>();
        ASSERT_TRUE(PlatformTesting::CreateModeless(*m_pDlg));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(m_pDlg.get())));
        Process(20);
    }
    void TearDown() override
    {
        PlatformTesting::FailNextToolBarCreate(false);
        DialogTest::TearDown();
    }

    CRect PlacementOf(int nID) const
    {
        CRect rect;
        m_pDlg->GetDlgItem(nID)->GetWindowRect(&rect);
        m_pDlg->ScreenToClient(&rect);
        return rect;
    }
    // Every menu mark and check box the start would have set, and the nine edits.
    void ExpectNothingSetUp(const char* when)
    {
        const UINT marks[] = {ID_MOUSE_ENABLE_SPIN, ID_MOUSE_ENABLE_PAN, ID_MOUSE_ENABLE_ZOOM,
                              ID_PICK_POINT,        ID_PICK_LINE,        ID_PICK_FACE,
                              ID_RENDER_POINT,      ID_RENDER_LINE,      ID_RENDER_FACE,
                              ID_RENDER_RAY_TRACE,  ID_RENDER_AXIS,      ID_RENDER_TRANSPARENTIZE};
        for (UINT id : marks)
            EXPECT_FALSE(Marked(id)) << "menu item " << id << ", " << when;
        for (int id : {IDC_CHECK_RENDER_FACETS, IDC_CHECK_WIRE_FRAME, IDC_CHECK_TRANSPARENT})
            EXPECT_FALSE(Ticked(id)) << "check box " << id << ", " << when;
        for (const PanelRow& row : kPanelRows)
            EXPECT_EQ(Text(row.editId), L"") << "edit " << row.editId << ", " << when;
        EXPECT_EQ(View().m_pModel, nullptr) << when;
    }
};

TEST_F(StartWithoutToolBar, OpensEmptyStaysUsableAndCloses)
{
    // The window is up, with what came before the toolbar: the view bound, the icons set.
    EXPECT_FALSE(PlatformTesting::ToolBarCreateFailurePending())
        << "the start never tried to make the toolbar";
    EXPECT_TRUE(WidgetOf(&Dlg())->isVisible());
    EXPECT_FALSE(PlatformTesting::HasEnded(Dlg()));
    EXPECT_TRUE(View().IsWindow());
    EXPECT_EQ(WidgetOf(&Dlg())->windowIcon().cacheKey(), IconOf(Dlg().m_hIcon).cacheKey());
    EXPECT_FALSE(Dlg().m_wndToolBar.IsWindow());
    EXPECT_EQ(Dlg().m_wndToolBar.GetCount(), 0);
    ExpectNothingSetUp("after the start");
    View().UpdateWindow(); // a frame with nothing to draw

    // The camera still answers the wheel, the menu and the button, with no model to move.
    const float zoom = View().m_zoom;
    WheelOverView();
    EXPECT_NE(View().m_zoom, zoom);
    CMenu* pMenu = Dlg().GetMenu();
    ASSERT_NE(pMenu, nullptr);
    const UINT viewPoint[] = {
        ID_VIEW_POINT_LEFT,      ID_VIEW_POINT_RIGHT,     ID_VIEW_POINT_UP,
        ID_VIEW_POINT_DOWN,      ID_VIEW_POINT_SPIN_LEFT, ID_VIEW_POINT_SPIN_RIGHT,
        ID_VIEW_POINT_SPIN_UP,   ID_VIEW_POINT_SPIN_DOWN, ID_VIEW_POINT_ZOOM_UP,
        ID_VIEW_POINT_ZOOM_DOWN, ID_VIEW_POINT_RESET};
    for (UINT id : viewPoint)
    {
        QAction* item = PlatformTesting::MenuAction(*pMenu, id);
        ASSERT_NE(item, nullptr) << "menu item " << id;
        item->trigger();
        View().UpdateWindow();
    }
    QTest::mouseClick(WidgetOf(Dlg().GetDlgItem(IDC_BUTTON_RESET_VIEW_POINT)), Qt::LeftButton);
    View().UpdateWindow();
    EXPECT_FLOAT_EQ(View().m_zoom, zoom) << "Reset brings the home zoom back";
    ExpectNothingSetUp("after the view-point commands");

    // Nothing was captured, so a resize leaves every control where the template put it.
    const CRect view = PlacementOf(IDC_PICTURE);
    const CRect update = PlacementOf(IDC_BUTTON_UPDATE);
    const CRect exit = PlacementOf(IDCANCEL);
    QWidget* window = WidgetOf(&Dlg());
    CRect client;
    Dlg().GetClientRect(&client);
    const CRect clientBefore = client;
    window->resize(window->width() + 137, window->height() + 61);
    for (int waited = 0; waited < 2000 && client == clientBefore; waited += 5)
    {
        Process(5);
        Dlg().GetClientRect(&client);
    }
    ASSERT_NE(client, clientBefore) << "the window did not take the new size";
    Process(20);
    EXPECT_EQ(PlacementOf(IDC_PICTURE), view);
    EXPECT_EQ(PlacementOf(IDC_BUTTON_UPDATE), update);
    EXPECT_EQ(PlacementOf(IDCANCEL), exit);
    View().UpdateWindow();

    // Update reads the empty edits as zeros and builds from them; Default then brings the
    // default stone.
    QTest::mouseClick(WidgetOf(Dlg().GetDlgItem(IDC_BUTTON_UPDATE)), Qt::LeftButton);
    View().UpdateWindow();
    EXPECT_EQ(Text(IDC_EDIT_TABLE), L"0.000");
    EXPECT_NE(View().m_pModel, nullptr);
    QTest::mouseClick(WidgetOf(Dlg().GetDlgItem(IDC_BUTTON_DEFAULT)), Qt::LeftButton);
    View().UpdateWindow();
    EXPECT_EQ(Text(IDC_EDIT_TABLE), L"2.650");
    EXPECT_EQ(Text(IDC_EDIT_UPPER_GIRDLE_ANGLE), L"39.513");
    EXPECT_NE(View().m_pModel, nullptr);

    // Nothing was reported along the way; Exit asks once and closes.
    EXPECT_TRUE(m_vecAsked.empty());
    QTest::mouseClick(WidgetOf(Dlg().GetDlgItem(IDCANCEL)), Qt::LeftButton);
    Process(0);
    ASSERT_EQ(m_vecAsked.size(), 1u);
    EXPECT_EQ(m_vecAsked[0].text, L"  Close ? ");
    EXPECT_TRUE(PlatformTesting::HasEnded(Dlg()));
    EXPECT_FALSE(WidgetOf(&Dlg())->isVisible());
}
} // namespace
