#pragma once
// CCmdTarget: an object that takes messages through its class's message map: windows, and the
// application object, which has commands but no window.

#include "platform/MessageMap.h"
#include "platform/Types.h"

class CCmdTarget
{
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    virtual const MessageMap* GetMessageMap() const { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

    // The one route of a message to this object: the handler its message map (or a base's)
    // has for it, else the default processing. TRUE when a handler ran; msg.result holds what
    // it, or the default processing, returned.
    BOOL Dispatch(Message& msg);
    // Routes WM_COMMAND with the id and notification code, as a menu item, a button and a
    // toolbar button do. TRUE when a handler took it.
    BOOL SendCommand(UINT nID, UINT nCode = BN_CLICKED);

protected:
    // What the object does with a message no handler takes: nothing.
    virtual LRESULT DefWindowProc(Message& /*msg*/) { return 0; }
};
