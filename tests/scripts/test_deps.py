#!/usr/bin/env python3
"""scripts/deps.sh without a switch (what scripts/start.sh installs) against this machine:
it names no package of the test, packaging or fuzz lists, and every file that the program's
CMake targets, its run and start.sh's commands use belongs to a package that the list brings
(the listed packages and what they depend on, as apt installs them) or to the base system.

    test_deps.py <repository root>
"""
import glob
import os
import re
import shutil
import subprocess
import sys

# What the program's build links, by imported target, and where each comes from.
TARGET_FILES = {
    "Qt6::Core": ["/usr/lib/*/cmake/Qt6Core/Qt6CoreConfig.cmake"],
    "Qt6::Gui": ["/usr/lib/*/cmake/Qt6Gui/Qt6GuiConfig.cmake"],
    "Qt6::Widgets": ["/usr/lib/*/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake"],
    "OpenGL::GL": ["/usr/include/GL/gl.h", "/usr/lib/*/libOpenGL.so", "/usr/lib/*/libGLX.so"],
    "OpenGL::GLU": ["/usr/include/GL/glu.h", "/usr/lib/*/libGLU.so"],
    "Iconv::Iconv": ["/usr/include/iconv.h"],
}
# What the program loads at run time (X11's window-system plugin, Mesa's software GL, the
# labels' monospace font) and the commands start.sh reaches without naming them.
RUN_FILES = [
    "/usr/lib/*/qt6/plugins/platforms/libqxcb.so",
    "/usr/lib/*/libGLX_mesa.so.0",
    "/usr/lib/*/dri/swrast_dri.so",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
]
IMPLIED_COMMANDS = ["c++", "make", "xauth"]  # CMake's compiler and generator; xvfb-run's
TEST_ONLY_LISTS = ["PACKAGE_PACKAGES", "TEST_PACKAGES", "FUZZ_PACKAGES"]


def bash_array(text, name):
    m = re.search(rf"^{name}=\((.*?)\)", text, re.S | re.M)
    if not m:
        raise SystemExit(f"scripts/deps.sh has no {name}")
    return set(re.sub(r"#.*", "", m.group(1)).split())


def installed_packages():
    """name -> (priority, names it depends on); the names a package provides map to it too."""
    out = subprocess.run(
        ["dpkg-query", "-W", "-f=${db:Status-Status}\t${Package}\t${Priority}\t"
         "${Depends}, ${Pre-Depends}\t${Provides}\n"],
        capture_output=True, text=True, check=True).stdout
    packages, provided = {}, {}
    for line in out.splitlines():
        status, name, priority, depends, provides = line.split("\t")
        if status in ("not-installed", "config-files"):  # unpacked is enough: its files are there
            continue
        names = {re.sub(r"[:\s(].*", "", d.strip()) for d in re.split(r"[,|]", depends)}
        packages[name] = (priority, names - {""})
        for p in re.split(r",", provides):
            provided.setdefault(re.sub(r"[:\s(].*", "", p.strip()), set()).add(name)
    return packages, provided


def closure(roots, packages, provided):
    seen, todo = set(), list(roots)
    while todo:
        name = todo.pop()
        for real in {name} | provided.get(name, set()):
            if real in seen or real not in packages:
                continue
            seen.add(real)
            todo.extend(packages[real][1])
    return seen


def owners(paths):
    """path -> the package that installed it; one dpkg call, as each takes a while."""
    forms = {p: [os.path.realpath(p), p, re.sub(r"^/usr", "", os.path.realpath(p))] for p in paths}
    out = subprocess.run(["dpkg", "-S"] + sorted({f for fs in forms.values() for f in fs}),
                         capture_output=True, text=True).stdout
    found = {}
    for line in out.splitlines():
        pkgs, _, path = line.partition(": ")
        found[path] = pkgs.split(",")[0].split(":")[0].strip()
    return {p: next((found[f] for f in fs if f in found), None) for p, fs in forms.items()}


def start_commands(root):
    """Every word of start.sh, outside comments, that names a program on the PATH."""
    with open(os.path.join(root, "scripts/start.sh"), encoding="utf-8") as f:
        text = "\n".join(line for line in f if not line.lstrip().startswith("#"))
    words = set(re.findall(r"[A-Za-z][\w.+-]*", text)) | set(IMPLIED_COMMANDS)
    return {w: shutil.which(w) for w in sorted(words) if shutil.which(w)}


def main():
    root = sys.argv[1]
    failed = []
    with open(os.path.join(root, "scripts/deps.sh"), encoding="utf-8") as f:
        deps = f.read()
    run_list = bash_array(deps, "BUILD_RUN_PACKAGES")
    for name in TEST_ONLY_LISTS:
        for p in sorted(run_list & bash_array(deps, name)):
            failed.append(f"{p} is in the start list and in {name}")

    packages, provided = installed_packages()
    missing = sorted(p for p in run_list if p not in packages)
    if missing:
        raise SystemExit(f"not installed here, cannot check: {missing} (bash scripts/deps.sh)")
    brought = closure(run_list, packages, provided)

    needs = []  # (what, path)
    program_cmake = [os.path.join(root, "CMakeLists.txt")] + glob.glob(
        os.path.join(root, "cmake/*.cmake")) + [
        os.path.join(root, d, "CMakeLists.txt")
        for d in ("geometry", "model", "platform", "res", "view", "ui", "app")]
    targets = set()
    for path in program_cmake:
        with open(path, encoding="utf-8") as f:
            targets |= set(re.findall(r"\b[A-Z]\w*::\w+", re.sub(r"#.*", "", f.read())))
    for target in sorted(targets):
        if target not in TARGET_FILES:
            failed.append(f"the program links {target}: add where it comes from to this test")
            continue
        for pattern in TARGET_FILES[target]:
            found = glob.glob(pattern)
            if not found:
                failed.append(f"{target}: nothing at {pattern}")
            needs += [(target, path) for path in found[:1]]
    for pattern in RUN_FILES:
        found = glob.glob(pattern)
        if not found:
            failed.append(f"the program's run: nothing at {pattern}")
        needs += [("the program's run", path) for path in found[:1]]
    commands = start_commands(root)
    needs += [(f"start.sh runs {word}", path) for word, path in commands.items()]

    owner = owners(path for _, path in needs)
    for what, path in needs:
        pkg = owner[path]
        if pkg is None:
            failed.append(f"{what}: {path} belongs to no package")
        elif pkg not in brought and packages.get(pkg, ("",))[0] != "required":
            failed.append(f"{what}: {path} comes from {pkg}, which the start list does not bring")

    for line in failed:
        print("FAIL", line)
    print(f"{len(run_list)} packages in the start list bring {len(brought)}; "
          f"{len(needs)} files checked")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
