#include "platform/CmdTarget.h"

const MessageMap* CCmdTarget::GetThisMessageMap()
{
    static const MessageMap map = {nullptr, nullptr, 0};
    return &map;
}

const MessageMap* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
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
    Message msg;
    msg.message = WM_COMMAND;
    msg.id = nID;
    msg.code = nCode;
    return Dispatch(msg);
}

LRESULT CCmdTarget::DefWindowProc(Message&)
{
    return 0;
}
