// The dialog window: creation from the template, the modal loop, ending and destruction,
// and the default processing of its messages.
#include "platform/Dialog.h"

#include "platform/DialogWidget.h"
#include "platform/Image.h"
#include "platform/Internal.h"
#include "platform/Menu.h"
#include "platform/Resource.h"
#include "platform/Styles.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>
#include <utility>

// OK and Cancel reach OnOK and OnCancel unless a derived class's map has its own entry for them.
BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd*) : m_nIDTemplate(nIDTemplate) {}

CDialog::~CDialog()
{
    // Harmless after DoModal has destroyed the window: DestroyWindow then returns FALSE at once.
    DestroyWindow();
}

BOOL CDialog::CreateFromTemplate()
{
    // A dialog whose window exists can't be created again until DestroyWindow clears it.
    if (m_pDialogWidget != nullptr)
        return FALSE;
    m_pTemplate = AfxFindDialogTemplate(m_nIDTemplate);
    if (m_pTemplate == nullptr)
        return FALSE;
    const DialogTemplate& tmpl = *m_pTemplate;

    QWidget* owner = QApplication::activeModalWidget();

    Qt::WindowFlags flags = (tmpl.exStyle & WS_EX_APPWINDOW) ? Qt::Window : Qt::Dialog;
    // CustomizeWindowHint turns off Qt's default decorations, so only the title, buttons and menu
    // the style bits ask for appear.
    flags |= Qt::CustomizeWindowHint;
    if (tmpl.style & WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    if (tmpl.style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (tmpl.style & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    if (tmpl.style & WS_MAXIMIZEBOX)
        flags |= Qt::WindowMaximizeButtonHint;

    auto* widget = new DialogWidget(this, owner, flags);
    m_pDialogWidget = widget;
    widget->setWindowTitle(QString::fromStdWString(tmpl.caption != nullptr ? tmpl.caption : L""));
    const QFont font = DialogFont(tmpl);
    widget->setFont(font);
    // The base units from the template font turn dialog units into pixels, as for the client size
    // below.
    m_baseUnits = GetDialogBaseUnits(font);
    Attach(widget);

    if (tmpl.menuId != 0)
    {
        m_pMenu = std::make_unique<CMenu>();
        // A menu that fails to load is dropped without failing creation; the dialog just has no
        // menu bar.
        if (m_pMenu->LoadMenu(tmpl.menuId))
            m_pMenu->BuildMenuBar(widget->AddMenuBar(), this);
        else
            m_pMenu.reset();
    }
    widget->SetClientSize(MapDialogRect(m_baseUnits, CRect(0, 0, tmpl.cx, tmpl.cy)).Size(),
                          (tmpl.style & WS_THICKFRAME) != 0);

    CreateControls();
    ApplyTabOrder();
    return TRUE;
}

bool CDialog::InitAndShow(bool bModal)
{
    m_bEnded = false;
    m_nResult = 0;
    // An OnInitDialog that returns FALSE has placed the focus itself, so the first tab stop isn't
    // focused.
    if (OnInitDialog())
        FocusFirstTabStop();
    // OnInitDialog may have ended or destroyed the dialog; it is then never shown and DoModal
    // returns the recorded result.
    if (m_pDialogWidget == nullptr || m_bEnded)
        return false;
    if (bModal)
        m_pDialogWidget->setWindowModality(Qt::ApplicationModal);
    m_pDialogWidget->ShowCentred();
    return true;
}

INT_PTR CDialog::DoModal()
{
    if (!CreateFromTemplate())
        return -1;
    m_bModal = true;
    if (InitAndShow(true))
    {
        ModalRequest request;
        request.kind = ModalKind::Dialog;
        request.caption = m_pTemplate->caption != nullptr ? m_pTemplate->caption : L"";
        request.templateId = m_nIDTemplate;
        request.pDialog = this;
        const int answer = AfxAnswerModal(request);
        if (answer != kRunModal)
        {
            // The answerer gives the result without a loop; it is recorded only if the dialog
            // didn't end itself while being answered.
            if (!m_bEnded)
                EndDialog(answer);
        }
        else if (!m_bEnded && m_pDialogWidget != nullptr)
        {
            m_bInModalLoop = true;
            m_pDialogWidget->exec();
            m_bInModalLoop = false;
        }
    }
    m_bModal = false;
    // Every DoModal ends by destroying the window, so each call builds it afresh from the
    // template; -1 comes back when creation fails.
    DestroyWindow();
    return m_nResult;
}

void CDialog::EndDialog(int nResult)
{
    m_nResult = nResult;
    m_bEnded = true;
    if (m_pDialogWidget == nullptr)
        return;
    // A modal dialog ended before its loop starts only records the result, which DoModal checks
    // before exec; a modeless one is hidden.
    if (m_bInModalLoop)
        m_pDialogWidget->done(nResult);
    else if (!m_bModal)
        m_pDialogWidget->hide();
}

BOOL CDialog::DestroyWindow()
{
    if (m_pDialogWidget == nullptr)
        return FALSE;
    if (QWidget* capture = WidgetOf(GetCapture());
        capture != nullptr && capture->window() == m_pDialogWidget)
        ReleaseCapture();
    Message destroy(WM_DESTROY);
    Dispatch(destroy);
    // Then every control, parents before their children, while all of them still exist.
    QList<QPointer<QWidget>> children;
    // QPointer turns to null any child deleted while an earlier one is being destroyed.
    for (QWidget* child : m_pDialogWidget->Client()->findChildren<QWidget*>())
        children.append(child);
    for (const QPointer<QWidget>& child : children)
    {
        if (CWnd* control = CWnd::FromWidget(child))
            control->DestroyAsChild();
    }
    DialogWidget* widget = std::exchange(m_pDialogWidget, nullptr);
    widget->ForgetWnd();
    Detach();
    delete widget; // every control's object forgets its widget as it goes
    m_controls.clear();
    m_pMenu.reset();
    m_hIconBig = nullptr;
    m_hIconSmall = nullptr;
    return TRUE;
}

BOOL CDialog::OnInitDialog()
{
    // The default loads the members into the controls through DoDataExchange and, by returning
    // TRUE, leaves focus to the first tab stop.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

BOOL CDialog::UpdateData(BOOL /*bSaveAndValidate*/)
{
    // The argument is ignored and the answer is always TRUE, so this version never stops OnOK.
    CDataExchange exchange{this};
    DoDataExchange(&exchange);
    return TRUE;
}

CWnd* CDialog::GetDlgItem(int nID) const
{
    // The first control registered with the id wins; an unknown id gives null.
    for (const Control& control : m_controls)
        if (control.nID == static_cast<UINT>(nID))
            return FromWidget(control.pWidget);
    return nullptr;
}

void CDialog::RegisterChild(UINT nID, QWidget* pWidget)
{
    m_controls.push_back(Control{nID, pWidget, nullptr});
    // Each entry removes itself when its widget is destroyed, so no lookup returns a deleted
    // widget.
    QObject::connect(pWidget, &QObject::destroyed, m_pDialogWidget,
                     [this, pWidget]
                     {
                         m_controls.erase(std::remove_if(m_controls.begin(), m_controls.end(),
                                                         [pWidget](const Control& control)
                                                         { return control.pWidget == pWidget; }),
                                          m_controls.end());
                     });
}

HICON CDialog::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    // Shown is the big icon when set, else the small one; clearing the big icon falls back to the
    // small.
    const HICON previous = std::exchange(bBigIcon ? m_hIconBig : m_hIconSmall, hIcon);
    if (m_pDialogWidget != nullptr)
        m_pDialogWidget->setWindowIcon(IconOf(m_hIconBig != nullptr ? m_hIconBig : m_hIconSmall));
    return previous;
}

void CDialog::SetDlgItemText(int nID, const CString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(WidgetOf(GetDlgItem(nID))))
    {
        edit->setText(QString::fromStdWString(text));
        // Shown from its first character, as a text the program sets should read; Qt would
        // leave the caret, and so the view, at the end.
        edit->setCursorPosition(0);
    }
}

int CDialog::GetDlgItemText(int nID, CString& rString) const
{
    auto* edit = qobject_cast<QLineEdit*>(WidgetOf(GetDlgItem(nID)));
    // A missing or non-edit control gives an empty string and 0; the count is in wide characters.
    rString = edit != nullptr ? edit->text().toStdWString() : CString();
    return static_cast<int>(rString.size());
}

LRESULT CDialog::DefWindowProc(Message& msg)
{
    switch (msg.message)
    {
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND:
        // The qualified calls run CDialog's own handlers, bypassing any override in a derived
        // class.
        return CDialog::OnEraseBkgnd(msg.pDC);
    case WM_SYSCOMMAND:
        CDialog::OnSysCommand(msg.nFlags, msg.lParam);
        return 0;
    default:
        return 0;
    }
}

QWidget* CDialog::GetClientWidget() const
{
    return m_pDialogWidget != nullptr ? m_pDialogWidget->Client() : nullptr;
}

BOOL CDialog::OnEraseBkgnd(CDC* pDC)
{
    if (pDC != nullptr)
    {
        CRect client;
        GetClientRect(&client);
        pDC->FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
    }
    return TRUE;
}

void CDialog::OnSysCommand(UINT nID, LPARAM)
{
    // The low four bits are masked off, so SC_CLOSE with any of them set still closes, through
    // IDCANCEL and so OnCancel.
    if ((nID & 0xFFF0) == SC_CLOSE)
        SendCommand(IDCANCEL);
}
