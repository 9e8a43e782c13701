#!/usr/bin/python3
"""The built program under an X11 window manager (openbox on Xvfb), driven only from outside.

What the window manager adds to the bare X server: the frame's close box and Alt+F4, which
must ask before the program ends; the minimum size, which must stop a corner being dragged
further; maximise and restore, after which every control must sit where its anchor keeps it.
Input is real X input (xdotool), controls and their places come from the accessibility
tree, the window's geometry and hints from the X server (xdotool, xprop).

    desktop_openbox.py PATH-TO-LAPIDO
"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # nothing written into the source tree
import desktop as D  # noqa: E402
import desktop_x11 as X  # noqa: E402
import pixels as P  # noqa: E402

STAGE = "desktop_openbox"
# Where the corner is dragged to, from the window's top-left: far inside any minimum size.
DRAG_TO = (60, 60)
# The smallest the whole window may be, frame included.
MINIMUM_WINDOW = (480, 400)
# The pointer's motions at the end of a drag until the window manager follows it.
DRAG_STEPS = 6


def xprop(session, *args):
    result = subprocess.run(["xprop", *map(str, args)], env=session.env, capture_output=True,
                            text=True, timeout=D.REACT_TIMEOUT + 10)
    return result.stdout


def start_openbox(session):
    D.require_programs("openbox", "xprop", "xwininfo")
    proc = session.start(["openbox", "--sm-disable"], log="openbox")

    def managing():
        if proc.poll() is not None:
            raise D.SetupError(f"openbox did not start: {D.log_tail(proc.log_path)}")
        return "window id #" in xprop(session, "-root", "_NET_SUPPORTING_WM_CHECK")

    if not D.poll(managing, D.SETUP_TIMEOUT, interval=0.05):
        raise D.SetupError(f"openbox did not start: {D.log_tail(proc.log_path) or 'no WM'}")
    # The first key from the test's input device switches the server's keyboard map, and
    # openbox drops its key bindings while it takes them up again: a shortcut pressed then is
    # lost. That first key is made here, long before any shortcut.
    X.key(session, "shift")
    return proc


def frame_extents(session, window):
    """(left, right, top, bottom) of the frame around window; None until it is framed."""
    found = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)",
                      xprop(session, "-id", window, "_NET_FRAME_EXTENTS"))
    return tuple(int(n) for n in found.groups()) if found else None


def geometry(session, window):
    """The window's client area (x, y, width, height) on the screen."""
    # Not xdotool's: it counts the frame's offset twice once the window is reparented.
    result = subprocess.run(["xwininfo", "-id", str(window)], env=session.env,
                            capture_output=True, text=True, timeout=D.REACT_TIMEOUT + 10)
    fields = dict(re.findall(r"^\s*(Absolute upper-left [XY]|Width|Height):\s*(-?\d+)",
                             result.stdout, re.M))
    try:
        return tuple(int(fields[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y",
                                              "Width", "Height"))
    except KeyError:
        return None


def minimum_size(session, window):
    found = re.search(r"minimum size: (\d+) by (\d+)", xprop(session, "-id", window,
                                                             "WM_NORMAL_HINTS"))
    return (int(found.group(1)), int(found.group(2))) if found else None


def active_window(session):
    found = re.search(r"window id # (0x[0-9a-f]+)", xprop(session, "-root", "_NET_ACTIVE_WINDOW"))
    return int(found.group(1), 16) if found else None


def wm_class(session, window):
    return re.findall(r'"([^"]*)"', xprop(session, "-id", window, "WM_CLASS"))


def drag(session, window, start, end, button=1):
    """A press at start, the pointer moved to end, and, once the window manager has changed
    the window's geometry, the release."""
    before = geometry(session, window)
    # The first motion past the drag threshold only starts the window manager's resize, which
    # then follows the motions that come after it: the pointer moves on until it does.
    X.xdotool(session, "mousemove", start[0], start[1], "mousedown", button, "mousemove",
              start[0] + (end[0] - start[0]) // DRAG_STEPS,
              start[1] + (end[1] - start[1]) // DRAG_STEPS)
    for step in range(DRAG_STEPS):
        X.xdotool(session, "mousemove", end[0] + step % 2, end[1])
        if D.poll(lambda: geometry(session, window) != before, D.REACT_TIMEOUT / DRAG_STEPS):
            break
    X.xdotool(session, "mouseup", button)


def title_point(session, window):
    x, y, w, _ = geometry(session, window)
    top = frame_extents(session, window)[2]
    return x + w // 2, y - top // 2


def double_click_title(session, window):
    x, y = title_point(session, window)
    X.xdotool(session, "mousemove", x, y, "click", "--repeat", 2, 1)


# --------------------------------------------------------------------------------------
# The layout


def layout(lapido):
    """Each control the dialog shows, with its rectangle relative to the dialog, and the
    dialog's size."""
    dx, dy, dw, dh = D.extents(lapido.dialog)
    places = {}
    for control, obj in lapido.controls.items():
        if X.is_dialog_control(control) and D.showing(obj):
            x, y, w, h = D.extents(obj)
            places[control] = (x - dx, y - dy, w, h)
    return places, (dw, dh)


def anchoring_faults(before, after):
    """What breaks the anchors between two layouts: a control keeps its size and its
    distance to one side of each axis, the view keeps its distance to all four."""
    (one, (w1, h1)), (two, (w2, h2)) = before, after
    faults = []
    for control, (x, y, w, h) in one.items():
        if control not in two:
            faults.append(f"{control[1]!r} gone")
            continue
        x2, y2, cw, ch = two[control]
        left, right = x == x2, w1 - x - w == w2 - x2 - cw
        top, bottom = y == y2, h1 - y - h == h2 - y2 - ch
        if control == ("frame", "3D view"):
            ok = left and right and top and bottom
        else:
            ok = (w, h) == (cw, ch) and (left or right) and (top or bottom)
        if not ok:
            faults.append(f"{control[1].splitlines()[0]!r} {(x, y, w, h)} in {w1}x{h1} -> "
                          f"{(x2, y2, cw, ch)} in {w2}x{h2}")
    return faults


# --------------------------------------------------------------------------------------
# The checks


def check_class_and_minimum(checks, session, lapido, artifacts):
    names = wm_class(session, lapido.window)
    checks.check(f"the window's class is {D.WM_CLASS!r}, as the desktop entry says",
                 names[:1] == [D.WM_CLASS], f"WM_CLASS {names}")

    start = geometry(session, lapido.window)
    left, right, top, bottom = frame_extents(session, lapido.window)
    # The minimum is the whole window's, frame included.
    frame = (left + right, top + bottom)
    rule = (MINIMUM_WINDOW[0] - frame[0], MINIMUM_WINDOW[1] - frame[1])
    x, y, w, h = start
    # The frame's bottom-right corner grip, dragged up and left past the minimum size.
    corner = (x + w + right - 2, y + h + bottom - 2)
    drag(session, lapido.window, corner, (x + DRAG_TO[0], y + DRAG_TO[1]))

    def stopped():
        size = geometry(session, lapido.window)[2:]
        return size if rule[0] <= size[0] <= rule[0] + frame[0] and \
            rule[1] <= size[1] <= rule[1] + frame[1] else None

    size = D.poll(stopped, D.REACT_TIMEOUT) or geometry(session, lapido.window)[2:]
    X.screenshot(session).save_png(os.path.join(artifacts, "minimum.png"))
    # A window not yet resized may still count its minimum without the frame: it then stops
    # up to a frame's size early, which a user does not see.
    checks.check("a corner dragged past the minimum size stops at it",
                 stopped() is not None,
                 f"{w}x{h} dragged to {size[0]}x{size[1]}; the minimum is "
                 f"{MINIMUM_WINDOW[0]}x{MINIMUM_WINDOW[1]} with the frame, {rule[0]}x{rule[1]} "
                 f"inside it; the window asks for {minimum_size(session, lapido.window)}")
    drag(session, lapido.window, (x + size[0] + right - 2, y + size[1] + bottom - 2), corner)
    D.poll(lambda: geometry(session, lapido.window)[2:] == start[2:], D.REACT_TIMEOUT)


def check_maximise(checks, session, lapido, artifacts):
    normal = layout(lapido)
    start = geometry(session, lapido.window)
    double_click_title(session, lapido.window)
    grown = D.poll(lambda: layout(lapido)[1][0] > normal[1][0] and
                   not anchoring_faults(normal, layout(lapido)), D.REACT_TIMEOUT)
    big = layout(lapido)
    X.screenshot(session).save_png(os.path.join(artifacts, "maximised.png"))
    faults = anchoring_faults(normal, big)
    checks.check("maximised (a double click on the title), each control keeps its anchor",
                 bool(grown) and not faults,
                 f"{normal[1][0]}x{normal[1][1]} -> {big[1][0]}x{big[1][1]}; " +
                 ("; ".join(faults[:4]) or "every control in place"))

    double_click_title(session, lapido.window)
    back = D.poll(lambda: layout(lapido) == normal, D.REACT_TIMEOUT)
    after = layout(lapido)
    moved = [f"{k[1].splitlines()[0]!r} {normal[0][k]} -> {after[0].get(k)}"
             for k in normal[0] if after[0].get(k) != normal[0][k]]
    checks.check("restored, every control is back where it was",
                 bool(back) and geometry(session, lapido.window)[2:] == start[2:],
                 f"{after[1][0]}x{after[1][1]}; " + ("; ".join(moved[:4]) or "all in place"))


def close_box(session, window):
    """The frame's close box, the right-most button of the title bar."""
    x, y, w, _ = geometry(session, window)
    _, right, top, _ = frame_extents(session, window)
    return x + w + right - top // 2, y - top // 2


def body(checks):
    exe = D.program_argument()
    artifacts = P.artifacts_dir(STAGE)
    with D.Session("openbox") as session:
        X.start_xvfb(session)
        start_openbox(session)
        session.start_session_bus()
        session.start_accessibility_bus()

        lapido = X.Lapido(session, exe)
        D.wait_for("the window's frame", lambda: frame_extents(session, lapido.window),
                   D.REACT_TIMEOUT)
        check_class_and_minimum(checks, session, lapido, artifacts)
        check_maximise(checks, session, lapido, artifacts)

        X.click(session, close_box(session, lapido.window))
        question = lapido.question()
        kept = question is not None and lapido.answer(question, ok=False) and lapido.running()
        checks.check("the frame's close box asks '  Close ? ' and Cancel keeps the program",
                     bool(kept))
        X.click(session, close_box(session, lapido.window))
        X.check_ok_ends(checks, lapido, "the frame's close box")
        session.stop(lapido.proc)

        lapido = X.Lapido(session, exe)
        # The window manager closes the active window: a new one is made active.
        D.wait_for("the window to be active", lambda: active_window(session) == lapido.window,
                   D.REACT_TIMEOUT)
        X.key(session, "alt+F4")
        X.check_ok_ends(checks, lapido, "Alt+F4")
        session.stop(lapido.proc)


if __name__ == "__main__":
    sys.exit(D.run_stage(STAGE, body))
