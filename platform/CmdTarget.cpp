/*
 * Finds a message's handler by walking from the class's own message map through each base map, the
 * first matching entry winning, so a derived class shadows its base; with no match the object's
 * default processing runs. SendCommand builds a WM_COMMAND and takes the same route.
 */
#include "platform/CmdTarget.h"

#include "platform/Internal.h"

namespace
{
bool Matches(const MessageMapEntry& e, const Message& msg)
{
    if (e.message != msg.message)
        return false;
    // Commands and notifications must match id and code too; any other message matches on its
    // number alone.
    if (msg.message == WM_COMMAND || msg.message == WM_NOTIFY)
        return e.code == msg.code && e.id == msg.id;
    return true;
}
} // namespace

const MessageMapEntry* FindMessageEntry(const MessageMap* map, const Message& msg)
{
    for (; map != nullptr; map = map->base)
        for (std::size_t i = 0; i < map->count; ++i)
            if (Matches(map->entries[i], msg))
                return &map->entries[i];
    return nullptr;
}

const MessageMap* CCmdTarget::GetThisMessageMap()
{
    static const MessageMap map = {nullptr, nullptr, 0};
    return &map;
}

BOOL CCmdTarget::Dispatch(Message& msg)
{
    const MessageMapEntry* entry = FindMessageEntry(GetMessageMap(), msg);
    if (entry != nullptr)
        entry->thunk(this, msg);
    else
        msg.result = DefWindowProc(msg);
    return entry != nullptr ? TRUE : FALSE;
}

BOOL CCmdTarget::SendCommand(UINT nID, UINT nCode)
{
    Message msg(WM_COMMAND);
    msg.id = nID;
    msg.code = nCode;
    return Dispatch(msg);
}
