#!/usr/bin/python3
"""Presses a push button of a running program through AT-SPI, as a screen reader would.

    atspi_press.py PID PRESS NAME... [--await-text ACCESSIBLE]

Waits until the application with process id PID offers a push button for PRESS and for each
NAME, prints the window's children in the order a screen reader reads them ("order: a|b|..."), then
runs PRESS's Press action. With --await-text, waits until the control named ACCESSIBLE tells of new
text. Exits 0 once it is pressed (and told), 1 with the reason otherwise.
"""
import sys
import time

import pyatspi
from gi.repository import GLib

PATIENCE = 20  # seconds: the tree is complete only once the window is shown


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def push_buttons(app):
    found = pyatspi.findAllDescendants(app, lambda node: node.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    return {button.name: button for button in found}


def press(button):
    action = button.queryAction()
    for index in range(action.nActions):
        if action.getName(index).lower() == "press":
            return action.doAction(index)
    return False


def reading_order(app):
    window = next(child for child in app if child is not None)
    return [child.name for child in window if child is not None]


# Presses from inside the event loop, so that no event of the press is missed; True once told.
def press_and_await_text(button, accessible):
    told = []

    def on_text(event):
        if event.source is not None and event.source.name == accessible:
            told.append(event)
            pyatspi.Registry.stop()

    def give_up():
        pyatspi.Registry.stop()
        return False

    pyatspi.Registry.registerEventListener(on_text, "object:text-changed:insert")
    GLib.idle_add(lambda: press(button) and False)
    GLib.timeout_add_seconds(PATIENCE, give_up)
    pyatspi.Registry.start()
    return bool(told)


def main(pid, pressed, names, accessible):
    wanted = [pressed] + names
    deadline = time.monotonic() + PATIENCE
    buttons = {}
    while time.monotonic() < deadline:
        app = application(pid)
        buttons = push_buttons(app) if app is not None else {}
        if all(name in buttons for name in wanted):
            break
        time.sleep(0.2)
    else:
        sys.exit(f"push buttons offered: {sorted(buttons)}, wanted: {wanted}")
    print("order: " + "|".join(reading_order(app)), flush=True)
    if accessible is None:
        if not press(buttons[pressed]):
            sys.exit(f"{pressed} has no Press action that ran")
    elif not press_and_await_text(buttons[pressed], accessible):
        sys.exit(f"{accessible} told of no new text within {PATIENCE} s")


if __name__ == "__main__":
    arguments = sys.argv[1:]
    awaited = None
    if "--await-text" in arguments:
        at = arguments.index("--await-text")
        awaited = arguments[at + 1] if at + 1 < len(arguments) else sys.exit(__doc__)
        del arguments[at : at + 2]
    if len(arguments) < 2:
        sys.exit(__doc__)
    main(int(arguments[0]), arguments[1], arguments[2:], awaited)
