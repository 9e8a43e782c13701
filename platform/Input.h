#pragma once
// The one converter from Qt's input events to messages, shared by the view's native window
// and the dialog, so that a click or a wheel turn means the same wherever it lands. It
// carries what handlers take: the message, the key state, the point and the wheel delta.
// Private to the platform layer.

#include "platform/MessageMap.h"

#include <cstdint>

class CCmdTarget;
class QMouseEvent;
class QWheelEvent;

class CInputConverter
{
public:
    // A press or release of the left, right or middle button, or a move, goes to target as its
    // message with the key state and the client point in device pixels (ratio of them to a logical
    // pixel), and the event is accepted. False for any other button, which the caller lets go on.
    static bool DeliverMouse(QMouseEvent& e, double ratio, CCmdTarget& target);

    // A vertical wheel turn goes to target in whole steps, as WM_MOUSEWHEEL with the screen
    // point: a touchpad or a high-resolution wheel turns a little per event, and the part short
    // of a step waits for the next event of the same motion instead of being lost. True (the
    // event accepted) for a vertical turn, a step delivered or not; false for anything else,
    // which the caller lets go on.
    bool DeliverWheel(QWheelEvent& e, CCmdTarget& target);

private:
    int m_nCarry = 0; // the turn not yet delivered, less than a step, signed
    std::uint64_t m_lastTime = 0;
};
