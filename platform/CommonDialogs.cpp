/*
 * Every message box and colour dialog first asks one process-wide answerer; only when it returns
 * kRunModal, or none is installed, does a real Qt box run, and without a QApplication a fixed
 * answer comes back without showing anything. AfxSetModalAnswerer installs a new answerer and
 * returns the old one, so a caller can put it back.
 */
#include "platform/CommonDialogs.h"

#include "platform/Internal.h"
#include "platform/WinApp.h"

#include <QApplication>
#include <QColorDialog>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace
{
// The low bits of a message-box type that choose its buttons and its icon.
constexpr UINT kButtonMask = 0x000F;
constexpr UINT kIconMask = 0x00F0;

ModalAnswer& Answerer()
{
    static ModalAnswer answerer;
    return answerer;
}

QMessageBox::Icon IconOfType(UINT nType)
{
    // Only the icon bits count, so MB_TASKMODAL or a button choice alongside doesn't change the
    // icon; any icon other than error or question shows none.
    switch (nType & kIconMask)
    {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}

int RunMessageBox(const QString& text, const QString& caption, UINT nType)
{
    // A box belongs to the modal window in front of it, if any.
    QMessageBox box(IconOfType(nType), caption, text, QMessageBox::NoButton,
                    QApplication::activeModalWidget());
    box.setTextFormat(Qt::PlainText);
    QAbstractButton* ok = box.addButton(QMessageBox::Ok);
    QAbstractButton* cancel = nullptr;
    // Only MB_OKCANCEL adds Cancel, with OK as default; any other button code shows OK alone.
    if ((nType & kButtonMask) == MB_OKCANCEL)
    {
        cancel = box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(qobject_cast<QPushButton*>(ok));
    }
    box.setEscapeButton(cancel != nullptr ? cancel : ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // Closing the box without a button counts as OK only when it has no Cancel: an MB_OK box
    // closed returns IDOK, an MB_OKCANCEL one IDCANCEL.
    return clicked == ok || (clicked == nullptr && cancel == nullptr) ? IDOK : IDCANCEL;
}
} // namespace

ModalAnswer AfxSetModalAnswerer(ModalAnswer answerer)
{
    return std::exchange(Answerer(), std::move(answerer));
}

int AfxAnswerModal(ModalRequest& request)
{
    // A copy, so an answerer may replace itself while it answers.
    ModalAnswer answerer = Answerer();
    return answerer ? answerer(request) : kRunModal;
}

int AfxMessageBox(const wchar_t* lpszText, UINT nType)
{
    ModalRequest request;
    request.kind = ModalKind::MessageBox;
    request.text = lpszText != nullptr ? lpszText : L"";
    request.caption = AfxGetAppName();
    request.type = nType;
    const int answer = AfxAnswerModal(request);
    if (answer != kRunModal)
        return answer;
    // With no widget application the box can't be shown: button bits equal to MB_OK give IDOK, so
    // MB_ICONERROR alone does too, and MB_OKCANCEL gives IDCANCEL.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return (nType & kButtonMask) == MB_OK ? IDOK : IDCANCEL;
    return RunMessageBox(QString::fromStdWString(request.text),
                         QString::fromStdWString(request.caption), nType);
}

INT_PTR CColorDialog::DoModal()
{
    ModalRequest request;
    request.kind = ModalKind::ColorDialog;
    request.initialColor = m_color;
    // chosenColor starts as the current colour, so an answerer that returns IDOK without setting
    // it leaves m_color unchanged.
    request.chosenColor = m_color;
    const int answer = AfxAnswerModal(request);
    if (answer != kRunModal)
    {
        if (answer == IDOK)
            m_color = request.chosenColor;
        return answer;
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return IDCANCEL;
    QColorDialog dialog(QColor(GetRValue(m_color), GetGValue(m_color), GetBValue(m_color)),
                        QApplication::activeModalWidget());
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;
    const QColor c = dialog.selectedColor();
    // An invalid selection counts as Cancel and leaves m_color as it was.
    if (!c.isValid())
        return IDCANCEL;
    m_color =
        RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
    return IDOK;
}
