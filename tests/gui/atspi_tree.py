#!/usr/bin/python3
"""The window as a screen reader finds it through the AT-SPI bridge.

usage: atspi_tree.py PELKO PROJECT.mcp

Starts a private session bus with the accessibility bus on it, an Xvfb
display, and Pelko on the project with the bridge always on; then walks the
main window's tree and checks that every command (the list comes from
"pelko --list-commands") is there as a menu item or a button of that name,
and that the frame strip's cards read "Frame 1, 120 msec, selected".
Exits 77 (skipped) when Xvfb, the session bus, the accessibility bus or
pyatspi is missing.
"""

import importlib.util
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
INNER = "PELKO_ATSPI_INNER"
# Commands offered only in a tool button's drop-down (Run's): the drop-down
# is a pop-up made when it opens, and opening it through its ShowMenu action
# holds the reply until the pop-up closes, so the walk cannot reach them.
# Their button must be there with that action instead.
DROP_DOWN_ONLY = {"ItemTestAVI": "Run", "ItemTestGIF": "Run"}


def skip(why):
    print("atspi_tree: skipped: " + why)
    sys.exit(SKIP)


def fail(why):
    print("atspi_tree: FAILED: " + why)
    sys.exit(1)


def find_launcher(name):
    for folder in ("/usr/libexec", "/usr/lib/at-spi2-core", "/usr/lib/x86_64-linux-gnu/at-spi2-core"):
        path = os.path.join(folder, name)
        if os.access(path, os.X_OK):
            return path
    return shutil.which(name)


def commands(pelko, env):
    out = subprocess.run([pelko, "--list-commands"], env=dict(env, QT_QPA_PLATFORM="offscreen"),
                         capture_output=True, text=True, timeout=60)
    if out.returncode != 0:
        fail("pelko --list-commands: " + out.stderr)
    listed = [line.split("\t", 1) for line in out.stdout.splitlines() if "\t" in line]
    if len(listed) < 20:
        fail("pelko --list-commands listed %d commands" % len(listed))
    return listed


def stop(process):
    process.terminate()
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def start_xvfb():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            skip("Xvfb did not start")
        number += chunk
    os.close(read)
    return xvfb, ":" + number.decode().strip()


def wait_for(what, probe, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = probe()
        if found:
            return found
        time.sleep(0.3)
    fail("timed out waiting for " + what)


def walk(node, depth=0):
    """Every accessible below node (the cards of a long strip only the first few)."""
    yield node
    if depth > 30:
        return
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(min(count, 200)):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            yield from walk(child, depth + 1)


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def check(pelko, project):
    import pyatspi

    listed = commands(pelko, os.environ)
    home = tempfile.mkdtemp(prefix="pelko-atspi-")
    os.chmod(home, 0o700)
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_ACCESSIBILITY="1", HOME=home, XDG_CONFIG_HOME=home + "/c", XDG_DATA_HOME=home + "/d",
               XDG_RUNTIME_DIR=home)
    app = subprocess.Popen([pelko, project], env=env)
    try:
        desktop = pyatspi.Registry.getDesktop(0)

        def application():
            # ours by its process: the name on the bus is the application's
            # name ("Pelko"), and another Pelko may share the bus
            for i in range(desktop.childCount):
                a = desktop.getChildAtIndex(i)
                try:
                    if a is not None and a.get_process_id() == app.pid:
                        return a
                except Exception:
                    pass
            return None

        found = wait_for("Pelko on the accessibility bus", application)

        def cards():
            return [n for n in walk(found) if n.getRole() == pyatspi.ROLE_LIST_ITEM
                    and n.name.startswith("Frame ")]

        shown = wait_for("the frame strip's cards", cards)
        nodes = list(walk(found))
        named = {}
        for n in nodes:
            named.setdefault(n.name, set()).add(n.getRoleName())

        kinds = {"menu item", "check menu item", "radio menu item", "push button", "toggle button"}
        missing = [f"{cid} ({caption})" for cid, caption in listed
                   if cid not in DROP_DOWN_ONLY and not named.get(caption, set()) & kinds]
        ids = {cid for cid, _ in listed}
        for cid, button in DROP_DOWN_ONLY.items():
            if cid not in ids:
                fail("%s is no longer a command: update DROP_DOWN_ONLY" % cid)
            if not any(n.name == button and "ShowMenu" in actions(n) for n in nodes
                       if n.getRoleName() == "push button"):
                missing.append(f"{cid} (the drop-down of the {button!r} button)")

        first = shown[0]
        pattern = r"Frame 1, \d+ msec(, selected)?"
        if not re.fullmatch(pattern, first.name):
            fail("the first card reads %r" % first.name)
        if not first.name.endswith(", selected"):
            # the card's action selects it, as a click does
            first.queryAction().doAction(0)
            wait_for("the first card selected", lambda: first.name.endswith(", selected"), 5)
        if not first.getState().contains(pyatspi.STATE_SELECTED):
            fail("the selected first card has no selected state")
        print("atspi_tree: %d commands, %d cards; first card %r" % (len(listed), len(shown), first.name))
        if missing:
            fail("commands not found by name: " + ", ".join(missing))
    finally:
        stop(app)
        stop(xvfb)
        shutil.rmtree(home, ignore_errors=True)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    pelko, project = sys.argv[1], os.path.abspath(sys.argv[2])
    if importlib.util.find_spec("pyatspi") is None:
        skip("python3-pyatspi is not installed")
    if not shutil.which("Xvfb"):
        skip("Xvfb is not installed")
    launcher = find_launcher("at-spi-bus-launcher")
    if not launcher or not find_launcher("at-spi2-registryd"):
        skip("at-spi2-core (the accessibility bus) is not installed")
    if os.environ.get(INNER) != "1":
        if not shutil.which("dbus-run-session"):
            skip("dbus-run-session is not installed")
        # the accessibility bus's socket goes into the runtime folder: a
        # private one, so that runs side by side do not share it
        runtime = tempfile.mkdtemp(prefix="pelko-atspi-run-")
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime, **{INNER: "1"})
        env.pop("AT_SPI_BUS_ADDRESS", None)
        try:
            return subprocess.call(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__),
                                    pelko, project], env=env)
        finally:
            shutil.rmtree(runtime, ignore_errors=True)
    bus = subprocess.Popen([launcher, "--launch-immediately"], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    try:
        time.sleep(1)
        if bus.poll() is not None:
            skip("the accessibility bus did not start")
        check(pelko, project)
    finally:
        stop(bus)
    return 0


if __name__ == "__main__":
    sys.exit(main())
