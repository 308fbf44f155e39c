#!/usr/bin/env python3
"""Starts the reader and walks what it shows to assistive technology over AT-SPI.

Every control a person can reach (focusable, or with a press/click/toggle action,
or of a role that takes input) that is showing must have a name: a screen reader
says nothing else about it. The walk covers the reading window on a chapter, the
results page, the find dialog, the options, the translation manager and a second
window, and reads a verse of the chapter back through the text interface.

Run inside an X display and a D-Bus session of its own (run_atspi_walk.sh makes
both). Exit status: 0 all named (or --report), 1 unnamed controls or a failed
step, 77 when AT-SPI cannot be used here.
"""

import argparse
import os
import re
import subprocess
import sys
import time

SKIP = 77

try:
    import pyatspi
    from gi.repository import Gio, GLib
except ImportError as error:
    print(f"SKIP: python3-pyatspi is missing ({error})")
    sys.exit(SKIP)

# A known verse of the fixture translation (Genesis 1:1).
VERSE = "In the beginning God created"
VERSE_REFERENCE = "Битие 1:1"
SEARCH_WORDS = "God created"

# Roles a person operates; an object of one of them needs a name even when Qt
# does not mark it focusable (menu items, tool buttons).
INPUT_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON,
    pyatspi.ROLE_TOGGLE_BUTTON,
    pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_TEXT,
    pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_PASSWORD_TEXT,
    pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_LIST,
    pyatspi.ROLE_LIST_BOX,
    pyatspi.ROLE_LIST_ITEM,
    pyatspi.ROLE_TREE,
    pyatspi.ROLE_TREE_TABLE,
    pyatspi.ROLE_TREE_ITEM,
    pyatspi.ROLE_TABLE,
    pyatspi.ROLE_MENU_ITEM,
    pyatspi.ROLE_CHECK_MENU_ITEM,
    pyatspi.ROLE_RADIO_MENU_ITEM,
    pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_LINK,
}
MENU_ITEM_ROLES = {pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM}
MENU_ROLES = MENU_ITEM_ROLES | {pyatspi.ROLE_MENU_BAR, pyatspi.ROLE_MENU, pyatspi.ROLE_POPUP_MENU}
CLICK_ACTIONS = {"press", "click", "toggle", "activate", "jump", "open", "showmenu"}
# A list or a tree may hold thousands of rows; the first ones show whether rows get names.
MAX_CHILDREN = 200


class StepFailed(Exception):
    pass


# The reader's process, once started: a wait ends as soon as it has gone.
READER_PROCESS = None


def wait_for(what, condition, timeout):
    """Polls `condition` until it gives a true value, which it returns."""
    deadline = time.monotonic() + timeout
    while True:
        if READER_PROCESS is not None and READER_PROCESS.poll() is not None:
            raise StepFailed(f"the reader ended with status {READER_PROCESS.returncode} while waiting for {what}")
        try:
            value = condition()
        except Exception:  # an object that went away while it was read
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise StepFailed(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(0.1)


def safe(call, default=None):
    try:
        return call()
    except Exception:
        return default


def children(accessible):
    count = safe(accessible.get_child_count, 0)
    for index in range(min(count, MAX_CHILDREN)):
        child = safe(lambda: accessible.get_child_at_index(index))
        if child is not None:
            yield index, child


def label(accessible):
    role = safe(accessible.getRoleName, "?")
    name = safe(lambda: accessible.name, "") or ""
    return f"{role} '{name}'" if name else role


def labelled(accessible):
    """True when a visible label is tied to the control (a buddy in Qt)."""
    for relation in safe(accessible.getRelationSet, []) or []:
        if relation.getRelationType() != pyatspi.RELATION_LABELLED_BY:
            continue
        for index in range(relation.getNTargets()):
            target = safe(lambda: relation.getTarget(index))
            # Qt also lists the group box around a control, whose title is not its name.
            if target is not None and safe(target.getRole) == pyatspi.ROLE_LABEL:
                if (safe(lambda: target.name, "") or "").strip():
                    return True
    return False


def missing_name(accessible):
    """Why a screen reader has nothing to call the control by, or None."""
    if labelled(accessible):
        return None
    parent = safe(lambda: accessible.parent)
    if parent is not None and safe(parent.getRole) == pyatspi.ROLE_COMBO_BOX:
        # The text field of an editable combo box is announced as the combo box.
        return missing_name(parent)
    if safe(accessible.getRole) == pyatspi.ROLE_COMBO_BOX:
        # On Linux Qt gives a combo box its current text as its name; what the
        # choice is about comes only from a label tied to it.
        return "named only by its current value, no label tied to it"
    if not (safe(lambda: accessible.name, "") or "").strip():
        return "empty name"
    return None


def click_actions(accessible):
    action = safe(accessible.queryAction)
    if action is None:
        return []
    names = [safe(lambda: action.getName(index), "") or "" for index in range(safe(lambda: action.nActions, 0))]
    return [name for name in names if name.replace(" ", "").lower() in CLICK_ACTIONS]


def is_operable(accessible, states):
    role = safe(accessible.getRole)
    # A label's name is its text: one that is empty is a status line with nothing
    # to say yet (focusable only so that its text can be selected), not a control.
    if role in (pyatspi.ROLE_SEPARATOR, pyatspi.ROLE_SCROLL_BAR, pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC):
        return False
    return role in INPUT_ROLES or states.contains(pyatspi.STATE_FOCUSABLE) or bool(click_actions(accessible))


def walk(top, scene, group, found, seen):
    """Adds to `found` every operable, showing object under `top` without a name."""

    def visit(accessible, path, in_menu):
        states = safe(accessible.getState)
        if states is None:
            return
        role = safe(accessible.getRole)
        # Closed menus are not showing, but their items are what a person opens them
        # for: they are checked as if open, all but those the menu hides.
        showing = states.contains(pyatspi.STATE_SHOWING) or (
            in_menu and states.contains(pyatspi.STATE_VISIBLE)
        )
        why = missing_name(accessible) if showing and is_operable(accessible, states) else None
        if why:
            key = (group, tuple(path[1:]), safe(accessible.getRoleName))
            if key not in seen:
                seen.add(key)
                found.append(
                    {
                        "scene": scene,
                        "why": why,
                        "role": safe(accessible.getRoleName, "?"),
                        "path": " > ".join(path),
                        "description": safe(lambda: accessible.description, "") or "",
                        "id": safe(accessible.get_accessible_id, "") or "",
                        "actions": ", ".join(click_actions(accessible)),
                        "focusable": states.contains(pyatspi.STATE_FOCUSABLE),
                    }
                )
        if not showing:
            return
        child_in_menu = in_menu or role in MENU_ROLES
        for index, child in children(accessible):
            visit(child, path + [f"{label(child)}#{index}"], child_in_menu)

    visit(top, [label(top)], False)


def top_levels(application):
    return [child for _, child in children(application)]


def showing(accessible):
    states = safe(accessible.getState)
    return states is not None and states.contains(pyatspi.STATE_SHOWING)


def find(root, predicate, depth=0):
    if predicate(root):
        return root
    if depth > 12:
        return None
    for _, child in children(root):
        hit = find(child, predicate, depth + 1)
        if hit is not None:
            return hit
    return None


def named(role, name):
    return lambda accessible: safe(accessible.getRole) == role and safe(lambda: accessible.name) == name


def document_text(window):
    """The text of the page: the largest text object of the window."""
    best = ""
    stack = [window]
    while stack:
        accessible = stack.pop()
        if safe(accessible.getRole) == pyatspi.ROLE_TEXT:
            text = safe(accessible.queryText)
            if text is not None:
                content = safe(lambda: text.getText(0, -1), "") or ""
                if len(content) > len(best):
                    best = content
        if safe(accessible.getRole) not in MENU_ITEM_ROLES | {pyatspi.ROLE_MENU_BAR, pyatspi.ROLE_TREE}:
            stack.extend(child for _, child in children(accessible))
    return best


class Reader:
    def __init__(self, program, data_dirs):
        self.environment = dict(os.environ)
        self.environment.update(
            {
                "QT_QPA_PLATFORM": "xcb",
                "QT_ACCESSIBILITY": "1",
                "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                # The system's translations stay out: the walk reads the fixture alone.
                "XDG_DATA_DIRS": data_dirs,
            }
        )
        self.process = subprocess.Popen([program], env=self.environment)
        self.application = None
        global READER_PROCESS
        READER_PROCESS = self.process

    def find_application(self, timeout):
        def lookup():
            desktop = pyatspi.Registry.getDesktop(0)
            for _, application in children(desktop):
                if safe(application.get_process_id) == self.process.pid:
                    return application
            return None

        self.application = wait_for("the reader on the accessibility bus", lookup, timeout)
        return self.application

    def windows(self):
        return [window for window in top_levels(self.application) if showing(window)]

    def new_window(self, before, what, timeout=15):
        def appeared():
            for window in self.windows():
                if all(window != old for old in before):
                    return window
            return None

        return wait_for(what, appeared, timeout)

    def x_windows(self):
        result = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
            capture_output=True,
            text=True,
        )
        return result.stdout.split()

    def focus(self, title):
        """Gives the X input focus to the reader's newest visible window of that title.

        There is no window manager on the test display, so nothing activates a
        window unless asked; keyboard shortcuts reach only the active one."""

        def window_id():
            ids = self.x_windows()
            for window in reversed(ids):
                name = subprocess.run(["xdotool", "getwindowname", window], capture_output=True, text=True).stdout
                if name.rstrip("\n") == title:
                    return window
            return None

        window = wait_for(f"the X window '{title}'", window_id, 10)
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True, timeout=10)

    def key(self, keys):
        subprocess.run(["xdotool", "key", "--clearmodifiers", keys], check=True, timeout=10)

    def quit(self, timeout):
        global READER_PROCESS
        READER_PROCESS = None
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise StepFailed(f"the reader did not end within {timeout} s of Ctrl+Q")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def action_index(accessible):
    action = accessible.queryAction()
    for index in range(action.nActions):
        if action.getName(index).replace(" ", "").lower() in CLICK_ACTIONS:
            return index
    raise StepFailed(f"{label(accessible)} has no press action")


def press(accessible):
    accessible.queryAction().doAction(action_index(accessible))


class AccessibilityBus:
    """A connection of our own to the accessibility bus, for calls whose answer
    does not come until later: an action that opens a modal dialog answers only
    when the dialog closes."""

    def __init__(self):
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        reply = session.call_sync(
            "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
            GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 10000, None,
        )
        flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
        self.connection = Gio.DBusConnection.new_for_address_sync(reply.unpack()[0], flags, None, None)

    def press_later(self, accessible):
        """Starts the press action and returns without waiting for its answer."""
        self.connection.call(
            accessible.app.bus_name, accessible.path, "org.a11y.atspi.Action", "DoAction",
            GLib.Variant("(i)", (action_index(accessible),)), None, Gio.DBusCallFlags.NONE, -1, None, None, None,
        )
        self.connection.flush_sync(None)


def set_text(accessible, text):
    if not accessible.queryEditableText().setTextContents(text):
        raise StepFailed(f"{label(accessible)} does not take text")
    accessible.queryComponent().grabFocus()


def tool_bar_entry(window, tool_bar_name):
    bar = find(window, named(pyatspi.ROLE_TOOL_BAR, tool_bar_name))
    if bar is None:
        raise StepFailed(f"no tool bar '{tool_bar_name}'")
    entry = find(bar, lambda item: safe(item.getRole) == pyatspi.ROLE_TEXT and safe(item.queryEditableText))
    if entry is None:
        raise StepFailed(f"no text box in the tool bar '{tool_bar_name}'")
    return entry


def menu_item(window, name):
    item = find(window, lambda entry: safe(entry.getRole) in MENU_ITEM_ROLES and safe(lambda: entry.name) == name)
    if item is None:
        raise StepFailed(f"no menu item '{name}'")
    return item


CLOSE_BUTTONS = ("Отказ", "Затвори", "Затваряне")


def close_dialog(reader, dialog, title):
    """Closes a dialog with its own cancel or close button, else with Escape."""
    button = find(
        dialog,
        lambda accessible: safe(accessible.getRole) == pyatspi.ROLE_PUSH_BUTTON
        and (safe(lambda: accessible.name, "") or "").replace("&", "") in CLOSE_BUTTONS,
    )
    if button is not None:
        press(button)
    else:
        reader.focus(title)
        reader.key("Escape")
    wait_for(f"'{title}' to close", lambda: not showing(dialog), 10)


def run(arguments):
    found = []
    seen = set()
    checks = []
    reader = Reader(arguments.reader, arguments.data_dirs)
    try:
        reader.find_application(30)
        main = wait_for("the reading window", lambda: next(iter(reader.windows()), None), 30)
        title = main.name

        # The chapter: go to a verse by its reference and read it from the page.
        reader.focus(title)
        set_text(tool_bar_entry(main, "Отиди на препратка"), VERSE_REFERENCE)
        reader.key("Return")
        page = wait_for(f"'{VERSE}' in the page", lambda: VERSE in document_text(main) and document_text(main), 15)
        verse_at = page.index(VERSE)
        checks.append(f"text view reads: {page[verse_at - 5:verse_at + 55].strip()!r}")
        wait_for("the window to take the chapter's title", lambda: main.name != title, 10)
        title = main.name

        # The books tree and the bookmark strip start hidden: shown, they are walked too.
        tree_button = find(main, named(pyatspi.ROLE_CHECK_BOX, "Дърво с книгите"))
        if tree_button is None:
            raise StepFailed("no button 'Дърво с книгите'")
        press(tree_button)
        shown_tree = lambda item: safe(item.getRole) == pyatspi.ROLE_TREE and showing(item)  # noqa: E731
        wait_for("the books tree", lambda: find(main, shown_tree), 10)
        walk(main, "reading window, chapter", "reading window", found, seen)

        # The results page.
        reader.focus(title)
        set_text(tool_bar_entry(main, "Търсене в Библията"), SEARCH_WORDS)
        reader.key("Return")
        wait_for("the results page", lambda: main.name != title and VERSE in document_text(main), 20)
        title = main.name
        checks.append(f"results page: window title {title!r}")
        walk(main, "reading window, results page", "reading window", found, seen)

        # The find dialog (Ctrl+F).
        before = reader.windows()
        reader.focus(title)
        reader.key("ctrl+f")
        dialog = reader.new_window(before, "the find dialog")
        checks.append(f"find dialog: {dialog.name!r}")
        walk(dialog, f"find dialog '{dialog.name}'", f"find dialog '{dialog.name}'", found, seen)
        close_dialog(reader, dialog, dialog.name)

        # The options (Разни > Настройки...), a modal dialog.
        before = reader.windows()
        AccessibilityBus().press_later(menu_item(main, "Настройки..."))
        dialog = reader.new_window(before, "the options dialog")
        checks.append(f"options dialog: {dialog.name!r}")
        walk(dialog, f"options dialog '{dialog.name}'", f"options dialog '{dialog.name}'", found, seen)
        close_dialog(reader, dialog, dialog.name)

        # The translation manager, a plugin beside the program.
        if arguments.manager:
            before = reader.windows()
            press(menu_item(main, "Управление на преводите..."))
            dialog = reader.new_window(before, "the translation manager")
            checks.append(f"translation manager: {dialog.name!r}")
            scene = f"translation manager '{dialog.name}'"
            walk(dialog, scene, scene, found, seen)
            # A filter typed in shows the field's clear button as well.
            editable = lambda item: safe(item.getRole) == pyatspi.ROLE_TEXT and safe(item.queryEditableText)  # noqa: E731
            filter_edit = find(dialog, editable)
            if filter_edit is not None:
                filter_edit.queryEditableText().setTextContents("KJV")
                walk(dialog, scene + ", filtered", scene, found, seen)
            close_dialog(reader, dialog, dialog.name)
        else:
            checks.append("translation manager: not built here, not walked")

        # A second window (Ctrl+N).
        before = reader.windows()
        reader.focus(title)
        reader.key("ctrl+n")
        second = reader.new_window(before, "a second window")
        checks.append(f"second window: {second.name!r}")
        walk(second, "second window", "reading window", found, seen)

        # Ctrl+Q closes every window and ends the program, whose sanitizers report then.
        reader.focus(second.name)
        reader.key("ctrl+q")
        status = reader.quit(30)
        if status != 0:
            raise StepFailed(f"the reader ended with status {status}")
    except StepFailed as error:
        report(found, checks)
        print(f"FAIL: {error}")
        return 1
    finally:
        reader.stop()

    report(found, checks)
    if found and not arguments.report:
        print(f"FAIL: {len(found)} controls without an accessible name (run with --report to list them only)")
        return 1
    print(f"atspi_walk: {len(found)} unnamed controls{' (report mode)' if arguments.report else ''}")
    return 0


def report(found, checks):
    for check in checks:
        print(f"ok: {check}")
    for item in found:
        extra = [] if item["why"] == "empty name" else [item["why"]]
        if item["description"]:
            extra.append(f"description {item['description']!r}")
        if item["id"]:
            extra.append(f"id {item['id']!r}")
        if item["actions"]:
            extra.append(f"actions {item['actions']}")
        if item["focusable"]:
            extra.append("focusable")
        path = re.sub(r"#\d+", "", item["path"])
        print(f"UNNAMED [{item['scene']}] {item['role']}: {path}" + (f" ({'; '.join(extra)})" if extra else ""))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--reader", required=True, help="the lumaris program")
    parser.add_argument("--data-dirs", required=True, help="XDG_DATA_DIRS for the reader")
    parser.add_argument("--report", action="store_true", help="list unnamed controls and exit 0")
    parser.add_argument("--manager", action="store_true", help="the translation manager's plugin is built")
    arguments = parser.parse_args()
    sys.exit(run(arguments))


if __name__ == "__main__":
    main()
