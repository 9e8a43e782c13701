#include "platform/Input.h"

#include "platform/CmdTarget.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace
{
// The smallest wheel delta that moves anything; a notch of a plain wheel is six of them.
constexpr int kWheelStep = 20;
// A longer gap between wheel events ends the motion: what was held of it is dropped.
constexpr std::uint64_t kWheelPauseMs = 500;

UINT ButtonMessage(Qt::MouseButton button, bool bDown)
{
    switch (button)
    {
    case Qt::LeftButton:
        return bDown ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case Qt::RightButton:
        return bDown ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case Qt::MiddleButton:
        return bDown ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default:
        return 0;
    }
}

UINT KeyState(const QSinglePointEvent& e)
{
    UINT flags = 0;
    if (e.buttons() & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (e.buttons() & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (e.buttons() & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (e.modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (e.modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

// A point falls in the pixel that holds it, in client and screen coordinates alike.
CPoint Floor(double x, double y)
{
    return CPoint(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}
} // namespace

bool CInputConverter::DeliverMouse(QMouseEvent& e, double ratio, CCmdTarget& target)
{
    Message msg(e.type() == QEvent::MouseMove
                    ? WM_MOUSEMOVE
                    : ButtonMessage(e.button(), e.type() == QEvent::MouseButtonPress));
    if (msg.message == 0)
        return false;
    msg.nFlags = KeyState(e);
    // A logical pixel covers ratio × ratio device pixels; a point maps to the first of them.
    msg.point = Floor(e.position().x() * ratio, e.position().y() * ratio);
    target.Dispatch(msg);
    e.accept();
    return true;
}

bool CInputConverter::DeliverWheel(QWheelEvent& e, CCmdTarget& target)
{
    const int delta = e.angleDelta().y();
    const std::uint64_t time = e.timestamp();
    // A new gesture, a pause or a turn the other way starts from nothing.
    const bool bPaused = time < m_lastTime || time - m_lastTime > kWheelPauseMs;
    const bool bReversed = m_nCarry != 0 && delta != 0 && (delta > 0) != (m_nCarry > 0);
    if (e.phase() == Qt::ScrollBegin || bPaused || bReversed)
        m_nCarry = 0;
    if (delta == 0)
    {
        if (e.phase() == Qt::ScrollEnd)
            m_nCarry = 0;
        return false; // a sideways turn is no wheel message
    }
    m_lastTime = time;
    const long long total = static_cast<long long>(m_nCarry) + delta;
    // Whole steps, truncated toward zero, so what is held keeps the sign of the turn.
    const long long steps = total / kWheelStep * kWheelStep;
    m_nCarry = e.phase() == Qt::ScrollEnd ? 0 : static_cast<int>(total - steps);
    e.accept();
    if (steps == 0)
        return true;
    Message msg(WM_MOUSEWHEEL);
    msg.nFlags = KeyState(e);
    msg.zDelta = static_cast<short>(std::clamp<long long>(steps, -32768, 32767));
    msg.point = Floor(e.globalPosition().x(), e.globalPosition().y());
    target.Dispatch(msg);
    return true;
}
