"""Drillo read and driven through the accessibility bus, as a screen reader does: the frame and its
menus, the card list editor's buttons and list, a click through the Action interface, typed text read
back through the Text interface, a focus event on Tab, a message box read as an alert.
Usage: drillo_a11y.py  (Drillo running on $DISPLAY with an accessibility bus)"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

events = []


def fail(text):
    print("FAIL: " + text)
    sys.exit(1)


def pump(seconds):
    """Lets the bus's events arrive for a while."""
    end = time.time() + seconds
    context = GLib.MainContext.default()
    while time.time() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def wait_for(what, find, seconds=10):
    end = time.time() + seconds
    while time.time() < end:
        found = find()
        if found:
            return found
        pump(0.2)
    fail(what)


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "80", *names], check=True)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "drillo":
            return app
    return None


def windows(role):
    return [w for w in application() if w.getRole() == role and w.getState().contains(pyatspi.STATE_SHOWING)]


def descendants(node, role):
    return pyatspi.findAllDescendants(node, lambda n: n.getRole() == role)


def dialog_named(name):
    return next((d for d in windows(pyatspi.ROLE_DIALOG) if d.name == name), None)


def click(node):
    action = node.queryAction()
    if action.getName(0) != "click" or not action.doAction(0):
        fail("no click on " + node.name)


app = wait_for("no application named drillo on the bus", application)
pyatspi.Registry.registerEventListener(events.append, "object:state-changed:focused")

# The main window and its menu bar.
frame = wait_for("no frame Quizzle", lambda: next((w for w in windows(pyatspi.ROLE_FRAME) if w.name == "Quizzle"), None))
bars = descendants(frame, pyatspi.ROLE_MENU_BAR)
menus = [m.name for m in bars[0]] if bars else []
if menus != ["File", "Cards", "Options", "Help"]:
    fail("the frame's menus are %r" % menus)

# The About box at start closes with its OK pressed through Action.
about = wait_for("no About box", lambda: dialog_named("Quizzle"))
ok = [b for b in descendants(about, pyatspi.ROLE_PUSH_BUTTON) if b.name == "OK"]
if not ok:
    fail("the About box has no OK button")
click(ok[0])
wait_for("the About box is still open", lambda: dialog_named("Quizzle") is None)

# Cards > Edit... through the menu item's Action: the card list editor with its six buttons and list.
cards = [m for m in bars[0] if m.name == "Cards"][0]
click([i for i in cards if i.name == "Edit..."][0])
editor = wait_for("Cards > Edit... opened no dialog", lambda: (windows(pyatspi.ROLE_DIALOG) or [None])[0])
buttons = [b.name for b in descendants(editor, pyatspi.ROLE_PUSH_BUTTON)]
if buttons != ["Add", "Insert", "Delete", "Edit", "OK", "Help"]:
    fail("the card list editor's buttons are %r" % buttons)
lists = descendants(editor, pyatspi.ROLE_LIST)
if len(lists) != 1 or not lists[0].getState().contains(pyatspi.STATE_FOCUSED):
    fail("the card list editor has no focused list")
lists[0].querySelection()  # a list box offers Selection
extents = lists[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
if extents.width <= 0 or extents.height <= 0:
    fail("the list has no place on the screen: %r" % (extents,))

# Tab moves the focus to Add, and a focus event tells it.
del events[:]
key("Tab")
wait_for("no focus event for Add after Tab",
         lambda: any(e.detail1 == 1 and e.source.name == "Add" for e in events))

# Add pressed through Action opens the card editor; the text typed in its front is read back.
click([b for b in descendants(editor, pyatspi.ROLE_PUSH_BUTTON) if b.name == "Add"][0])
card = wait_for("Add opened no card editor", lambda: next(
    (d for d in windows(pyatspi.ROLE_DIALOG) if descendants(d, pyatspi.ROLE_ENTRY)), None))
entries = descendants(card, pyatspi.ROLE_ENTRY)
if [e.name for e in entries] != ["Front text:", "Back text:"]:
    fail("the card editor's entries are named %r" % [e.name for e in entries])
subprocess.run(["xdotool", "type", "--delay", "60", "hola"], check=True)
front = entries[0].queryText()
wait_for("the front text reads %r" % front.getText(0, -1), lambda: front.getText(0, -1) == "hola")
key("Tab")
subprocess.run(["xdotool", "type", "--delay", "60", "hello"], check=True)
key("Return")
wait_for("the card editor did not close", lambda: len(windows(pyatspi.ROLE_DIALOG)) == 1)
items = [i.name for i in lists[0]]
if items != ["hola"]:
    fail("the card list reads %r after Add" % items)
key("Tab", "Tab", "Tab", "Tab", "Return")  # Add -> ... -> OK
wait_for("the card list editor did not close", lambda: not windows(pyatspi.ROLE_DIALOG))

# Ctrl+R drills the card: the flash card's text is the drill dialog's description.
key("ctrl+r")
wait_for("the drill dialog does not describe the card as hola", lambda: any(
    d.description == "hola" for d in windows(pyatspi.ROLE_DIALOG)))
key("Escape")
wait_for("the drill did not end", lambda: not windows(pyatspi.ROLE_DIALOG))

# F1: the help viewer's topic is a text.
key("F1")
helps = lambda: [d for w in windows(pyatspi.ROLE_FRAME) for d in descendants(w, pyatspi.ROLE_DOCUMENT_TEXT)]
topic = wait_for("F1 showed no help topic", lambda: (helps() or [None])[0])
words = topic.queryText().getText(0, -1)
if "Quizzle" not in words:
    fail("the help topic reads %r" % words[:200])
hypertext = topic.queryHypertext()
jumps = [hypertext.getLink(i) for i in range(hypertext.getNLinks())]
jump_words = [words[j.startIndex:j.endIndex] for j in jumps]
if not jump_words or not all(w.strip() for w in jump_words):
    fail("the help topic's jumps read %r" % jump_words)
key("alt+F4")
wait_for("the help viewer did not close", lambda: not helps())

# File > New with a changed list asks in a message box: an alert with its text.
file_menu = [m for m in bars[0] if m.name == "File"][0]
click([i for i in file_menu if i.name == "New..."][0])
alert = wait_for("File > New showed no alert", lambda: (windows(pyatspi.ROLE_ALERT) or [None])[0])
if alert.description != "Save current card list?":
    fail("the alert reads %r" % alert.description)
names = [b.name for b in descendants(alert, pyatspi.ROLE_PUSH_BUTTON)]
if names != ["Yes", "No", "Cancel"]:
    fail("the alert's buttons are %r" % names)
key("Escape")
wait_for("the alert did not close", lambda: not windows(pyatspi.ROLE_ALERT))

# The menus by keyboard: each entry the open menu selects is told as focused.
del events[:]
key("alt+f")
key("Down")
wait_for("no focus event for File > Open... after Alt+F, Down (%r)" % [e.source.name for e in events],
         lambda: any(e.detail1 == 1 and e.source.name == "Open..." for e in events))
focused = [e.source for e in events if e.detail1 == 1 and e.source.name == "Open..."][0]
if focused.getRole() != pyatspi.ROLE_MENU_ITEM or focused.parent.name != "File":
    fail("the focused entry is a %s in %r" % (focused.getRoleName(), focused.parent.name))
key("Escape", "Escape")
print("PASS: Drillo read and driven through the accessibility bus")
