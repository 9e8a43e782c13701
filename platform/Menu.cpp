/*
 * Turns a menu resource's flat list into a tree of items, then turns that tree into Qt menus.
 * LoadMenu walks the template with a stack of open submenus, and AppendMenu adds the leaf items.
 * Build later creates one QAction for each item and keeps it in the item through a QPointer. Each
 * item's check state lives in the item itself, so CheckMenuItem works before or after the menu is
 * built, and ApplyCheck copies the state onto the action whenever one exists. Lookups by id go
 * depth-first through the submenus.
 */
#include "platform/Menu.h"

#include "platform/Internal.h"
#include "platform/Resource.h"
#include "platform/Wnd.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

// The QPointer reads nullptr once Qt destroys the action, and ApplyCheck then only keeps the
// state.
struct CMenu::Item
{
    UINT kind = MF_STRING; // MF_STRING, MF_SEPARATOR or MF_POPUP
    CString caption;
    UINT nID = 0;
    bool bChecked = false;
    std::unique_ptr<CMenu> pSubMenu;
    QPointer<QAction> pAction;
};

namespace
{
// Captions are shown as given: an ampersand is a character, not a mnemonic.
QString DisplayText(const CString& caption)
{
    QString text = QString::fromStdWString(caption);
    // Doubling the ampersand makes Qt draw it literally: "Save & Exit" becomes "Save && Exit".
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    return text;
}
} // namespace

CMenu::CMenu() = default;
CMenu::~CMenu() = default;

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    const MenuTemplate* menu = AfxFindMenuTemplate(nIDResource);
    if (menu == nullptr)
        return FALSE;
    m_items.clear();
    // The menus being filled, innermost last; an unmatched EndPopup is ignored.
    std::vector<CMenu*> open{this};
    for (std::size_t i = 0; i < menu->itemCount; ++i)
    {
        const MenuItemTemplate& entry = menu->items[i];
        // The target is taken before the switch, so a Popup's own entry goes into the enclosing
        // menu and only later entries go into its submenu.
        CMenu* target = open.back();
        switch (entry.kind)
        {
        case MenuItemKind::Popup:
        {
            auto item = std::make_unique<Item>();
            item->kind = MF_POPUP;
            item->caption = entry.caption != nullptr ? entry.caption : L"";
            item->pSubMenu = std::make_unique<CMenu>();
            // The submenu is a heap object, so its pointer stays valid after the unique_ptr is
            // moved into the vector.
            open.push_back(item->pSubMenu.get());
            target->m_items.push_back(std::move(item));
            break;
        }
        case MenuItemKind::EndPopup:
            // The bottom entry (this) is never popped, so extra EndPopups leave later entries at
            // the top level.
            if (open.size() > 1)
                open.pop_back();
            break;
        case MenuItemKind::Separator:
            target->AppendMenu(MF_SEPARATOR);
            break;
        case MenuItemKind::Item:
            target->AppendMenu(MF_STRING, entry.id, entry.caption);
            break;
        }
    }
    return TRUE;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const wchar_t* lpszNewItem)
{
    auto item = std::make_unique<Item>();
    // Only the MF_SEPARATOR bit is tested; any other flags, MF_CHECKED included, give an unchecked
    // string item.
    if (nFlags & MF_SEPARATOR)
    {
        item->kind = MF_SEPARATOR;
    }
    else
    {
        item->kind = MF_STRING;
        item->nID = static_cast<UINT>(nIDNewItem);
        item->caption = lpszNewItem != nullptr ? lpszNewItem : L"";
    }
    m_items.push_back(std::move(item));
    return TRUE;
}

// Depth-first and in order, so the first item with the id wins, and a duplicate id in a later
// submenu is never found. Popups and separators never match.
CMenu::Item* CMenu::FindItem(UINT nID) const
{
    for (const auto& item : m_items)
    {
        if (item->kind == MF_STRING && item->nID == nID)
            return item.get();
        if (item->pSubMenu)
            if (Item* found = item->pSubMenu->FindItem(nID))
                return found;
    }
    return nullptr;
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    Item* item = FindItem(nIDCheckItem);
    if (item == nullptr)
        return kMenuItemNotFound;
    const UINT previous = item->bChecked ? MF_CHECKED : MF_UNCHECKED;
    // Only the MF_CHECKED bit counts; any other value clears the mark.
    item->bChecked = (nCheck & MF_CHECKED) != 0;
    ApplyCheck(*item);
    return previous;
}

CString CMenu::GetMenuString(UINT nIDItem, UINT) const
{
    const Item* item = FindItem(nIDItem);
    // An unknown id and an empty caption both give the empty string.
    return item != nullptr ? item->caption : CString();
}

void CMenu::ApplyCheck(Item& item) const
{
    QAction* action = item.pAction;
    if (action == nullptr)
        return;
    // Only a checked item is checkable, so an unchecked one shows no empty box.
    action->setCheckable(item.bChecked);
    action->setChecked(item.bChecked);
}

template <class Target> void CMenu::Build(Target* pTarget, CWnd* pOwner)
{
    for (auto& item : m_items)
    {
        if (item->kind == MF_POPUP)
        {
            QMenu* popup = pTarget->addMenu(DisplayText(item->caption));
            // Only string items are found by id, so this action is not reachable through
            // FindAction.
            item->pAction = popup->menuAction();
            item->pSubMenu->Build(popup, pOwner);
            continue;
        }
        if (item->kind == MF_SEPARATOR)
        {
            item->pAction = pTarget->addSeparator();
            continue;
        }
        QAction* action = pTarget->addAction(DisplayText(item->caption));
        action->setShortcutContext(Qt::WidgetShortcut);
        item->pAction = action;
        Item* raw = item.get();
        // The connection's context is pTarget, so it ends when that menu widget is destroyed.
        QObject::connect(action, &QAction::triggered, pTarget,
                         [this, raw, pOwner]
                         {
                             // Qt toggles a checkable action when it is chosen; the mark is the
                             // menu's to keep.
                             ApplyCheck(*raw);
                             if (pOwner != nullptr)
                                 pOwner->SendCommand(raw->nID);
                         });
        // Shows any state set by CheckMenuItem before the menu was built.
        ApplyCheck(*item);
    }
}

void CMenu::BuildMenuBar(QMenuBar* pBar, CWnd* pOwner)
{
    // Keeps the bar inside the window instead of handing it to a platform-wide menu bar.
    pBar->setNativeMenuBar(false);
    Build(pBar, pOwner);
}

QAction* CMenu::FindAction(UINT nID) const
{
    const Item* item = FindItem(nID);
    // nullptr for an unknown id, an unbuilt menu, or an action Qt has destroyed.
    return item != nullptr ? item->pAction.data() : nullptr;
}
