/*
 * A toolbar keeps its buttons and its strip images in Impl and shows them as QToolButtons set side
 * by side on a ToolBarWidget, a child of the owner's client widget. Create must come first, since
 * SetButtons needs the bar widget; SetButtons makes the blank buttons only once, and SetButtonInfo
 * then gives each one an id and an image. RefreshButton turns a Button's state into its widget's
 * icon and accessible name, looking the image up among those LoadBitmap cut. A click travels from
 * the button's signal through SendCommand to the owner as a command id.
 */
#include "platform/ToolBar.h"

#include "platform/Image.h"
#include "platform/Internal.h"
#include "platform/Menu.h"

#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <utility>
#include <vector>

struct CToolBar::Button
{
    // Id 0 marks a blank button, and an image index of -1 marks one without an image.
    UINT nID = 0;
    int iImage = -1;
    // The QPointer turns null if the widget is deleted, so ButtonWidget then returns nullptr.
    QPointer<QToolButton> pWidget;
};

struct CToolBar::Impl
{
    std::vector<Button> buttons;
    std::vector<QPixmap> images;
};

// The bar's window: draws the bottom border when its bar style asks for it. The bar deletes
// it before the bar goes, so m_pBar is valid whenever it paints.
class ToolBarWidget : public QWidget
{
public:
    ToolBarWidget(CToolBar* pBar, QWidget* parent) : QWidget(parent), m_pBar(pBar) {}

protected:
    // The bar style is read at every paint, so SetBarStyle's update makes a changed border show.
    void paintEvent(QPaintEvent*) override
    {
        if (m_pBar->BottomBorder() == 0)
            return;
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    }

private:
    CToolBar* m_pBar;
};

CToolBar::CToolBar() : m_pImpl(std::make_unique<Impl>()) {}

CToolBar::~CToolBar()
{
    // Deleting the detached widget in the body removes the child button widgets before m_pImpl and
    // its QPointers are destroyed.
    delete Detach();
}

int CToolBar::GetCount() const
{
    return static_cast<int>(m_pImpl->buttons.size());
}

CToolBar::Button* CToolBar::ButtonAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return &m_pImpl->buttons[static_cast<std::size_t>(nIndex)];
}

QToolButton* CToolBar::ButtonWidget(int nIndex) const
{
    const Button* button = ButtonAt(nIndex);
    return button != nullptr ? button->pWidget : nullptr;
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, int& iImage) const
{
    const Button* button = ButtonAt(nIndex);
    nID = button != nullptr ? button->nID : 0;
    iImage = button != nullptr ? button->iImage : -1;
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // The flag clears even when this call fails, so only one Create is affected.
    if (std::exchange(s_bFailNextCreate, false))
        return FALSE;
    if (m_pWidget != nullptr || pParentWnd == nullptr || pParentWnd->GetClientWidget() == nullptr)
        return FALSE;
    auto* widget = new ToolBarWidget(this, pParentWnd->GetClientWidget());
    m_pOwner = pParentWnd;
    // The low word holds the bar style, the high word the window style.
    m_dwBarStyle = dwStyle & 0x0000FFFF;
    m_dwStyle = (dwStyle & 0xFFFF0000) | WS_CHILD;
    Attach(widget);
    SetDlgCtrlID(widget, nID);
    pParentWnd->RegisterChild(nID, widget);
    widget->setFocusPolicy(Qt::NoFocus);
    // The size is taken from the buttons present at this point.
    const CSize size = CalcFixedLayout(FALSE, TRUE);
    widget->resize(size.cx, size.cy);
    widget->setVisible((dwStyle & WS_VISIBLE) != 0);
    return TRUE;
}

BOOL CToolBar::LoadBitmap(UINT nIDResource)
{
    const QPixmap strip = AfxLoadBitmap(nIDResource);
    if (strip.isNull() || strip.width() < kImageWidth || strip.height() < kImageHeight)
        return FALSE;
    // The strip comes before the buttons, which take their images from it as they are filled.
    m_pImpl->images.clear();
    // A strip 40 pixels wide gives two images, at x = 0 and x = 16; the last 8 columns are
    // dropped.
    for (int x = 0; x + kImageWidth <= strip.width(); x += kImageWidth)
        m_pImpl->images.push_back(strip.copy(x, 0, kImageWidth, kImageHeight));
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    if (m_pWidget == nullptr || lpIDArray != nullptr || nIDCount < 0 || GetCount() != 0)
        return FALSE;
    // Buttons are created in place first, so ButtonAt(i) below finds each slot.
    m_pImpl->buttons.assign(static_cast<std::size_t>(nIDCount), Button());
    for (int i = 0; i < nIDCount; ++i)
    {
        auto* widget = new QToolButton(m_pWidget);
        widget->setAutoRaise(true);
        widget->setFocusPolicy(Qt::NoFocus);
        widget->setIconSize(QSize(kImageWidth, kImageHeight));
        // Button i sits at x = i * 23, two pixels below the bar's top edge.
        widget->setGeometry(i * kButtonWidth, kBarPadding, kButtonWidth, kButtonHeight);
        // Using the widget as the context ends the connection with the widget. The index, not the
        // id, is captured, so a later SetButtonInfo changes what the click sends.
        QObject::connect(widget, &QToolButton::clicked, widget, [this, i] { SendCommand(i); });
        widget->show();
        ButtonAt(i)->pWidget = widget;
        RefreshButton(*ButtonAt(i));
    }
    return TRUE;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT /*nStyle*/, int iImage)
{
    if (Button* button = ButtonAt(nIndex))
    {
        button->nID = nID;
        button->iImage = iImage;
        RefreshButton(*button);
    }
}

void CToolBar::SetBarStyle(DWORD dwStyle)
{
    m_dwBarStyle = dwStyle;
    if (m_pWidget != nullptr) // a bar not created yet draws nothing
        m_pWidget->update();
}

void CToolBar::RefreshButton(Button& button)
{
    // An index outside the cut images, including -1, clears the icon.
    const bool hasImage =
        button.iImage >= 0 && button.iImage < static_cast<int>(m_pImpl->images.size());
    button.pWidget->setIcon(
        hasImage ? QIcon(m_pImpl->images[static_cast<std::size_t>(button.iImage)]) : QIcon());
    // The command's menu caption names the button for assistive technology.
    QString name;
    // Without a menu, or without an item for the id, the accessible name stays empty.
    if (CMenu* menu = m_pOwner->GetMenu())
        name = QString::fromStdWString(menu->GetMenuString(button.nID, MF_BYCOMMAND));
    button.pWidget->setAccessibleName(name);
}

void CToolBar::SendCommand(int nIndex)
{
    // A blank button (id 0) sends nothing.
    if (const UINT nID = ButtonAt(nIndex)->nID; nID != 0)
        m_pOwner->SendCommand(nID);
}
