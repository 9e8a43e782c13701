/*
 * Holds the one resource table behind a file-scope pointer and answers lookups by id from it. Each
 * lookup does a linear scan through FindEntry, which uses member pointers to pick the table's list
 * and its count. When there is no table or no list, every lookup answers nullptr, or the empty
 * string for AfxLoadString.
 */
#include "platform/Resource.h"

#include "platform/Internal.h"

#include <algorithm>

namespace
{
// nullptr until AfxSetResourceTable is called.
const ResourceTable* g_pTable = nullptr;

// The first entry of one of the table's lists that matches; nullptr when none does.
template <class T, class Match>
const T* FindEntry(const T* ResourceTable::*list, std::size_t ResourceTable::*count, Match match)
{
    // A null list answers nullptr whatever its count.
    if (g_pTable == nullptr || g_pTable->*list == nullptr)
        return nullptr;
    const T* first = g_pTable->*list;
    const T* last = first + g_pTable->*count;
    const T* found = std::find_if(first, last, match);
    return found != last ? found : nullptr;
}
} // namespace

void AfxSetResourceTable(const ResourceTable* pTable)
{
    g_pTable = pTable;
}
const ResourceTable* AfxGetResourceTable()
{
    return g_pTable;
}

const DialogTemplate* AfxFindDialogTemplate(UINT nID)
{
    return FindEntry(&ResourceTable::dialogs, &ResourceTable::dialogCount,
                     [nID](const DialogTemplate& d) { return d.id == nID; });
}

const MenuTemplate* AfxFindMenuTemplate(UINT nID)
{
    return FindEntry(&ResourceTable::menus, &ResourceTable::menuCount,
                     [nID](const MenuTemplate& m) { return m.id == nID; });
}

CString AfxLoadString(UINT nID)
{
    const StringResource* found =
        FindEntry(&ResourceTable::strings, &ResourceTable::stringCount,
                  [nID](const StringResource& s) { return s.id == nID && s.text != nullptr; });
    return found != nullptr ? found->text : CString();
}

const ImageResource* AfxFindImage(UINT nID, ImageKind kind)
{
    // Icons have one entry per size under one id; only the first in the table is returned.
    return FindEntry(&ResourceTable::images, &ResourceTable::imageCount,
                     [nID, kind](const ImageResource& i) { return i.id == nID && i.kind == kind; });
}
