#pragma once
// The one converter from Qt's input events to messages, shared by the view's native window
// and the dialog, so that a click or a wheel turn means the same wherever it lands. It
// carries what handlers take: the message, the key state, the point and the wheel delta.
// Private to the platform layer.

#include "platform/MessageMap.h"

#include <cstdint>

class QMouseEvent;
class QWheelEvent;

class CInputConverter
{
public:
    // A press or release of the left, right or middle button, or a move: the message with the
    // key state and the client point in device pixels (ratio of them to a logical pixel).
    // False for any other button.
    static bool ToMouseMessage(const QMouseEvent& e, double ratio, Message& msg);

    // A vertical wheel turn, in whole steps: a touchpad or a high-resolution wheel turns a
    // little per event, and the part short of a step waits for the next event of the same
    // motion instead of being lost. True when the event is a vertical turn, with msg a
    // WM_MOUSEWHEEL (screen point) when a step is complete and msg.message 0 while the turn
    // is held; false for anything else, which the caller lets go on.
    bool ToWheelMessage(const QWheelEvent& e, Message& msg);

private:
    int m_nCarry = 0; // the turn not yet delivered, less than a step, signed
    std::uint64_t m_lastTime = 0;
};
