// Running dialogs modally, binding controls with data exchange, and destroying the window
// before DoModal returns; the message box and the colour dialog, answered and real.

#include "ProbeDialog.h"
#include "tests/support/DialogHost.h"
#include "tests/support/ModalAnswers.h"

#include "platform/CommonDialogs.h"
#include "platform/Static.h"
#include "platform/WinApp.h"
#include "platform/testing/Testing.h"
#include "res/resource.h"

#include <QApplication>
#include <QColorDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{
// A control that records when it is bound and destroyed.
class CProbeStatic : public CStatic
{
public:
    // Counts PreSubclassWindow calls; each binding of the control to its window adds one, so the
    // tests expect exactly 1.
    int m_nPreSubclass = 0;
    int m_nDestroy = 0;
    // Records whether the dialog could still find IDC_PICTURE when this control got WM_DESTROY,
    // which shows the dialog's child list was still whole at that moment.
    bool m_bDialogAliveAtDestroy = false;
    // Set by CBindingDlg's constructor; while it is null, OnDestroy records false.
    CDialog* m_pDialog = nullptr;
    void PreSubclassWindow() override
    {
        ++m_nPreSubclass;
        CStatic::PreSubclassWindow();
    }
    void OnDestroy()
    {
        ++m_nDestroy;
        m_bDialogAliveAtDestroy =
            m_pDialog != nullptr && m_pDialog->GetDlgItem(IDC_PICTURE) != nullptr;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeStatic, CStatic)
ON_WM_DESTROY()
END_MESSAGE_MAP()

class CBindingDlg : public CProbeDlg
{
public:
    CProbeStatic m_picture;
    // Starts at -1 so a test can tell an OnInitDialog that never ran from one that ran before any
    // binding.
    int m_nPreSubclassDuringInit = -1;
    CBindingDlg() { m_picture.m_pDialog = this; }
    void DoDataExchange(CDataExchange* pDX) override
    {
        CProbeDlg::DoDataExchange(pDX);
        // Binds the member to the template's IDC_PICTURE window; later exchanges must not bind it
        // again.
        DDX_Control(pDX, IDC_PICTURE, m_picture);
    }
    BOOL OnInitDialog() override
    {
        // The base OnInitDialog runs before the count is read, so a value of 1 in the test shows
        // the control was bound inside the base's initialisation and not afterwards.
        const BOOL result = CProbeDlg::OnInitDialog();
        m_nPreSubclassDuringInit = m_picture.m_nPreSubclass;
        return result;
    }
};

// Runs fn as soon as the event loop of the next modal box runs.
void WhenModal(std::function<void(QWidget*)> fn)
{
    // A zero delay queues the lambda until an event loop runs, so it fires inside the modal loop
    // that the caller starts next.
    QTimer::singleShot(
        0,
        [fn]
        {
            QWidget* modal = nullptr;
            // Polls up to 200 times at 10 ms each, about two seconds, so the box has time to
            // appear; if none does, modal stays null.
            for (int i = 0; i < 200 && (modal = QApplication::activeModalWidget()) == nullptr; ++i)
                QTest::qWait(10);
            // fn can receive null, so each caller must check it before using the widget.
            fn(modal);
        });
}
} // namespace

TEST(Modal, DataExchangeBindsTheFrameOnceDuringInitialisation)
{
    CBindingDlg dlg;
    // Constructing the dialog alone binds nothing; binding waits for the window.
    EXPECT_EQ(dlg.m_picture.m_nPreSubclass, 0);
    DialogHost host(dlg);
    ASSERT_TRUE(host.Created());
    EXPECT_EQ(dlg.m_nPreSubclassDuringInit, 1);
    // GetDlgItem hands back the bound member itself, so the window's id maps to that object.
    EXPECT_EQ(dlg.GetDlgItem(IDC_PICTURE), &dlg.m_picture);
    EXPECT_EQ(dlg.m_picture.GetDlgCtrlID(), UINT(IDC_PICTURE));
    EXPECT_TRUE(WidgetOf(&dlg)->isAncestorOf(WidgetOf(&dlg.m_picture)));
    EXPECT_EQ(WidgetOf(&dlg.m_picture)->accessibleName(), QStringLiteral("3D view"));
    EXPECT_NE(SurfaceOf(&dlg.m_picture), nullptr);
    // A second exchange leaves the binding alone.
    dlg.UpdateData(FALSE);
    // Still 1 after UpdateData(FALSE), so a repeated exchange does not subclass the control a
    // second time.
    EXPECT_EQ(dlg.m_picture.m_nPreSubclass, 1);
    // Still a tab stop, in its place.
    QWidget* frame = WidgetOf(&dlg.m_picture);
    EXPECT_TRUE(frame->focusPolicy() & Qt::TabFocus);
}

TEST(Modal, DoModalEndsWithTheResultAfterTheWindowIsGone)
{
    // kRunModal lets the dialog run its real modal loop instead of returning a preset answer.
    ModalAnswers answers;
    answers.AnswerDialogs(kRunModal);
    CBindingDlg dlg;
    dlg.m_bEndOnCancel = true;
    bool visibleInLoop = false;
    WhenModal(
        [&](QWidget* modal)
        {
            visibleInLoop = modal == WidgetOf(&dlg) && PlatformTesting::IsInModalLoop(dlg);
            // Falls back to the dialog's own widget when no modal widget was found, so Escape is
            // still sent and DoModal can end instead of hanging.
            QTest::keyClick(modal != nullptr ? modal : WidgetOf(&dlg), Qt::Key_Escape);
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(visibleInLoop);
    EXPECT_EQ(dlg.m_nCancel, 1);
    // Destroyed before DoModal returned: the dialog first, then its controls, while whole.
    EXPECT_EQ(WidgetOf(&dlg), nullptr);
    EXPECT_EQ(dlg.m_picture.m_nDestroy, 1);
    // True means the control was destroyed while the dialog could still resolve it, so the
    // dialog's destruction began before its children's.
    EXPECT_TRUE(dlg.m_picture.m_bDialogAliveAtDestroy);
    EXPECT_EQ(dlg.Count(WM_DESTROY), 1);
    EXPECT_EQ(WidgetOf(&dlg.m_picture), nullptr);
}

TEST(Modal, AnsweredDialogIsShownInitialisedAndThenDestroyed)
{
    ModalAnswers answers;
    CString caption;
    bool shown = false;
    answers.AnswerDialogs(IDOK,
                          [&](CDialog& d)
                          {
                              // The callback runs while the answered dialog is open, so it can see
                              // that the dialog is visible and read its title.
                              shown = d.IsWindowVisible() != FALSE;
                              caption = WidgetOf(&d)->windowTitle().toStdWString();
                          });
    CProbeDlg about(IDD_ABOUTBOX);
    EXPECT_EQ(about.DoModal(), IDOK);
    EXPECT_TRUE(shown);
    EXPECT_EQ(caption, L"About Lapido");
    EXPECT_EQ(about.m_nInitDialog, 1);
    EXPECT_EQ(WidgetOf(&about), nullptr);
    ASSERT_EQ(answers.Count(ModalKind::Dialog), 1);
    EXPECT_EQ(answers.Last(ModalKind::Dialog)->templateId, UINT(IDD_ABOUTBOX));
    // It can run again.
    EXPECT_EQ(about.DoModal(), IDOK);
    // Running again calls OnInitDialog again, so the count goes from 1 to 2.
    EXPECT_EQ(about.m_nInitDialog, 2);
}

TEST(Modal, RealAboutBoxEndsWithItsOkButton)
{
    ModalAnswers answers;
    answers.AnswerDialogs(kRunModal);
    CDialogEx about(IDD_ABOUTBOX);
    WhenModal(
        [&](QWidget*)
        {
            // If the dialog has no IDOK item, nothing is clicked.
            if (CWnd* ok = about.GetDlgItem(IDOK))
                QTest::mouseClick(WidgetOf(ok), Qt::LeftButton);
        });
    EXPECT_EQ(about.DoModal(), IDOK);
}

TEST(Modal, MessageBoxThroughTheSeam)
{
    ModalAnswers answers;
    answers.AnswerMessageBoxes(IDOK);
    EXPECT_EQ(AfxMessageBox(L"  Close ? ", MB_OKCANCEL | MB_ICONQUESTION | MB_TASKMODAL), IDOK);
    const ModalRequest* request = answers.Last(ModalKind::MessageBox);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->text, L"  Close ? ");
    // 0x2021 is MB_OKCANCEL (0x1) | MB_ICONQUESTION (0x20) | MB_TASKMODAL (0x2000), so the flags
    // reach the answer unchanged.
    EXPECT_EQ(request->type, 0x2021u);
    EXPECT_EQ(request->caption, CString(AfxGetAppName()));
    EXPECT_EQ(request->caption, L"test_platform");
    // A new answer replaces the old one for later boxes.
    answers.AnswerMessageBoxes(IDCANCEL);
    EXPECT_EQ(AfxMessageBox(L"again", MB_OKCANCEL), IDCANCEL);
}

TEST(Modal, RealMessageBoxShowsTextCaptionIconAndButtons)
{
    struct Case
    {
        UINT type;
        bool pressEscape;
        int expected;
    } cases[] = {
        {MB_OKCANCEL | MB_ICONQUESTION | MB_TASKMODAL, false, IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION | MB_TASKMODAL, true, IDCANCEL},
        {MB_ICONERROR, true, IDOK},
    };
    // The third case has only an OK button, so pressing Escape still gives IDOK.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        QString text;
        QString caption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
        WhenModal(
            [&](QWidget* modal)
            {
                // If the modal widget is not a QMessageBox, the fields keep their defaults and the
                // checks below fail.
                auto* box = qobject_cast<QMessageBox*>(modal);
                if (box == nullptr)
                    return;
                text = box->text();
                caption = box->windowTitle();
                icon = box->icon();
                buttons = static_cast<int>(box->buttons().size());
                if (c.pressEscape)
                    QTest::keyClick(box, Qt::Key_Escape);
                else
                    box->button(QMessageBox::Ok)->click();
            });
        EXPECT_EQ(AfxMessageBox(L"  Close ? ", c.type), c.expected);
        EXPECT_EQ(text, QStringLiteral("  Close ? "));
        EXPECT_EQ(caption, QStringLiteral("test_platform"));
        // MB_ICONERROR maps to Critical; the other cases use MB_ICONQUESTION, which maps to
        // Question.
        EXPECT_EQ(icon, (c.type & MB_ICONERROR) ? QMessageBox::Critical : QMessageBox::Question);
        // MB_OKCANCEL gives two buttons; without it there is only OK.
        EXPECT_EQ(buttons, (c.type & MB_OKCANCEL) ? 2 : 1);
    }
}

TEST(Modal, ColourDialogThroughTheSeam)
{
    ModalAnswers answers;
    answers.AnswerColorDialogs(IDOK, RGB(12, 34, 56));
    CColorDialog chosen(RGB(191, 191, 191), 0, nullptr);
    EXPECT_EQ(chosen.DoModal(), IDOK);
    EXPECT_EQ(chosen.GetColor(), RGB(12, 34, 56));
    // The request keeps the colour the dialog started with, not the answered colour.
    EXPECT_EQ(answers.Last(ModalKind::ColorDialog)->initialColor, RGB(191, 191, 191));

    answers.AnswerColorDialogs(IDCANCEL, RGB(1, 2, 3));
    CColorDialog cancelled(RGB(127, 191, 255));
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // On cancel GetColor keeps the initial colour, even though the answer carried RGB(1, 2, 3).
    EXPECT_EQ(cancelled.GetColor(), RGB(127, 191, 255));
}

TEST(Modal, RealColourDialogStartsOnTheInitialColour)
{
    for (bool accept : {true, false})
    {
        QColor initial;
        WhenModal(
            [&](QWidget* modal)
            {
                auto* dialog = qobject_cast<QColorDialog*>(modal);
                if (dialog == nullptr)
                    return;
                // The colour is read before it is changed, so this checks the colour the dialog
                // opened with.
                initial = dialog->currentColor();
                dialog->setCurrentColor(QColor(12, 34, 56));
                if (accept)
                    dialog->accept();
                else
                    dialog->reject();
            });
        // The timer was queued first but only runs once DoModal's loop starts.
        CColorDialog dialog(RGB(127, 191, 255));
        EXPECT_EQ(dialog.DoModal(), accept ? IDOK : IDCANCEL);
        EXPECT_EQ(initial, QColor(127, 191, 255));
        // Accepting returns the colour set in the dialog; rejecting keeps the initial one.
        EXPECT_EQ(dialog.GetColor(), accept ? RGB(12, 34, 56) : RGB(127, 191, 255));
    }
}
