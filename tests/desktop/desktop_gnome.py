#!/usr/bin/python3
"""The built program on GNOME's compositor: mutter headless, the program natively on Wayland
and through mutter's Xwayland.

Natively on Wayland GNOME draws no title bar: the program's toolkit draws its own, with the
caption and the close box. Input comes from mutter's remote-desktop service (pointer and
keys, as a remote user's), pictures from its screen-cast service through PipeWire, controls
from the accessibility tree. The app id is what the program tells the compositor.

mutter, PipeWire, WirePlumber and the program run as the unprivileged test user, like the
sway stage.

    desktop_gnome.py PATH-TO-LAPIDO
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

STAGE = "desktop_gnome"
SIZE = (1280, 1024)
SOCKET = "lapido-mutter"
# The whole stage as the test user, set-up included.
STAGE_TIMEOUT = 150
# The toolkit's own title bar (its close box: the right-most button, this far left of the
# window's right edge, centred in the bar) and how tall it is at least.
CLOSE_BOX_FROM_RIGHT = 17
TITLE_BAR_MIN = 20
# Input codes: evdev buttons and X key symbols.
BUTTONS = {1: 0x110, 2: 0x112, 3: 0x111}
KEYSYMS = {"Escape": 0xFF1B, "Shift_L": 0xFFE1}

RD = "org.gnome.Mutter.RemoteDesktop"
SC = "org.gnome.Mutter.ScreenCast"


class Mutter:
    def __init__(self, session):
        D.require_programs("mutter", "pipewire", "wireplumber", "gst-launch-1.0")
        self.session = session
        # Screen casts go through PipeWire, which WirePlumber must manage, or a capture hangs.
        pipewire = session.start(["pipewire"], log="pipewire")
        if not D.poll(lambda: os.path.exists(session.path("pipewire-0")) or
                      pipewire.poll() is not None, D.SETUP_TIMEOUT, interval=0.05) or \
                pipewire.poll() is not None:
            raise D.SetupError(f"pipewire did not start: {D.log_tail(pipewire.log_path)}")
        session.start(["wireplumber"], log="wireplumber")
        env = dict(session.env)
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        self.proc = session.start(["mutter", "--headless", "--wayland", "--virtual-monitor",
                                   f"{SIZE[0]}x{SIZE[1]}", f"--wayland-display={SOCKET}", "--",
                                   session.display_reporter()], env=env, log="mutter")
        session.wait_compositor("mutter", self.proc, SOCKET)
        self._start_remote_desktop()

    def _start_remote_desktop(self):
        from gi.repository import GLib

        self.rd = D.dbus_call(self.session, RD, "/org/gnome/Mutter/RemoteDesktop", RD,
                              "CreateSession", None, None)[0]
        rd_id = D.dbus_call(self.session, RD, self.rd, "org.freedesktop.DBus.Properties", "Get",
                            "(ss)", (f"{RD}.Session", "SessionId"))[0]
        cast = D.dbus_call(self.session, SC, "/org/gnome/Mutter/ScreenCast", SC, "CreateSession",
                           "(a{sv})", ({"remote-desktop-session-id": GLib.Variant("s", rd_id)},))[0]
        nodes = []
        self.session.bus.signal_subscribe(None, f"{SC}.Stream", "PipeWireStreamAdded", None,
                                          None, 0, lambda *a: nodes.append(a[5].unpack()[0]))
        # The empty connector: the primary monitor, the virtual one.
        self.stream = D.dbus_call(self.session, SC, cast, f"{SC}.Session", "RecordMonitor",
                                  "(sa{sv})", ("", {}))[0]
        D.dbus_call(self.session, RD, self.rd, f"{RD}.Session", "Start", None, None)
        self.node = D.poll(lambda: nodes and nodes[0], D.SETUP_TIMEOUT)
        if not self.node:
            raise D.SetupError("mutter's screen cast gave no PipeWire stream: " +
                               D.log_tail(self.proc.log_path))
        try:
            self.screenshot()
        except (subprocess.SubprocessError, OSError, ValueError) as error:
            raise D.SetupError(f"no picture from mutter's screen cast: {error}")
        # Its virtual keyboard drops the very first key of a session.
        self.key("Shift_L")

    def screenshot(self):
        path = self.session.path("screen.rgb")
        subprocess.run(["gst-launch-1.0", "-q", "pipewiresrc", f"path={self.node}",
                        "num-buffers=1", "!", "videoconvert", "!", "video/x-raw,format=RGB", "!",
                        "filesink", f"location={path}"], env=self.session.env,
                       capture_output=True, timeout=D.SETUP_TIMEOUT, check=True)
        with open(path, "rb") as f:
            data = f.read()
        if len(data) != SIZE[0] * SIZE[1] * 3:
            raise ValueError(f"a frame of {len(data)} bytes")
        return P.Image(SIZE[0], SIZE[1], data)

    def _notify(self, method, signature, args):
        D.dbus_call(self.session, RD, self.rd, f"{RD}.Session", method, signature, args)

    def click(self, point, button=1):
        self._notify("NotifyPointerMotionAbsolute", "(sdd)",
                     (self.stream, float(point[0]), float(point[1])))
        self._notify("NotifyPointerButton", "(ib)", (BUTTONS[button], True))
        self._notify("NotifyPointerButton", "(ib)", (BUTTONS[button], False))

    def key(self, name):
        self._notify("NotifyKeyboardKeysym", "(ub)", (KEYSYMS[name], True))
        self._notify("NotifyKeyboardKeysym", "(ub)", (KEYSYMS[name], False))


class Run:
    """One run of the program on mutter, and where its view shows on the screen."""

    def __init__(self, session, mutter, exe, platform):
        self.session = session
        self.mutter = mutter
        self.platform = platform
        env = {"QT_QPA_PLATFORM": platform}
        if platform == "wayland":
            env["WAYLAND_DEBUG"] = "client"  # the log holds what the program tells mutter
        self.proc = session.start_program(exe, env)
        self.app = D.find_application(self.proc.pid)
        self.dialog = D.main_dialog(self.app)
        D.wait_for("the panel's first value",
                   lambda: D.text(D.find(self.dialog, "text", "Table Semi-Diameter")),
                   D.START_TIMEOUT)
        self.frame = D.find(self.dialog, "frame", "3D view")
        self.image = None
        self.view = None

    def find_view(self):
        """The view on the screen, with the first screenshot that shows the stone in it."""
        if self.platform != "wayland":
            # Through Xwayland the program knows its place on the screen.
            self.view = D.extents(self.frame, "screen")

        def shown():
            self.image = self.mutter.screenshot()
            if self.platform == "wayland":
                self.view = P.find_view(self.image, D.extents(self.frame, "window")[2:])
            return self.view is not None and P.stone_at_centre(
                P.stone_box(P.picture_mask(self.image, self.view)), self.view)

        return D.poll(shown, D.START_TIMEOUT, interval=0.1)

    def check_stone(self, checks, tag, picture):
        shown = self.find_view()
        self.image.save_png(picture)
        checks.check(f"{tag}: the stone shows in the view", bool(shown),
                     P.describe_stone(P.stone_box(P.picture_mask(self.image, self.view)),
                                      self.view) if self.view else "no view found on the screen")
        return shown

    def check_ok_ends(self, checks, how):
        """how has been done: it must ask, and OK must end the program with status 0."""
        question = self.question()
        if question is not None:
            D.do_action(question[1], "Press")
        status = D.wait_exit(self.proc)
        checks.check(f"{how} asks '  Close ? ' and OK ends the program with status 0",
                     question is not None and status == 0,
                     f"status {status}" + (f"; {D.program_errors(self.proc)}" if status else ""))

    def content(self):
        """The window's content rectangle on the screen, from the view's place in it."""
        vx, vy, _, _ = D.extents(self.frame, "window")
        _, _, w, h = D.extents(self.dialog, "window")
        return self.view[0] - vx, self.view[1] - vy, w, h

    def question(self):
        return D.poll(lambda: D.close_question(self.app), D.REACT_TIMEOUT)

    def cancel(self, question):
        D.do_action(question[2], "Press")
        return D.poll(lambda: D.close_question(self.app) is None, D.REACT_TIMEOUT) and \
            self.proc.poll() is None

    def wayland_log(self, request):
        """The arguments of each such request the program made to the compositor."""
        with open(self.proc.log_path, errors="replace") as f:
            return re.findall(rf"xdg_toplevel@\d+\.{request}\(\"([^\"]*)\"\)", f.read())


def check_keys(checks, run, tag):
    run.mutter.key("Escape")
    question = run.question()
    checks.check(f"{tag}: Escape asks '  Close ? ' and Cancel keeps the program",
                 question is not None and run.cancel(question))
    x, y, w, h = run.view
    # Away from the stone, so the press neither picks nor starts a visible drag.
    run.mutter.click((x + w // 5, y + h * 4 // 5))
    run.mutter.key("Escape")
    question = run.question()
    checks.check(f"{tag}: after a press in the view, Escape still asks '  Close ? '",
                 question is not None and run.cancel(question))


def check_wayland(checks, session, mutter, exe, artifacts):
    tag = "natively on Wayland"
    run = Run(session, mutter, exe, "wayland")
    try:
        if not run.check_stone(checks, tag, os.path.join(artifacts, "wayland.png")):
            return
        ids = run.wayland_log("set_app_id")
        checks.check(f"{tag}: the app id is the desktop entry's name {D.APP_ID}",
                     ids == [D.APP_ID], f"the program sets {ids}")
        x, y, w, h = run.content()
        # The title bar is the toolkit's own: light, right above the content.
        bar = (x, y - TITLE_BAR_MIN, w, TITLE_BAR_MIN - 2)
        light = P.pixels_where(run.image, bar, [(200, 255)] * 3).count()
        titles = run.wayland_log("set_title")
        checks.check(f"{tag}: the window has a title bar of its own with the caption "
                     f"{D.CAPTION!r}", light > 0.5 * bar[2] * bar[3] and titles == [D.CAPTION],
                     f"{light} of {bar[2] * bar[3]} pixels above the content light; "
                     f"titles {titles}")
        check_keys(checks, run, tag)
        run.mutter.click((x + w - CLOSE_BOX_FROM_RIGHT, y - TITLE_BAR_MIN // 2 - 2))
        run.check_ok_ends(checks, f"{tag}: the title bar's close box")
    finally:
        session.stop(run.proc)


def check_xwayland(checks, session, mutter, exe, artifacts):
    tag = "through Xwayland"
    run = Run(session, mutter, exe, "xcb")
    try:
        shown = run.check_stone(checks, tag, os.path.join(artifacts, "xwayland.png"))
        window = X.main_window_id(session, run.proc.pid)
        names = re.findall(r'"([^"]*)"', subprocess.run(
            ["xprop", "-id", str(window), "WM_CLASS"], env=session.env, capture_output=True,
            text=True, timeout=D.REACT_TIMEOUT + 10).stdout)
        checks.check(f"{tag}: the window's class is {D.WM_CLASS!r}", names[:1] == [D.WM_CLASS],
                     f"WM_CLASS {names}")
        if shown:
            check_keys(checks, run, tag)
        D.do_action(D.find(run.dialog, "push button", "Exit"), "Press")
        run.check_ok_ends(checks, f"{tag}: Exit")
    finally:
        session.stop(run.proc)


def stage_as_test_user(checks, exe, artifacts):
    with D.Session("gnome") as session:
        session.start_session_bus()
        session.start_accessibility_bus()
        mutter = Mutter(session)
        check_wayland(checks, session, mutter, exe, artifacts)
        check_xwayland(checks, session, mutter, exe, artifacts)


if __name__ == "__main__":
    sys.exit(D.main_as_test_user(STAGE, __file__, stage_as_test_user, STAGE_TIMEOUT))
