/*
 * Drives the real main dialog for UI tests. SetUp clears any modal answerer, creates the dialog
 * modeless and waits until it is on screen, and TearDown clears the answerer again before
 * destroying the dialog. The helpers send commands and spin notifications through the dialog's own
 * message handling, and read text, menu marks and check boxes back through the widgets behind
 * them. They also resize and scroll the view as the window system would. AnswerModals records
 * every modal request in m_vecAsked, and GeneratorFailure and ModalDeadline change behaviour only
 * while they live.
 */
#include "DialogFixture.h"

#include "geometry/BrilliantCut.h"
#include "platform/testing/Testing.h"
#include "tests/support/DialogHost.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

void DialogTest::SetUp()
{
    // Cleared first, so that no answerer left over from another test answers this dialog's boxes.
    AfxSetModalAnswerer({});
    m_pDlg = std::make_unique<TestDialog>();
    ASSERT_TRUE(PlatformTesting::CreateModeless(*m_pDlg));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(m_pDlg.get())));
    // Runs the loop for 20 ms, so that queued events reach the new dialog before the test begins.
    Process(20);
}

void DialogTest::TearDown()
{
    // Cleared before the dialog goes: the answerer from AnswerModals captures this fixture and
    // writes to m_vecAsked, so a box opened during teardown must not reach it.
    AfxSetModalAnswerer({});
    m_pDlg.reset();
    Process(0);
}

void DialogTest::Command(UINT nID)
{
    m_pDlg->SendMessage(WM_COMMAND, nID);
}

LRESULT DialogTest::Spin(UINT nSpinID, int iDelta)
{
    // Returned unchanged when SendSpinDelta does not write the slot; the failed expectation names
    // the up-down control.
    LRESULT result = 99;
    EXPECT_TRUE(SendSpinDelta(*m_pDlg, nSpinID, iDelta, &result))
        << "no handler for up-down " << nSpinID;
    return result;
}

void DialogTest::Process(int ms)
{
    QApplication::processEvents();
    if (ms > 0)
        QTest::qWait(ms);
}

CString DialogTest::Text(int nID) const
{
    CString text;
    m_pDlg->GetDlgItemText(nID, text);
    return text;
}

void DialogTest::SetText(int nID, const wchar_t* text)
{
    m_pDlg->SetDlgItemText(nID, text);
}

bool DialogTest::Marked(UINT nCommandID) const
{
    CMenu* pMenu = m_pDlg->GetMenu();
    QAction* action = pMenu != nullptr ? PlatformTesting::MenuAction(*pMenu, nCommandID) : nullptr;
    return action != nullptr && action->isChecked();
}

bool DialogTest::Ticked(int nBoxID) const
{
    CWnd* box = m_pDlg->GetDlgItem(nBoxID);
    auto* check = box != nullptr ? qobject_cast<QCheckBox*>(WidgetOf(box)) : nullptr;
    return check != nullptr && check->isChecked();
}

void DialogTest::AnswerModals(int answer, COLORREF color)
{
    // The colour is set before the request is recorded, so the recorded colour dialog carries
    // `color`; it is set whatever `answer` is.
    AfxSetModalAnswerer(
        [this, answer, color](ModalRequest& request)
        {
            if (request.kind == ModalKind::ColorDialog)
                request.chosenColor = color;
            m_vecAsked.push_back(request);
            return answer;
        });
}

CRect DialogTest::ViewRect() const
{
    CRect rect;
    // The frame's rectangle on screen, moved into the dialog's client coordinates.
    m_pDlg->m_glPicture.GetWindowRect(&rect);
    m_pDlg->ScreenToClient(&rect);
    return rect;
}

void DialogTest::WheelOverView()
{
    QWindow* native = SurfaceOf(&View());
    ASSERT_NE(native, nullptr);
    const QPointF local(native->width() / 2.0, native->height() / 2.0);
    // angleDelta (0, 120) is one notch up with no pixel delta, at the centre in local coordinates
    // and at the same point on screen.
    QWheelEvent turn(local, native->mapToGlobal(local), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(native, &turn);
}

void DialogTest::ResizeViewTo(int width, int height)
{
    QWidget* window = WidgetOf(m_pDlg.get());
    CRect client;
    View().GetClientRect(&client);
    const double ratio = View().GetDevicePixelRatio();
    // The gap is in device pixels, but the window is sized in window-system pixels: a 300-pixel
    // client area at ratio 2 made 400 wide gives dx = 50.
    const int dx = static_cast<int>((width - client.Width()) / ratio);
    const int dy = static_cast<int>((height - client.Height()) / ratio);
    window->resize(window->width() + dx, window->height() + dy);
    QElapsedTimer timer;
    timer.start();
    // Polls for up to two seconds until the client area has the size; it returns quietly if it
    // never does, so callers check the size themselves.
    while (timer.elapsed() < 2000)
    {
        Process(5);
        View().GetClientRect(&client);
        if (client.Width() == width && client.Height() == height)
            break;
    }
}

namespace
{
bool RefuseBuffers(int)
{
    return false;
}
} // namespace

GeneratorFailure::GeneratorFailure()
{
    // While this object lives every buffer request is refused; the destructor's nullptr removes
    // the gate.
    SetCutBufferGate(&RefuseBuffers);
}
GeneratorFailure::~GeneratorFailure()
{
    SetCutBufferGate(nullptr);
}

ModalDeadline::ModalDeadline(CDialog& dlg, int ms)
{
    // Fires once. dlg is captured by reference, so it must outlive this object; the timer is a
    // member, so its connection ends with this object.
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout,
                     [this, &dlg]
                     {
                         m_bExpired = true;
                         // The boxes first, then the dialog: each loop returns to the one
                         // that opened it.
                         for (QWidget* window : QApplication::topLevelWidgets())
                             if (auto* box = qobject_cast<QDialog*>(window);
                                 box != nullptr && box != WidgetOf(&dlg) && box->isVisible())
                                 box->done(QDialog::Rejected);
                         dlg.EndDialog(kExpiredResult);
                     });
    m_timer.start(ms);
}
