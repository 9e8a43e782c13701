// Dialogs built from their templates: every item becomes a control of its kind, with its
// text, styles and the pixel rectangle its dialog units give, in template tab order.

#include "ProbeDialog.h"
#include "tests/support/DialogHost.h"

#include "platform/Menu.h"
#include "platform/Resource.h"
#include "platform/Styles.h"
#include "platform/testing/Testing.h"
#include "res/Version.h"
#include "res/resource.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace
{
// Template rectangles are relative to the dialog's client area, so the control's screen rectangle
// is converted into those coordinates before it is compared with what MapDialogRect gives.
CRect ClientRectOf(const CDialog& dlg, const CWnd& control)
{
    CRect rect;
    control.GetWindowRect(&rect);
    dlg.ScreenToClient(&rect);
    return rect;
}

// Returns whether the widget has the Qt class expected for a template kind. Both push button kinds
// map to QPushButton. A plain label and an icon are both QLabel and are told apart only by whether
// a pixmap is set. An up-down control is recognised by its child tool buttons named "up" and
// "down". A kind not handled by the switch gives false.
bool HasKind(QWidget* w, ControlKind kind)
{
    switch (kind)
    {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
        return qobject_cast<QPushButton*>(w) != nullptr;
    case ControlKind::CheckBox:
        return qobject_cast<QCheckBox*>(w) != nullptr;
    case ControlKind::Edit:
        return qobject_cast<QLineEdit*>(w) != nullptr;
    case ControlKind::Label:
    {
        auto* label = qobject_cast<QLabel*>(w);
        return label != nullptr && label->pixmap().isNull();
    }
    case ControlKind::Frame:
        // QLabel derives from QFrame, so labels are excluded here or every label would also pass
        // as a frame.
        return qobject_cast<QFrame*>(w) != nullptr && qobject_cast<QLabel*>(w) == nullptr;
    case ControlKind::UpDown:
        return w->findChild<QToolButton*>(QStringLiteral("up")) != nullptr &&
               w->findChild<QToolButton*>(QStringLiteral("down")) != nullptr;
    case ControlKind::Icon:
    {
        auto* label = qobject_cast<QLabel*>(w);
        return label != nullptr && !label->pixmap().isNull();
    }
    }
    return false;
}

// What a control shows: an edit's text, a button's or a label's caption.
CString TextOf(QWidget* w)
{
    // Line edits are tried first, then any QAbstractButton, which covers push buttons and check
    // boxes, then labels. Any other widget gives an empty string.
    QString text;
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        text = edit->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        text = button->text();
    else if (auto* label = qobject_cast<QLabel*>(w))
        text = label->text();
    return text.toStdWString();
}

// Both Qt::TabFocus and Qt::StrongFocus contain the TabFocus bit, so either one counts as a tab
// stop.
bool IsTabStop(QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) != 0;
}

// Every item of the template against the control the dialog made of it.
void ExpectControlsMatchTemplate(CDialog& dlg, const DialogTemplate& tmpl)
{
    // The base units come from the dialog's own font. Every item's dialog-unit rectangle below is
    // converted with them.
    const DialogBaseUnits& units = PlatformTesting::BaseUnitsOf(dlg);
    for (std::size_t i = 0; i < tmpl.itemCount; ++i)
    {
        const DialogItemTemplate& item = tmpl.items[i];
        if (item.id == static_cast<UINT>(IDC_STATIC))
            continue; // no id to find it by; the About box test looks at those
        SCOPED_TRACE(testing::Message() << "control " << item.id);
        // An ASSERT failing inside this void helper returns from the whole helper, so the items
        // after a missing control go unchecked.
        CWnd* control = dlg.GetDlgItem(static_cast<int>(item.id));
        ASSERT_NE(control, nullptr);
        QWidget* w = WidgetOf(control);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(control->GetDlgCtrlID(), item.id);
        EXPECT_TRUE(HasKind(w, item.kind));

        // Up-down controls and frames carry no caption to compare.
        if (item.kind != ControlKind::UpDown && item.kind != ControlKind::Frame)
        {
            EXPECT_EQ(TextOf(w), CString(item.text));
        }

        // The expected rectangle is the item's position and size in dialog units mapped to pixels.
        // For example, with base units 6 and 13, an item at (7, 24) of size 198 by 172 becomes
        // (11, 39)-(308, 319).
        const CRect expected =
            MapDialogRect(units, CRect(item.x, item.y, item.x + item.cx, item.y + item.cy));
        const CRect actual = ClientRectOf(dlg, *control);
        if (item.kind == ControlKind::Label || item.kind == ControlKind::CheckBox)
        {
            // Where the template puts it, widened if its text needs it, never cut off.
            EXPECT_EQ(CPoint(actual.left, actual.top), CPoint(expected.left, expected.top));
            EXPECT_EQ(actual.Height(), expected.Height());
            EXPECT_GE(actual.Width(), expected.Width());
            // Each line of a multi-line caption is measured in the widget's own font, so no line
            // may be wider than the control.
            const QFontMetrics metrics(w->font());
            for (const QString& line : QString::fromStdWString(item.text).split('\n'))
                EXPECT_LE(metrics.horizontalAdvance(line), actual.Width()) << line.toStdString();
        }
        else
        {
            EXPECT_EQ(actual, expected);
        }

        // isVisibleTo is relative to the dialog's widget, so the check holds even while the dialog
        // itself is not shown.
        EXPECT_EQ(w->isVisibleTo(WidgetOf(&dlg)), (item.style & WS_VISIBLE) != 0);
        EXPECT_EQ(w->isEnabled(), (item.style & WS_DISABLED) == 0);
        EXPECT_EQ(IsTabStop(w), (item.style & WS_TABSTOP) != 0);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
        {
            // ES_READONLY must give a read-only edit, and WS_BORDER alone decides whether the edit
            // draws a frame.
            EXPECT_EQ(edit->isReadOnly(), (item.style & ES_READONLY) != 0);
            EXPECT_EQ(edit->hasFrame(), (item.style & WS_BORDER) != 0);
        }
        // Only enabled check boxes are clicked. The click lands two pixels inside the right end,
        // half-way down. The state is restored afterwards, so the dialog is left as the template
        // set it.
        if (auto* check = qobject_cast<QCheckBox*>(w); check != nullptr && check->isEnabled())
        {
            // The whole rectangle takes a click, beyond the end of the caption too.
            const bool wasChecked = check->isChecked();
            QTest::mouseClick(check, Qt::LeftButton, {},
                              QPoint(check->width() - 2, check->height() / 2));
            EXPECT_NE(check->isChecked(), wasChecked) << "a click at the rectangle's right end";
            check->setChecked(wasChecked);
        }
        if (auto* push = qobject_cast<QPushButton*>(w))
        {
            // Qt's own default-button handling would press it on Enter.
            EXPECT_FALSE(push->autoDefault());
            EXPECT_FALSE(push->isDefault());
        }
    }
}

// Collects the widgets of the template's items, skipping ids that find no control. It then walks
// Qt's focus chain from the widget after the dialog's until it returns to the dialog, recording
// the ids of the tab stops Tab would visit. The order is Qt's, starting wherever its chain starts.
std::vector<UINT> TabChain(CDialog& dlg)
{
    std::set<QWidget*> controls;
    const DialogTemplate& tmpl = *PlatformTesting::TemplateOf(dlg);
    for (std::size_t i = 0; i < tmpl.itemCount; ++i)
        if (CWnd* c = dlg.GetDlgItem(static_cast<int>(tmpl.items[i].id)))
            controls.insert(WidgetOf(c));
    std::vector<UINT> chain;
    QWidget* start = nullptr;
    for (QWidget* w = WidgetOf(&dlg)->nextInFocusChain(); w != WidgetOf(&dlg);
         w = w->nextInFocusChain())
    {
        // What Tab visits: tab stops that can take the focus.
        if (controls.count(w) == 0 || !IsTabStop(w) || !w->isVisible() || !w->isEnabled())
            continue;
        // If the chain loops back to the first recorded control without passing the dialog again,
        // the walk stops there, so each control appears once.
        if (w == start)
            break;
        if (start == nullptr)
            start = w;
        chain.push_back(PlatformTesting::FromWidget(w)->GetDlgCtrlID());
    }
    return chain;
}
} // namespace

TEST(DialogTemplate, MainDialogControlsAreThoseOfTheTemplate)
{
    CProbeDlg dlg;
    DialogHost host(dlg);
    ASSERT_TRUE(host.Created());
    const DialogTemplate* tmpl = AfxFindDialogTemplate(IDD_LAPIDO_DIALOG);
    ASSERT_NE(tmpl, nullptr);
    ExpectControlsMatchTemplate(dlg, *tmpl);

    // Tab order is template order, over the tab stops only.
    std::vector<UINT> expected;
    // The expected order uses the same filter TabChain applies: tab stop, visible and not
    // disabled.
    for (std::size_t i = 0; i < tmpl->itemCount; ++i)
        if ((tmpl->items[i].style & WS_TABSTOP) && (tmpl->items[i].style & WS_VISIBLE) &&
            !(tmpl->items[i].style & WS_DISABLED))
            expected.push_back(tmpl->items[i].id);
    const std::vector<UINT> chain = TabChain(dlg);
    // The chain starts wherever Qt began it; rotate it to the template's first tab stop.
    ASSERT_FALSE(chain.empty());
    std::vector<UINT> rotated;
    // The chain is rotated so that it starts at the template's first tab stop. For example, chain
    // [C, A, B] with the expected list starting at A becomes [A, B, C].
    auto first = std::find(chain.begin(), chain.end(), expected.front());
    ASSERT_NE(first, chain.end());
    rotated.insert(rotated.end(), first, chain.end());
    rotated.insert(rotated.end(), chain.begin(), first);
    EXPECT_EQ(rotated, expected);
}

TEST(DialogTemplate, FirstTabStopHasTheFocusAfterInitialisation)
{
    CProbeDlg dlg;
    DialogHost host(dlg);
    ASSERT_TRUE(host.Created());
    EXPECT_EQ(dlg.m_nInitDialog, 1);
    EXPECT_EQ(host.Control(IDC_BUTTON_UPDATE)->hasFocus(), true);
}

TEST(DialogTemplate, WindowIsClientAreaBelowTheMenuBar)
{
    CProbeDlg dlg;
    DialogHost host(dlg);
    ASSERT_TRUE(host.Created());
    QWidget* window = WidgetOf(&dlg);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Facetta"));

    // The main template's client area is 401 by 246 dialog units. With base units 6 and 13 that is
    // 602 by 400 pixels.
    const CRect client = MapDialogRect(PlatformTesting::BaseUnitsOf(dlg), CRect(0, 0, 401, 246));
    CRect rect;
    dlg.GetClientRect(&rect);
    EXPECT_EQ(rect, CRect(0, 0, client.Width(), client.Height()));

    auto* bar = window->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    // A non-native bar is a child inside the window, so its height adds to the window's and the
    // client area starts below it.
    EXPECT_FALSE(bar->isNativeMenuBar());
    EXPECT_GT(bar->height(), 0);
    // Client point (0, 0) lies just below the menu bar.
    const QPoint below = bar->mapToGlobal(QPoint(0, bar->height()));
    // A one-pixel rectangle at the bar's bottom-left corner, mapped to client coordinates, must
    // land on client point (0, 0).
    CRect origin(below.x(), below.y(), below.x() + 1, below.y() + 1);
    dlg.ScreenToClient(&origin);
    EXPECT_EQ(origin, CRect(0, 0, 1, 1));
    EXPECT_EQ(window->height(), client.Height() + bar->height());
    EXPECT_EQ(window->width(), client.Width());

    // A resizable frame, a minimum from the sizing rule, no maximum.
    EXPECT_EQ(window->minimumSize(), QSize(480, 400));
    EXPECT_GT(window->maximumSize().width(), 4000);
}

// A dialog that makes its window a given size as it initialises, before it is shown.
class CSizedProbeDlg : public CProbeDlg
{
public:
    // An invalid QSize, the default, leaves the window the size the template gives.
    explicit CSizedProbeDlg(QSize size) : m_size(size) {}
    BOOL OnInitDialog() override
    {
        const BOOL result = CProbeDlg::OnInitDialog();
        if (m_size.isValid())
            MoveWindow(0, 0, m_size.width(), m_size.height());
        return result;
    }

private:
    QSize m_size;
};

// A window opens centred on the screen's free area; one larger than that opens with its top-left
// corner, and so its title bar, on it, never beyond the screen's left or top edge.
TEST(DialogTemplate, WindowOpensCentredAndWithItsTopLeftOnTheScreen)
{
    const QRect freeArea = QGuiApplication::primaryScreen()->availableGeometry();
    // The sizes are the template's own, one and a half times the free area, and twice the free
    // width at 500 pixels high. The last one is placed by the left-edge rule across and the
    // centring rule down.
    for (const QSize& size : {QSize(), freeArea.size() * 3 / 2, QSize(freeArea.width() * 2, 500)})
    {
        CSizedProbeDlg dlg(size);
        DialogHost host(dlg);
        ASSERT_TRUE(host.Created());
        const QRect frame = WidgetOf(&dlg)->frameGeometry();
        SCOPED_TRACE(testing::Message() << frame.width() << "x" << frame.height());
        // Each axis is judged alone: a frame that fits must be centred within one pixel, and one
        // that is larger must start at the free area's edge.
        if (frame.width() <= freeArea.width())
            EXPECT_LE(std::abs(frame.center().x() - freeArea.center().x()), 1);
        else
            EXPECT_EQ(frame.left(), freeArea.left());
        if (frame.height() <= freeArea.height())
            EXPECT_LE(std::abs(frame.center().y() - freeArea.center().y()), 1);
        else
            EXPECT_EQ(frame.top(), freeArea.top());
    }
}

TEST(DialogTemplate, AboutBoxHasIconTextAndDefaultOk)
{
    CProbeDlg dlg(IDD_ABOUTBOX);
    DialogHost host(dlg);
    ASSERT_TRUE(host.Created());
    QWidget* window = WidgetOf(&dlg);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("About Lapido"));
    EXPECT_EQ(window->findChild<QMenuBar*>(), nullptr);
    // A modal frame: not resizable.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    // The About template's client area is 240 by 68 dialog units. Only the size is compared here,
    // not the position.
    const CRect client = MapDialogRect(PlatformTesting::BaseUnitsOf(dlg), CRect(0, 0, 240, 68));
    CRect rect;
    dlg.GetClientRect(&rect);
    EXPECT_EQ(rect.Size(), client.Size());

    ExpectControlsMatchTemplate(dlg, *AfxFindDialogTemplate(IDD_ABOUTBOX));
    EXPECT_EQ(PlatformTesting::DefaultButtonOf(dlg), UINT(IDOK));

    bool foundText = false;
    bool foundIcon = false;
    for (QLabel* label : window->findChildren<QLabel*>())
    {
        // The caption is found by its full text, with LAPIDO_VERSION joined to the literal at
        // compile time.
        if (label->text() == QStringLiteral("Facetta, Version " LAPIDO_VERSION))
        {
            foundText = true;
            const CRect at =
                MapDialogRect(PlatformTesting::BaseUnitsOf(dlg), CRect(42, 14, 222, 22));
            EXPECT_EQ(label->pos(), QPoint(at.left, at.top));
            // Like any label, it sits where the template puts it and may be wider, never narrower.
            EXPECT_GE(label->width(), at.Width());
        }
        if (!label->pixmap().isNull())
        {
            foundIcon = true;
            const CRect at =
                MapDialogRect(PlatformTesting::BaseUnitsOf(dlg), CRect(14, 14, 34, 34));
            EXPECT_EQ(label->pos(), QPoint(at.left, at.top));
            // The icon takes the system icon size from GetSystemMetrics, not the 20 by 20 dialog
            // units its template rectangle maps to.
            EXPECT_EQ(label->size(),
                      QSize(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)));
        }
    }
    EXPECT_TRUE(foundText);
    EXPECT_TRUE(foundIcon);
}

TEST(DialogTemplate, MissingTemplateCreatesNothing)
{
    // Id 4711 names no dialog template. Creation fails, leaves no widget, and DoModal reports -1.
    CProbeDlg dlg(4711);
    EXPECT_FALSE(PlatformTesting::CreateModeless(dlg));
    EXPECT_EQ(WidgetOf(&dlg), nullptr);
    EXPECT_EQ(dlg.DoModal(), -1);
}

TEST(DialogUnits, BaseUnitsComeFromTheFont)
{
    const DialogTemplate* tmpl = AfxFindDialogTemplate(IDD_LAPIDO_DIALOG);
    const QFont font = DialogFont(*tmpl);
    EXPECT_EQ(font.pointSize(), 8);
    const DialogBaseUnits units = GetDialogBaseUnits(font);
    const QFontMetrics metrics(font);
    // This is the mean advance of the 26 upper- and 26 lower-case letters. The tolerance of half a
    // pixel allows for rounding either way, and the extra 1e-9 covers a mean that lies exactly on
    // a half.
    const double mean = metrics.horizontalAdvance(QStringLiteral(
                            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                        52.0;
    EXPECT_NEAR(units.cx, mean, 0.5 + 1e-9);
    EXPECT_EQ(units.cy, metrics.height());
}

TEST(DialogUnits, MapDialogRectRoundsPositionAndSizeEach)
{
    // With base units 6 and 13, x is scaled by 6/4 and y by 13/8. Position and size are each
    // rounded half up on their own, and the right and bottom edges are position plus size. In the
    // fourth case, left 10.5 rounds to 11 and height 279.5 rounds to 280, giving bottom 39 + 280 =
    // 319.
    const DialogBaseUnits units{6, 13};
    struct Case
    {
        CRect du;
        CRect px;
    } cases[] = {
        {CRect(0, 0, 4, 8), CRect(0, 0, 6, 13)},
        {CRect(1, 1, 2, 2), CRect(2, 2, 4, 4)},   // 1.5 -> 2, 1.625 -> 2
        {CRect(3, 3, 6, 6), CRect(5, 5, 10, 10)}, // 4.5 -> 5, 4.875 -> 5
        {CRect(7, 24, 205, 196), CRect(11, 39, 308, 319)},
        {CRect(0, 0, 401, 246), CRect(0, 0, 602, 400)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapDialogRect(units, c.du), c.px)
            << c.du.left << "," << c.du.top << "," << c.du.right << "," << c.du.bottom;
}

TEST(DialogTemplate, ControlsCarryTheirRowsNames)
{
    CProbeDlg dlg;
    DialogHost host(dlg, false);
    ASSERT_TRUE(host.Created());
    struct Case
    {
        int id;
        const char* name;
    } cases[] = {
        {IDC_EDIT_TABLE, "Table Semi-Diameter"},
        {IDC_EDIT_DIAMETER, "Diamond Semi-Diamter"},
        {IDC_EDIT_UPPER_GIRDLE_POINT,
         "Upper girdle facet point (Adjoin Point of Star and Upper girdle)"},
        {IDC_EDIT_UPPER_GIRDLE_ANGLE, "Upper girdle facet angle in degree"},
        {IDC_EDIT_GIRDLE_THICKNESS, "Girdle thickness"},
        {IDC_PICTURE, "3D view"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host.Control(c.id)->accessibleName(), QString::fromUtf8(c.name)) << c.id;

    // Each arrow of the up-down control carries its row's name followed by " up" or " down".
    QWidget* spin = host.Control(IDC_SPIN_CROWN_ANGLE);
    EXPECT_EQ(spin->findChild<QToolButton*>(QStringLiteral("up"))->accessibleName(),
              QStringLiteral("Crown Angle in degree up"));
    EXPECT_EQ(spin->findChild<QToolButton*>(QStringLiteral("down"))->accessibleName(),
              QStringLiteral("Crown Angle in degree down"));
}
