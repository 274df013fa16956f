#!/usr/bin/python3
"""Reads the dialogs over AT-SPI, as a screen reader does, and checks what it would say:
the names of the fields, lists and frames, the descriptions of the angle fields, the roles (radio
buttons, the link, the table and the progress bar), the key bindings (the radio buttons'
mnemonics, the link's Enter and Space, the Browse buttons' mnemonics), the frames as the groups
of their radio buttons, the About box's icon, and the results that Convert and Find announce.

    accessibility_tree.py <accessible_dialogs program>

Run inside a D-Bus session of its own with an X server (dbus-run-session -- xvfb-run -a ...):
the program's Qt joins the accessibility bus that the session starts for it.
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

CONVERTER = "Tessivon UTM Projection Utility"
FIND = "Find UTM"
CONVERT_FILE = "Convert file"
ABOUT = "About projkit"
NOTE = ("Note: To entre in deg,min,sec, use comma (,) to separate digits "
        "( e.g. 34 deg. 12 min. and 33.55 sec. is 34,12,33.55 )")

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def start(program):
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    child = subprocess.Popen([program], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    line = child.stdout.readline().decode().strip()
    if line != "ready":
        child.kill()
        sys.exit("the dialogs were not shown (%r)" % line)
    return child


def application_of(pid):
    """The program's accessible application, once it has its four windows on the bus."""
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid and app.childCount >= 4:
                    return app
            except Exception:  # an application that left the bus meanwhile
                pass
        time.sleep(0.1)
    sys.exit("the program never showed four windows on the accessibility bus")


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def key_bindings(node):
    """Action name -> key binding."""
    try:
        action = node.queryAction()
    except NotImplementedError:
        return {}
    return {action.getName(i): action.getKeyBinding(i) for i in range(action.nActions)}


def labelled_by(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def find_one(window, role, name):
    found = [n for n in descendants(window) if n.getRole() == role and n.name == name]
    check(len(found) == 1, "%s: one %s named %r, found %d" % (window.name, role, name, len(found)))
    return found[0] if found else None


# The program's radio buttons; none of them may pose as a check box.
RADIOS = {"LL to UTM", "UTM to LL", "deg,min,sec", "decimal"}


def check_common(window):
    """What every dialog owes a screen reader: no unnamed field, no radio button posing as a
    check box."""
    for node in descendants(window):
        role = node.getRole()
        check(role != pyatspi.ROLE_CHECK_BOX or node.name not in RADIOS,
              "%s: %r is a check box to assistive technology" % (window.name, node.name))
        if role in (pyatspi.ROLE_TEXT, pyatspi.ROLE_TABLE, pyatspi.ROLE_PROGRESS_BAR):
            check(node.name != "", "%s: a %s without a name" % (window.name, node.getRoleName()))
        if role == pyatspi.ROLE_COMBO_BOX:
            # Qt names a list by its current item on this desktop and labels it by a relation,
            # which is how screen readers here read a labelled list.
            check(labelled_by(node) != [] or node.name != "",
                  "%s: a list that no label names" % window.name)


def check_radio(window, name, key):
    node = find_one(window, pyatspi.ROLE_RADIO_BUTTON, name)
    if node is not None and key is not None:
        bindings = {b.lower() for b in key_bindings(node).values()}
        check(key.lower() in bindings,
              "%s: radio button %r has the key bindings %r, not %r" % (
                  window.name, name, sorted(bindings), key))


def check_converter(window):
    check_common(window)
    spheroid = [n for n in descendants(window) if n.getRole() == pyatspi.ROLE_COMBO_BOX]
    check(len(spheroid) == 1 and labelled_by(spheroid[0]) == ["Spheroid:"],
          "converter: the spheroid list is not labelled by \"Spheroid:\"")
    for name, label, description in (("UTM Zone", "UTM Zone:", ""), ("Lat", "Lat:", NOTE),
                                      ("Long", "Long:", NOTE), ("UTM X", "UTM X:", ""),
                                      ("UTM Y", "UTM Y:", "")):
        field = find_one(window, pyatspi.ROLE_TEXT, name)
        if field is not None:
            check(field.description == description,
                  "converter: %r is described as %r" % (name, field.description))
            check(labelled_by(field) == [label],
                  "converter: %r is labelled by %r" % (name, labelled_by(field)))
    for frame in ("Angle format", "Direction"):
        find_one(window, pyatspi.ROLE_PANEL, frame)
    # The frame is the radio buttons' group: its name and each button's place are read.
    for name, frame in (("LL to UTM", "Direction"), ("UTM to LL", "Direction"),
                        ("deg,min,sec", "Angle format"), ("decimal", "Angle format")):
        radios = [n for n in descendants(window)
                  if n.getRole() == pyatspi.ROLE_RADIO_BUTTON and n.name == name]
        parent = radios[0].parent if radios else None
        check(parent is not None and parent.name == frame,
              "converter: %r stands in %r, not in the frame %r" % (
                  name, parent.name if parent is not None else None, frame))
    for name, key in (("LL to UTM", "Alt+L"), ("UTM to LL", "Alt+U"),
                      ("deg,min,sec", "Alt+D"), ("decimal", "Alt+E")):
        check_radio(window, name, key)
    link = find_one(window, pyatspi.ROLE_LINK, "https://projkit.example.org/")
    if link is not None:
        bindings = key_bindings(link)
        check(set(bindings.get("Press", "").split(";")) == {"Enter", "Space"},
              "converter: the link's press action has the keys %r" % bindings)
        check(link.getState().contains(pyatspi.STATE_FOCUSABLE),
              "converter: the link cannot take the focus")


def check_find(window):
    check_common(window)
    for name, label in (("Lat", "Lat:"), ("Long", "Long:"), ("UTM Zone", "UTM Zone:")):
        field = find_one(window, pyatspi.ROLE_TEXT, name)
        if field is not None:
            check(labelled_by(field) == [label],
                  "Find: %r is labelled by %r" % (name, labelled_by(field)))


def check_about(window):
    check_common(window)
    find_one(window, pyatspi.ROLE_IMAGE, "projkit icon")


def press(window, name):
    button = find_one(window, pyatspi.ROLE_PUSH_BUTTON, name)
    if button is None:
        return
    action = button.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == "Press":
            action.doAction(i)
            return
    failures.append("%s: %r has no press action" % (window.name, name))


def announced(window, name, parts):
    """Presses the button and waits for a description change that says every part."""
    heard = []

    def listen(event):
        try:
            heard.append(event.source.description or "")
        except Exception:  # the source left the bus meanwhile
            pass

    pyatspi.Registry.registerEventListener(listen, "object:property-change:accessible-description")
    try:
        press(window, name)
        context = GLib.MainContext.default()
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if any(all(part in text for part in parts) for text in heard):
                return
            context.iteration(False)
            time.sleep(0.01)
    finally:
        pyatspi.Registry.deregisterEventListener(listen,
                                                 "object:property-change:accessible-description")
    failures.append("%s: %r announced %r, not %r" % (window.name, name, heard, parts))


def check_convert_file(window):
    check_common(window)
    for name in ("LL to UTM", "UTM to LL"):
        check_radio(window, name, None)
    # The zone letters count only going back to latitude and longitude: disabled here, without
    # an action to bind a key to.
    find_one(window, pyatspi.ROLE_CHECK_BOX, "Zone letters N and S are hemispheres")
    for name, key in (("Decimal comma (40,446)", "Alt+C"), ("Convergence and scale", "Alt+A")):
        box = find_one(window, pyatspi.ROLE_CHECK_BOX, name)
        if box is not None:
            bindings = {b.lower() for b in key_bindings(box).values()}
            check(key.lower() in bindings,
                  "Convert file: %r has the key bindings %r" % (name, sorted(bindings)))
    lists = [n for n in descendants(window) if n.getRole() == pyatspi.ROLE_COMBO_BOX]
    labels = {label for node in lists for label in labelled_by(node)}
    for label in ("Read angles:", "Write angles:", "Spheroid:", "Hemisphere:", "Field separator:",
                  "Numbers:", "Latitude:", "Longitude:", "Zone:"):
        check(label.replace("&", "") in {l.replace("&", "") for l in labels},
              "Convert file: no list is labelled by %r (labels: %r)" % (label, sorted(labels)))
    for name, label in (("Input file", "Input file:"), ("Output file", "Output file:"),
                        ("UTM Zone", "UTM Zone:")):
        field = find_one(window, pyatspi.ROLE_TEXT, name)
        # The frame a field stands in labels it too.
        if field is not None:
            check(label in labelled_by(field),
                  "Convert file: %r is labelled by %r" % (name, labelled_by(field)))
    for name, key in (("Browse for the input file", "Alt+B"),
                      ("Browse for the output file", "Alt+W")):
        button = find_one(window, pyatspi.ROLE_PUSH_BUTTON, name)
        if button is not None:
            bindings = {b.lower() for b in key_bindings(button).values()}
            check(key.lower() in bindings,
                  "Convert file: %r has the key bindings %r" % (name, sorted(bindings)))
    find_one(window, pyatspi.ROLE_TABLE, "Preview")
    find_one(window, pyatspi.ROLE_PROGRESS_BAR, "Progress")


def main():
    child = start(sys.argv[1])
    try:
        app = application_of(child.pid)
        windows = {}
        for i in range(app.childCount):
            window = app.getChildAtIndex(i)
            if window is not None:
                windows[window.name] = window
        checks = ((CONVERTER, check_converter), (FIND, check_find),
                  (CONVERT_FILE, check_convert_file), (ABOUT, check_about))
        for title, check_window in checks:
            if title in windows:
                check_window(windows[title])
            else:
                failures.append("no window %r among %r" % (title, sorted(windows)))
        # The results appear away from the focus: a screen reader hears them.
        if CONVERTER in windows:
            announced(windows[CONVERTER], "Convert", ["UTM X 500000", "UTM Y "])
        if FIND in windows:
            announced(windows[FIND], "Find", ["UTM Zone 18S"])
    finally:
        child.stdin.close()
        try:
            status = child.wait(timeout=10)
            # A sanitizer's report ends the program with a status of its own.
            check(status == 0, "the program ended with status %d" % status)
        except subprocess.TimeoutExpired:
            child.kill()
            failures.append("the program did not end when its input closed")
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print("the dialogs read as they should over AT-SPI")


if __name__ == "__main__":
    main()
