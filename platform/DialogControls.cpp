// Controls from the template: dialog units to pixels, one factory per control kind, tab
// order, and binding a control to a class with data exchange.
#include "platform/Dialog.h"

#include "platform/Controls.h"
#include "platform/DialogWidget.h"
#include "platform/Image.h"
#include "platform/Internal.h"
#include "platform/Resource.h"
#include "platform/Styles.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>

#include <algorithm>

namespace
{
// Pixels a label keeps beyond its text, so antialiased glyph edges are not cut.
constexpr int kLabelSlack = 2;
// The 52 letters whose mean width is the horizontal base unit.
constexpr const char* kBaseUnitLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// A control object of the template's own for controls no class binds.
class CControlWnd : public CWnd
{
public:
    void AttachWidget(QWidget* pWidget) { Attach(pWidget); }
};

// Labels were sized for the template's own font; the stand-in may set a line wider, so a
// label is widened to its longest line rather than cut off or wrapped out of sight.
int LabelWidth(const QWidget& label, const QString& text, int templateWidth)
{
    const QFontMetrics metrics(label.font());
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line) + kLabelSlack);
    return std::max(templateWidth, widest);
}

// A check box answers clicks, hover and the screen reader over its whole rectangle, as the
// template lays it out, not only over its box and caption.
class WholeRectCheckBoxStyle : public QProxyStyle
{
public:
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override
    {
        if (element == SE_CheckBoxClickRect && option != nullptr)
            return option->rect;
        return QProxyStyle::subElementRect(element, option, widget);
    }
};

// The widgets of the template's controls that Tab can reach, in the template's order.
std::vector<QWidget*> TabStops(const CWnd& dialog, const DialogTemplate& tmpl)
{
    std::vector<QWidget*> stops;
    for (std::size_t i = 0; i < tmpl.itemCount; ++i)
    {
        QWidget* widget = WidgetOf(dialog.GetDlgItem(static_cast<int>(tmpl.items[i].id)));
        if (widget != nullptr && (widget->focusPolicy() & Qt::TabFocus) != 0)
            stops.push_back(widget);
    }
    return stops;
}

// The text of the row a control belongs to: the first label after it in the template,
// before the next edit.
CString RowLabel(const DialogTemplate& tmpl, std::size_t index)
{
    for (std::size_t j = index + 1; j < tmpl.itemCount; ++j)
    {
        const DialogItemTemplate& item = tmpl.items[j];
        if (item.kind == ControlKind::Label)
        {
            CString text = item.text != nullptr ? item.text : L"";
            std::replace(text.begin(), text.end(), L'\n', L' ');
            return text;
        }
        if (item.kind == ControlKind::Edit)
            break;
    }
    return CString();
}

// What a control's factory needs of the dialog it goes into.
struct ControlSite
{
    CWnd* pDialog;    // owner of the clicks and up-down notifications
    QWidget* pClient; // parent of the widgets
    const DialogTemplate& tmpl;
    std::size_t index = 0;     // of the item in the template
    CWnd* pPrevious = nullptr; // the control made before it: an automatic buddy
    WholeRectCheckBoxStyle* pCheckBoxStyle = nullptr; // one for the dialog's check boxes
};

// A control as its factory made it, for the dialog to place and register.
struct NewControl
{
    QWidget* pWidget = nullptr;
    std::unique_ptr<CWnd> pWnd; // none: a plain control object of the template's own
    CSize size;                 // pixels, from the template's rectangle
    QString defaultName{};      // for assistive technology, when the template gives none
    bool bDefault = false;      // the default push button
};

QString TextOf(const DialogItemTemplate& item)
{
    return QString::fromStdWString(item.text != nullptr ? item.text : L"");
}

Qt::FocusPolicy FocusOf(const DialogItemTemplate& item, Qt::FocusPolicy notTabStop)
{
    return (item.style & WS_TABSTOP) != 0 ? Qt::StrongFocus : notTabStop;
}

NewControl MakeButton(ControlSite& site, QAbstractButton* button, const DialogItemTemplate& item,
                      const CRect& rect)
{
    button->setFocusPolicy(FocusOf(item, Qt::ClickFocus));
    auto control = std::make_unique<CButton>();
    control->AttachButton(button, site.pDialog);
    return NewControl{button, std::move(control), rect.Size()};
}

NewControl MakePushButton(ControlSite& site, const DialogItemTemplate& item, const CRect& rect)
{
    auto* push = new QPushButton(TextOf(item), site.pClient);
    // Enter is the dialog's to handle, never Qt's default-button machinery.
    push->setAutoDefault(false);
    push->setDefault(false);
    NewControl made = MakeButton(site, push, item, rect);
    made.bDefault = item.kind == ControlKind::DefPushButton;
    return made;
}

NewControl MakeCheckBox(ControlSite& site, const DialogItemTemplate& item, const CRect& rect)
{
    auto* box = new QCheckBox(TextOf(item), site.pClient);
    if (site.pCheckBoxStyle == nullptr)
    {
        site.pCheckBoxStyle = new WholeRectCheckBoxStyle;
        site.pCheckBoxStyle->setParent(site.pClient);
    }
    box->setStyle(site.pCheckBoxStyle);
    NewControl made = MakeButton(site, box, item, rect);
    // Never narrower than its caption needs.
    made.size.cx = std::max(rect.Width(), box->sizeHint().width());
    return made;
}

NewControl MakeEdit(ControlSite& site, const DialogItemTemplate& item, const CRect& rect)
{
    auto* edit = new QLineEdit(TextOf(item), site.pClient);
    edit->setFrame((item.style & WS_BORDER) != 0);
    edit->setReadOnly((item.style & ES_READONLY) != 0);
    edit->setFocusPolicy(FocusOf(item, Qt::ClickFocus));
    NewControl made{edit, nullptr, rect.Size()};
    made.defaultName = QString::fromStdWString(RowLabel(site.tmpl, site.index));
    return made;
}

NewControl MakeUpDown(ControlSite& site, const DialogItemTemplate& item, const CRect& rect)
{
    auto* widget = new QWidget(site.pClient);
    CWnd* buddy = (item.style & UDS_AUTOBUDDY) ? site.pPrevious : nullptr;
    const CString row = RowLabel(site.tmpl, site.index);
    auto control = std::make_unique<CSpinButtonCtrl>();
    control->AttachUpDown(widget, site.pDialog, buddy, item.style, row);
    NewControl made{widget, std::move(control), rect.Size()};
    made.defaultName = QString::fromStdWString(row);
    return made;
}

NewControl MakeLabel(ControlSite& site, const DialogItemTemplate& item, const CRect& rect)
{
    const QString text = TextOf(item);
    auto* label = new QLabel(text, site.pClient);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFocusPolicy(Qt::NoFocus);
    return NewControl{label, nullptr, CSize(LabelWidth(*label, text, rect.Width()), rect.Height())};
}

NewControl MakeFrame(ControlSite& site, const DialogItemTemplate& item, const CRect& rect)
{
    auto* frame = new QFrame(site.pClient);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Plain);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Mid));
    frame->setPalette(palette);
    frame->setFocusPolicy(FocusOf(item, Qt::NoFocus));
    return NewControl{frame, nullptr, rect.Size()};
}

NewControl MakeIcon(ControlSite& site, const DialogItemTemplate& item, const CRect&)
{
    auto* label = new QLabel(site.pClient);
    // Drawn at the icon size, whatever the template's rectangle.
    const CSize size(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    label->setPixmap(IconOf(AfxLoadIcon(item.resourceId)).pixmap(size.cx, size.cy));
    label->setFocusPolicy(Qt::NoFocus);
    return NewControl{label, nullptr, size};
}

NewControl MakeControl(ControlSite& site, const DialogItemTemplate& item, const CRect& rect)
{
    switch (item.kind)
    {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
        return MakePushButton(site, item, rect);
    case ControlKind::CheckBox:
        return MakeCheckBox(site, item, rect);
    case ControlKind::Edit:
        return MakeEdit(site, item, rect);
    case ControlKind::UpDown:
        return MakeUpDown(site, item, rect);
    case ControlKind::Label:
        return MakeLabel(site, item, rect);
    case ControlKind::Frame:
        return MakeFrame(site, item, rect);
    case ControlKind::Icon:
        return MakeIcon(site, item, rect);
    }
    return NewControl();
}

} // namespace

DialogBaseUnits GetDialogBaseUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    DialogBaseUnits units;
    // Mean letter width, rounded to the nearest pixel.
    units.cx = (metrics.horizontalAdvance(QLatin1String(kBaseUnitLetters)) / 26 + 1) / 2;
    units.cy = metrics.height();
    return units;
}

CRect MapDialogRect(const DialogBaseUnits& units, const CRect& dialogUnits)
{
    const int x = MulDiv(dialogUnits.left, units.cx, 4);
    const int y = MulDiv(dialogUnits.top, units.cy, 8);
    return CRect(x, y, x + MulDiv(dialogUnits.Width(), units.cx, 4),
                 y + MulDiv(dialogUnits.Height(), units.cy, 8));
}

QFont DialogFont(const DialogTemplate& tmpl)
{
    QFont font = QApplication::font();
    font.setStyleHint(QFont::SansSerif);
    if (tmpl.pointSize > 0)
        font.setPointSize(tmpl.pointSize);
    return font;
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    CDialog* dialog = pDX->m_pDlgWnd;
    if (rControl.m_pWidget != nullptr)
        return;
    CWnd* placeholder = dialog->GetDlgItem(nIDC);
    if (placeholder == nullptr || placeholder == &rControl)
        return;
    QWidget* widget = placeholder->m_pWidget;
    const QString name = widget->accessibleName();
    dialog->ReleaseControl(placeholder);
    rControl.SubclassWindow(widget); // an unbound object always takes a live widget
    CWnd::SetDlgCtrlID(widget, static_cast<UINT>(nIDC));
    if (!name.isEmpty())
        widget->setAccessibleName(name);
    dialog->ApplyTabOrder();
}

void CDialog::CreateControls()
{
    const DialogTemplate& tmpl = *m_pTemplate;
    ControlSite site{this, GetClientWidget(), tmpl};
    for (std::size_t i = 0; i < tmpl.itemCount; ++i)
    {
        const DialogItemTemplate& item = tmpl.items[i];
        site.index = i;
        site.pPrevious = !m_controls.empty() ? m_controls.back().pOwn.get() : nullptr;
        const CRect rect =
            MapDialogRect(m_baseUnits, CRect(item.x, item.y, item.x + item.cx, item.y + item.cy));
        NewControl made = MakeControl(site, item, rect);
        if (made.pWidget == nullptr)
            continue;
        QWidget* widget = made.pWidget;
        if (made.bDefault)
            m_pDialogWidget->SetDefID(item.id);
        if (!made.pWnd)
        {
            auto control = std::make_unique<CControlWnd>();
            control->AttachWidget(widget);
            made.pWnd = std::move(control);
        }
        CWnd::SetDlgCtrlID(widget, item.id);
        widget->setGeometry(rect.left, rect.top, made.size.cx, made.size.cy);
        QString name = QString::fromStdWString(item.accessibleName ? item.accessibleName : L"");
        if (name.isEmpty())
            name = made.defaultName;
        if (!name.isEmpty())
            widget->setAccessibleName(name);
        widget->setEnabled((item.style & WS_DISABLED) == 0);
        widget->setVisible((item.style & WS_VISIBLE) != 0);
        RegisterChild(item.id, widget);
        m_controls.back().pOwn = std::move(made.pWnd);
    }
}

void CDialog::ApplyTabOrder()
{
    QWidget* previous = nullptr;
    for (QWidget* widget : TabStops(*this, *m_pTemplate))
    {
        if (previous != nullptr)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

void CDialog::ReleaseControl(CWnd* pControl)
{
    for (Control& control : m_controls)
        if (control.pOwn.get() == pControl)
            control.pOwn.reset(); // its destructor lets go of the widget
}

void CDialog::FocusFirstTabStop()
{
    for (QWidget* widget : TabStops(*this, *m_pTemplate))
    {
        if (widget->isEnabled() && widget->isVisibleTo(m_pWidget))
        {
            widget->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}
