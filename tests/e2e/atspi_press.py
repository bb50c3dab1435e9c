#!/usr/bin/python3
"""Presses a push button of a running program through AT-SPI, as a screen reader would.

    atspi_press.py PID PRESS NAME...

Waits until the application with process id PID offers a push button for PRESS and for each
NAME, then runs PRESS's Press action. Exits 0 once it is pressed, 1 with the reason otherwise.
"""
import sys
import time

import pyatspi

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


def main(pid, pressed, names):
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
    if not press(buttons[pressed]):
        sys.exit(f"{pressed} has no Press action that ran")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(int(sys.argv[1]), sys.argv[2], sys.argv[3:])
