#pragma once
// Message maps: each window class has one static table of {message, notification code,
// control id, handler}. The platform turns Qt events and signals into a Message and looks
// it up in the table of the window's class and then of its bases; tests dispatch through
// the same path a menu click takes.

#include "platform/Types.h"

#include <cstddef>

class CCmdTarget;
class CDC;
class CWnd;

// Message identifiers (values as the desktop vocabulary defines them).
enum : UINT
{
    WM_DESTROY = 0x0002,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_PAINT = 0x000F,
    WM_ERASEBKGND = 0x0014,
    WM_ICONERASEBKGND = 0x0027,
    WM_QUERYDRAGICON = 0x0037,
    WM_NOTIFY = 0x004E,
    WM_COMMAND = 0x0111,
    WM_SYSCOMMAND = 0x0112,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_MOUSEWHEEL = 0x020A,
    WM_SIZING = 0x0214,
};

// The button message that sets a check box's state, and the states.
enum : UINT
{
    BM_SETCHECK = 0x00F1,
    BST_UNCHECKED = 0,
    BST_CHECKED = 1,
};

// Notification codes carried by WM_COMMAND and WM_NOTIFY.
constexpr UINT BN_CLICKED = 0;
constexpr UINT UDN_DELTAPOS = static_cast<UINT>(-722);

// WM_SIZE types.
enum : UINT
{
    SIZE_RESTORED = 0,
    SIZE_MINIMIZED = 1,
    SIZE_MAXIMIZED = 2,
};

// System commands (WM_SYSCOMMAND).
constexpr UINT SC_CLOSE = 0xF060;

// Edges and corners of WM_SIZING.
enum : UINT
{
    WMSZ_LEFT = 1,
    WMSZ_RIGHT = 2,
    WMSZ_TOP = 3,
    WMSZ_TOPLEFT = 4,
    WMSZ_TOPRIGHT = 5,
    WMSZ_BOTTOM = 6,
    WMSZ_BOTTOMLEFT = 7,
    WMSZ_BOTTOMRIGHT = 8,
};

// Mouse key-state flags.
enum : UINT
{
    MK_LBUTTON = 0x0001,
    MK_RBUTTON = 0x0002,
    MK_SHIFT = 0x0004,
    MK_CONTROL = 0x0008,
    MK_MBUTTON = 0x0010,
};

struct NMHDR
{
    CWnd* pFrom = nullptr;
    UINT idFrom = 0;
    UINT code = 0;
};

struct NMUPDOWN
{
    NMHDR hdr;
    int iDelta = 0;
};

// Everything a handler may take from a message; which fields count depends on `message`.
struct Message
{
    Message() = default;
    explicit Message(UINT nMessage) : message(nMessage) {}

    UINT message = 0;
    UINT id = 0;     // command or control id (WM_COMMAND, WM_NOTIFY)
    UINT code = 0;   // notification code (BN_CLICKED, UDN_DELTAPOS)
    UINT nFlags = 0; // key state; size type (WM_SIZE); side (WM_SIZING); id (WM_SYSCOMMAND)
    CPoint point;    // client point; screen point for WM_MOUSEWHEEL; position for WM_MOVE
    int cx = 0;      // WM_SIZE
    int cy = 0;
    short zDelta = 0;           // WM_MOUSEWHEEL
    CRect* pRect = nullptr;     // WM_SIZING: proposed window rectangle, screen coordinates
    CDC* pDC = nullptr;         // WM_ERASEBKGND, WM_ICONERASEBKGND
    NMHDR* pNMHDR = nullptr;    // WM_NOTIFY
    LRESULT* pResult = nullptr; // WM_NOTIFY
    LPARAM lParam = 0;
    LRESULT result = 0; // what the handler returned, where it returns something
};

using MessageThunk = void (*)(CCmdTarget* target, Message& msg);

struct MessageMapEntry
{
    UINT message;
    UINT code;
    UINT id;
    MessageThunk thunk;
};

struct MessageMap
{
    const MessageMap* base; // the base class's map, nullptr at the root
    const MessageMapEntry* entries;
    std::size_t count;
};

namespace msgmap
{
// The class that declares a handler, which may be a base of the map's class.
template <class M> struct ClassOf;
template <class C, class M> struct ClassOf<M C::*>
{
    using type = C;
};
template <class T, void (T::*F)()> void Void(CCmdTarget* w, Message&)
{
    (static_cast<T*>(w)->*F)();
}
template <class T, void (T::*F)(UINT, int, int)> void Size(CCmdTarget* w, Message& m)
{
    (static_cast<T*>(w)->*F)(m.nFlags, m.cx, m.cy);
}
template <class T, void (T::*F)(int, int)> void Move(CCmdTarget* w, Message& m)
{
    (static_cast<T*>(w)->*F)(m.point.x, m.point.y);
}
template <class T, void (T::*F)(UINT, CRect*)> void Sizing(CCmdTarget* w, Message& m)
{
    (static_cast<T*>(w)->*F)(m.nFlags, m.pRect);
}
template <class T, BOOL (T::*F)(CDC*)> void EraseBkgnd(CCmdTarget* w, Message& m)
{
    m.result = (static_cast<T*>(w)->*F)(m.pDC);
}
template <class T, void (T::*F)(UINT, CPoint)> void Mouse(CCmdTarget* w, Message& m)
{
    (static_cast<T*>(w)->*F)(m.nFlags, m.point);
}
template <class T, BOOL (T::*F)(UINT, short, CPoint)> void Wheel(CCmdTarget* w, Message& m)
{
    m.result = (static_cast<T*>(w)->*F)(m.nFlags, m.zDelta, m.point);
}
template <class T, void (T::*F)(UINT, LPARAM)> void SysCommand(CCmdTarget* w, Message& m)
{
    (static_cast<T*>(w)->*F)(m.nFlags, m.lParam);
}
template <class T, HCURSOR (T::*F)()> void QueryDragIcon(CCmdTarget* w, Message& m)
{
    m.result = reinterpret_cast<LRESULT>((static_cast<T*>(w)->*F)());
}
template <class T, void (T::*F)(NMHDR*, LRESULT*)> void Notify(CCmdTarget* w, Message& m)
{
    (static_cast<T*>(w)->*F)(m.pNMHDR, m.pResult);
}
} // namespace msgmap

#define DECLARE_MESSAGE_MAP()                                                                      \
public:                                                                                            \
    const MessageMap* GetMessageMap() const override;                                              \
    static const MessageMap* GetThisMessageMap();

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const MessageMap* theClass::GetMessageMap() const                                              \
    {                                                                                              \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const MessageMap* theClass::GetThisMessageMap()                                                \
    {                                                                                              \
        using ThisClass [[maybe_unused]] = theClass; /* unused in an empty map */                  \
        using TheBaseClass = baseClass;                                                            \
        static const MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                                          \
    {                                                                                              \
        0, 0, 0, nullptr                                                                           \
    }                                                                                              \
    }                                                                                              \
    ;                                                                                              \
    static const MessageMap map = {TheBaseClass::GetThisMessageMap(), entries,                     \
                                   sizeof(entries) / sizeof(entries[0]) - 1};                      \
    return &map;                                                                                   \
    }

// One table entry: the message, its notification code and control id (0 for window messages), and
// ThisClass::memberFxn (its own or a base's) called through the thunk that unpacks its arguments.
#define MESSAGE_MAP_ENTRY(message, code, id, thunk, memberFxn)                                     \
    {message, code, id,                                                                            \
     &msgmap::thunk<msgmap::ClassOf<decltype(&ThisClass::memberFxn)>::type,                        \
                    &ThisClass::memberFxn>},

#define ON_WM_PAINT() MESSAGE_MAP_ENTRY(WM_PAINT, 0, 0, Void, OnPaint)
#define ON_WM_DESTROY() MESSAGE_MAP_ENTRY(WM_DESTROY, 0, 0, Void, OnDestroy)
#define ON_WM_SIZE() MESSAGE_MAP_ENTRY(WM_SIZE, 0, 0, Size, OnSize)
#define ON_WM_MOVE() MESSAGE_MAP_ENTRY(WM_MOVE, 0, 0, Move, OnMove)
#define ON_WM_SIZING() MESSAGE_MAP_ENTRY(WM_SIZING, 0, 0, Sizing, OnSizing)
#define ON_WM_ERASEBKGND() MESSAGE_MAP_ENTRY(WM_ERASEBKGND, 0, 0, EraseBkgnd, OnEraseBkgnd)
#define ON_WM_MOUSEWHEEL() MESSAGE_MAP_ENTRY(WM_MOUSEWHEEL, 0, 0, Wheel, OnMouseWheel)
#define ON_WM_MOUSEMOVE() MESSAGE_MAP_ENTRY(WM_MOUSEMOVE, 0, 0, Mouse, OnMouseMove)
#define ON_WM_LBUTTONDOWN() MESSAGE_MAP_ENTRY(WM_LBUTTONDOWN, 0, 0, Mouse, OnLButtonDown)
#define ON_WM_LBUTTONUP() MESSAGE_MAP_ENTRY(WM_LBUTTONUP, 0, 0, Mouse, OnLButtonUp)
#define ON_WM_RBUTTONDOWN() MESSAGE_MAP_ENTRY(WM_RBUTTONDOWN, 0, 0, Mouse, OnRButtonDown)
#define ON_WM_MBUTTONDOWN() MESSAGE_MAP_ENTRY(WM_MBUTTONDOWN, 0, 0, Mouse, OnMButtonDown)
#define ON_WM_MBUTTONUP() MESSAGE_MAP_ENTRY(WM_MBUTTONUP, 0, 0, Mouse, OnMButtonUp)
#define ON_WM_SYSCOMMAND() MESSAGE_MAP_ENTRY(WM_SYSCOMMAND, 0, 0, SysCommand, OnSysCommand)
#define ON_WM_QUERYDRAGICON()                                                                      \
    MESSAGE_MAP_ENTRY(WM_QUERYDRAGICON, 0, 0, QueryDragIcon, OnQueryDragIcon)
// A handler of another name for a mouse message (one handler shared by two buttons).
#define ON_MOUSE_MESSAGE(message, memberFxn) MESSAGE_MAP_ENTRY(message, 0, 0, Mouse, memberFxn)
#define ON_COMMAND(id, memberFxn) MESSAGE_MAP_ENTRY(WM_COMMAND, 0, id, Void, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) MESSAGE_MAP_ENTRY(WM_COMMAND, BN_CLICKED, id, Void, memberFxn)
#define ON_NOTIFY(code, id, memberFxn) MESSAGE_MAP_ENTRY(WM_NOTIFY, code, id, Notify, memberFxn)
