#!/usr/bin/python3
"""The built program on KDE's compositor: kwin_wayland headless (its virtual backend), the
program natively on Wayland and through KWin's Xwayland.

What KDE shows of the program: the stone in the view on every start (the program is started
again and again, natively and through Xwayland), and the app id by which KWin finds the
window's desktop entry (natively the entry's name; through Xwayland the window's class).
KWin offers no input for Wayland clients, so the program is read, not driven: the window's
place and app id come from a KWin script run over D-Bus, the picture from spectacle.

kwin_wayland and the program run as the unprivileged test user, like the sway stage.

    desktop_kde.py PATH-TO-LAPIDO
"""

import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # nothing written into the source tree
import desktop as D  # noqa: E402
import pixels as P  # noqa: E402

STAGE = "desktop_kde"
SIZE = (1280, 1024)
SOCKET = "lapido-kwin"
# Starts of the program natively on Wayland and through Xwayland: an empty view that shows
# on some starts only must show here.
WAYLAND_STARTS = 20
XWAYLAND_STARTS = 4
# The whole stage as the test user, set-up included.
STAGE_TIMEOUT = 200
# How long a started program may take to show the stone in its view.
STONE_TIMEOUT = 15.0

# Prints each window KWin manages, one line each, after a marker that tells the lines of one
# run of the script from the others.
WINDOWS_SCRIPT = """
for (const w of workspace.clientList()) {
    const g = w.bufferGeometry;
    print("%(marker)s|" + w.pid + "|" + w.caption + "|" + w.desktopFileName + "|" +
          w.resourceClass + "|" + g.x + "|" + g.y + "|" + g.width + "|" + g.height);
}
print("%(marker)s|end");
"""


class KWin:
    def __init__(self, session, socket=SOCKET):
        D.require_programs("kwin_wayland", "spectacle")
        self.session = session
        self.runs = 0
        # The installed binary carries a file capability that this kind of machine refuses
        # to execute; a plain copy of it runs.
        binary = session.path("kwin_wayland")
        shutil.copyfile(shutil.which("kwin_wayland"), binary)
        os.chmod(binary, 0o755)
        reporter = session.display_reporter(stays=False)
        env = dict(session.env)
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        env["QT_LOGGING_RULES"] = "kwin_scripting.debug=true"  # where a script's print goes
        self.proc = session.start([binary, "--virtual", "--width", str(SIZE[0]), "--height",
                                   str(SIZE[1]), "--xwayland", "--socket", socket, reporter],
                                  env=env, log="kwin")

        session.wait_compositor("kwin_wayland", self.proc, socket)

    def windows(self):
        """{pid: (caption, desktopFileName, resourceClass, (x, y, w, h))} of KWin's windows;
        the rectangle is the surface's (a Wayland window's content, an X11 window's frame)."""
        self.runs += 1
        marker = f"lapido-windows-{self.runs}"
        path = self.session.path(f"{marker}.js")
        with open(path, "w") as f:
            f.write(WINDOWS_SCRIPT % {"marker": marker})
        D.dbus_call(self.session, "org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting",
                    "loadScript", "(ss)", (path, marker))
        D.dbus_call(self.session, "org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting",
                    "start", "()", ())
        lines = D.wait_for("KWin's list of windows", lambda: self._printed(marker), D.REACT_TIMEOUT)
        D.dbus_call(self.session, "org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting",
                    "unloadScript", "(s)", (marker,))
        found = {}
        for fields in lines:
            if len(fields) == 9 and fields[1].isdigit():
                found[int(fields[1])] = (fields[2], fields[3], fields[4],
                                         tuple(int(float(v)) for v in fields[5:9]))
        return found

    def _printed(self, marker):
        with open(self.proc.log_path, errors="replace") as f:
            lines = [line.strip().split(marker + "|", 1)[1].split("|")
                     for line in f if marker + "|" in line]
        if ["end"] not in lines:
            return None
        return [[marker] + fields for fields in lines[:lines.index(["end"])]]

    def window_of(self, pid):
        window = self.windows().get(pid)
        return window if window is not None and window[0] == D.CAPTION else None

    def screenshot(self):
        path = self.session.path("screen.ppm")
        if os.path.exists(path):
            os.remove(path)
        subprocess.run(["spectacle", "-b", "-n", "-f", "-o", path], env=self._spectacle_env,
                       capture_output=True, timeout=30)
        with open(path, "rb") as f:
            return P.read_ppm(f.read())

    @property
    def _spectacle_env(self):
        env = dict(self.session.env)
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        env["QT_QPA_PLATFORM"] = "wayland"
        return env


def start(session, kwin, exe, platform, artifacts, index):
    """One start: whether the stone showed in the view, the window KWin reports, and what
    the view showed."""
    proc = session.start_program(exe, {"QT_QPA_PLATFORM": platform})
    try:
        app = D.find_application(proc.pid)
        dialog = D.main_dialog(app)
        D.wait_for("the panel's first value",
                   lambda: D.text(D.find(dialog, "text", "Table Semi-Diameter")), D.START_TIMEOUT)
        frame = D.find(dialog, "frame", "3D view")
        last = {}

        def stone():
            # Read afresh each time: KWin may place the window after it first lists it.
            window = D.wait_for("the window in KWin's list", lambda: kwin.window_of(proc.pid),
                                D.START_TIMEOUT)
            if platform == "wayland":
                # A Wayland client knows no screen coordinates: its surface's place is KWin's.
                vx, vy, vw, vh = D.extents(frame, "window")
                view = (window[3][0] + vx, window[3][1] + vy, vw, vh)
            else:
                view = D.extents(frame, "screen")
            image = kwin.screenshot()
            box = P.stone_box(P.picture_mask(image, view))
            last.update(window=window, image=image, view=view, box=box)
            return P.stone_at_centre(box, view)

        shown = bool(D.poll(stone, STONE_TIMEOUT, interval=0.1))
        if not shown:
            last["image"].save_png(os.path.join(artifacts, f"{platform}-{index}-empty.png"))
        elif index == 1:
            last["image"].save_png(os.path.join(artifacts, f"{platform}.png"))
        return shown, last["window"], P.describe_stone(last["box"], last["view"])
    finally:
        session.stop(proc)


def repeated_starts(checks, session, exe, platform, starts, artifacts, expected_id, fresh):
    """The program started again and again; with fresh, each time on a KWin of its own: the
    first window of a KWin just started meets it at its slowest, and the view's first frame
    was lost on some of those starts."""
    empty = []
    ids = set()
    kwin = None
    for index in range(1, starts + 1):
        began = time.monotonic()
        if kwin is None or fresh:
            if kwin is not None:
                session.stop(kwin.proc)
            kwin = KWin(session, f"{SOCKET}-{platform}-{index}")
        shown, window, detail = start(session, kwin, exe, platform, artifacts, index)
        print(f"    {platform} start {index}: " +
              ("stone" if shown else f"EMPTY, window {window[3]}, {detail}") +
              f" ({time.monotonic() - began:.1f} s)", flush=True)
        ids.add(window[1] if platform == "wayland" else window[2])
        if not shown:
            empty.append(f"start {index}: {detail}")
    session.stop(kwin.proc)
    where = "natively on Wayland" if platform == "wayland" else "through Xwayland"
    kwins = "each on a KWin just started" if fresh else "on one KWin"
    checks.check(f"{where}, the stone shows in the view on each of {starts} starts, {kwins}",
                 not empty,
                 f"empty on {len(empty)} of {starts}: " + "; ".join(empty[:3]) if empty else "")
    what = "desktopFileName" if platform == "wayland" else "resourceClass"
    checks.check(f"{where}, KWin's {what} is {expected_id!r}", ids == {expected_id},
                 f"KWin reports {sorted(ids)}")


def stage_as_test_user(checks, exe, artifacts):
    with D.Session("kde") as session:
        session.start_session_bus()
        session.start_accessibility_bus()
        repeated_starts(checks, session, exe, "wayland", WAYLAND_STARTS, artifacts, D.APP_ID,
                        fresh=True)
        repeated_starts(checks, session, exe, "xcb", XWAYLAND_STARTS, artifacts, D.WM_CLASS,
                        fresh=False)


if __name__ == "__main__":
    sys.exit(D.main_as_test_user(STAGE, __file__, stage_as_test_user, STAGE_TIMEOUT))
