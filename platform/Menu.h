#pragma once
// A menu bar built from a menu resource. Choosing an item sends WM_COMMAND with its id to the
// menu's owner; a check mark changes only through CheckMenuItem, never by being chosen.

#include "platform/Types.h"

#include <memory>
#include <vector>

class CWnd;
class QAction;
class QMenuBar;

enum : UINT
{
    MF_BYCOMMAND = 0x0000,
    MF_STRING = 0x0000,
    MF_SEPARATOR = 0x0800,
    MF_UNCHECKED = 0x0000,
    MF_CHECKED = 0x0008,
    MF_POPUP = 0x0010,
};
// What CheckMenuItem answers for an item that does not exist.
constexpr UINT kMenuItemNotFound = 0xFFFFFFFF;

class CMenu
{
public:
    CMenu();
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // Builds the items of a menu resource: its top-level entries are this menu's items and
    // each Popup entry opens a submenu. FALSE when there is no such resource.
    BOOL LoadMenu(UINT nIDResource);

    // Items are found by command id, in the submenus too. Sets or clears the check mark of
    // an item and returns its previous state, MF_CHECKED or MF_UNCHECKED, or kMenuItemNotFound.
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    // A separator (MF_SEPARATOR) or an unchecked item (MF_STRING).
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, const wchar_t* lpszNewItem = nullptr);

private:
    friend class CDialog;
    friend class CToolBar;
    friend struct PlatformTesting;
    // Caption of an item, as given (no mnemonic processing).
    CString GetMenuString(UINT nIDItem, UINT nFlags) const;
    // Shows the menu in a menu bar, sending its commands to pOwner. The widgets belong to
    // their Qt parents; the menu forgets them when they go.
    void BuildMenuBar(QMenuBar* pBar, CWnd* pOwner);
    QAction* FindAction(UINT nID) const;
    struct Item;
    Item* FindItem(UINT nID) const;
    void ApplyCheck(Item& item) const;
    // Adds the items to a menu bar or a popup menu.
    template <class Target> void Build(Target* pTarget, CWnd* pOwner);
    std::vector<std::unique_ptr<Item>> m_items;
};
