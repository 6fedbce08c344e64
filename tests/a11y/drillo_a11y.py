"""Drillo read and driven through the accessibility bus, as a screen reader does: the frame and its
menus, the card list editor's buttons and list, a click through the Action interface, typed text read
back through the Text interface with its events and attribute run, a key the screen reader takes, a
focus event on Tab, the help topic's links, a message box read as an alert, and a drill of four
answers spoken and answered through Action.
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


def xdotool(*args):
    """Runs xdotool while answering the bus: a key listener of ours is asked about each key."""
    process = subprocess.Popen(["xdotool", *args])
    while process.poll() is None:
        pump(0.02)
    if process.returncode != 0:
        fail("xdotool %r failed" % (args,))


def key(*names):
    xdotool("key", "--delay", "80", *names)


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
pyatspi.Registry.registerEventListener(events.append, "object:text-changed:insert")
pyatspi.Registry.registerEventListener(events.append, "object:text-caret-moved")

# A screen reader's key listener, asked before the program: it takes every q.
keys = []


def on_key(event):
    keys.append((event.type, event.event_string, event.hw_code))
    return event.event_string == "q"


pyatspi.Registry.registerKeystrokeListener(on_key, kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT),
                                           mask=pyatspi.allModifiers(), synchronous=True, preemptive=True)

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
labels = [r.getTarget(0).name for r in entries[0].getRelationSet()
          if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
if labels != ["Front text:"]:
    fail("the front text is labelled by %r" % labels)
del events[:]
del keys[:]
xdotool("type", "--delay", "60", "hoqla")  # the listener takes the q: the program never sees it
front = entries[0].queryText()
wait_for("the front text reads %r" % front.getText(0, -1), lambda: front.getText(0, -1) == "hola")
if ("q", 24) not in [(k[1], k[2]) for k in keys] or ("o", 32) not in [(k[1], k[2]) for k in keys]:
    fail("the key listener heard %r" % keys)
inserted = [(e.detail1, e.any_data) for e in events if e.type == "object:text-changed:insert"]
if inserted != [(0, "h"), (1, "o"), (2, "l"), (3, "a")]:
    fail("the front text's insertions were %r" % inserted)
wait_for("no caret move to 4 after typing", lambda: any(
    e.type == "object:text-caret-moved" and e.detail1 == 4 for e in events))
key("Home")
wait_for("no caret move to 0 after Home", lambda: front.caretOffset == 0 and any(
    e.type == "object:text-caret-moved" and e.detail1 == 0 for e in events))
if list(front.getAttributeRun(2, False))[1:] != [0, 4]:
    fail("the front text's attribute run is %r" % (front.getAttributeRun(2, False),))
place = front.getCharacterExtents(1, pyatspi.DESKTOP_COORDS)
if place[2] <= 0 or place[3] <= 0:
    fail("the front text's second character has no extents: %r" % (place,))
key("Tab")
xdotool("type", "--delay", "60", "hello")
key("Return")
wait_for("the card editor did not close", lambda: len(windows(pyatspi.ROLE_DIALOG)) == 1)
items = [i.name for i in lists[0]]
if items != ["hola"]:
    fail("the card list reads %r after Add" % items)
key("Tab", "Tab", "Tab", "Tab", "Return")  # Add -> ... -> OK
wait_for("the card list editor did not close", lambda: not windows(pyatspi.ROLE_DIALOG))

# Ctrl+R drills the card: the flash card's text is the drill dialog's description.
key("ctrl+r")
wait_for("the drill dialog's face does not read hola", lambda: any(
    c.name == "hola" for d in windows(pyatspi.ROLE_DIALOG) for c in d if c.getRole() == pyatspi.ROLE_PANEL))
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
# Each jump is a link object of its own, the topic's child; Tab chooses one: focus and caret follow.
links = [topic.getChildAtIndex(i) for i in range(topic.childCount)]
if [(l.getRole(), l.name) for l in links] != [(pyatspi.ROLE_LINK, w) for w in jump_words]:
    fail("the topic's children are %r" % [(l.getRoleName(), l.name) for l in links])
if jumps[1].getObject(0).name != jump_words[1]:
    fail("the second jump's object is %r" % jumps[1].getObject(0).name)
del events[:]
key("Tab", "Tab")
wait_for("no focus event for the second link after Tab, Tab", lambda: any(
    e.type == "object:state-changed:focused" and e.detail1 == 1 and e.source.getRole() == pyatspi.ROLE_LINK
    and e.source.name == jump_words[1] for e in events))
if topic.queryText().caretOffset != jumps[1].startIndex:
    fail("the topic's caret is at %d, not at the second link (%d)" % (topic.queryText().caretOffset,
                                                                      jumps[1].startIndex))
links[0].queryAction().doAction(0)
wait_for("following the first link through Action changed nothing",
         lambda: (helps() or [topic])[0].queryText().getText(0, -1) != words)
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

# A drill of four answers (capitals.crd, written by the test's script): the flash card is named by
# its card list, its description is the front and the answers by their digits; the answer buttons
# are pressed through Action and stay out of the Tab order; the back tells whether it was right.
capitals = {"Norway": "Oslo", "Finland": "Helsinki", "Czechia": "Prague", "Poland": "Warsaw"}
key("alt+f", "o")
wait_for("File > Open showed nothing", lambda: windows(pyatspi.ROLE_ALERT) or dialog_named("File Open"))
if windows(pyatspi.ROLE_ALERT):
    key("n")  # the changed list is not saved
opener = wait_for("no File Open dialog", lambda: dialog_named("File Open"))
# A new pattern refills the file list: its items are told as children going and coming.
files = [l for l in descendants(opener, pyatspi.ROLE_LIST) if l.name == "Files:"]
if not files or [i.name for i in files[0]] != ["CAPITALS.CRD"]:
    fail("the File Open dialog's file list is %r" % [[i.name for i in l] for l in files])
pyatspi.Registry.registerEventListener(events.append, "object:children-changed")
del events[:]
xdotool("type", "--delay", "60", "*.log")
key("Return")
wait_for("no children told for the refilled file list", lambda: any(
    e.type == "object:children-changed:add" and e.source.name == "Files:" and e.any_data is not None
    and e.any_data.name == "LAUNCHER.LOG" for e in events))
if not any(e.type == "object:children-changed:remove" and e.source.name == "Files:" for e in events):
    fail("the refilled file list told no removal")
xdotool("type", "--delay", "60", "capitals.crd")
key("Return")
wait_for("capitals.crd did not open", lambda: not windows(pyatspi.ROLE_DIALOG))
key("ctrl+r")
card = wait_for("no flash card named CAPITALS.CRD", lambda: dialog_named("CAPITALS.CRD"))
# The focus lies on the card's face, a panel below the dialog (a screen reader finds the dialog's
# title above the focus), which reads the front and the answers by their digits; the dialog says
# nothing itself (so that the card is read once).
face = wait_for("no focused face in the flash card", lambda: next(
    (c for c in card if c.getState().contains(pyatspi.STATE_FOCUSED)), None))
wait_for("the flash card's face reads nothing", lambda: face.name)
front, _, told = face.name.partition(". ")
answers = [a.split(" ", 1) for a in told.split(", ")]
if front not in capitals or [n for n, _ in answers] != ["1", "2", "3", "4"] or \
        sorted(a for _, a in answers) != sorted(capitals.values()):
    fail("the flash card reads %r" % face.name)
if face.getRole() != pyatspi.ROLE_PANEL or card.description or card.getRelationSet():
    fail("the flash card's focus is a %s; the dialog reads %r, related to %r" % (
        face.getRoleName(), card.description, [r.getRelationType() for r in card.getRelationSet()]))
if card.getState().contains(pyatspi.STATE_FOCUSED):
    fail("the flash card claims the focus beside its face")
buttons = {b.name: b for b in descendants(card, pyatspi.ROLE_PUSH_BUTTON)}
if sorted(buttons) != sorted(capitals.values()):
    fail("the answer buttons are %r" % sorted(buttons))
del events[:]
key("Tab")
pump(0.5)
if any(e.type == "object:state-changed:focused" and e.source.name in buttons for e in events):
    fail("Tab gave an answer button the focus")
click(buttons[capitals[front]])
back = wait_for("no back after the right answer", lambda: dialog_named("Right answer"))
back_face = wait_for("no focused face on the back", lambda: next(
    (c for c in back if c.getState().contains(pyatspi.STATE_FOCUSED)), None))
wait_for("the back's face reads %r" % ((back_face.name, back_face.description),), lambda: (
    back_face.name, back_face.description) == (capitals[front], "Right answer"))
key("Escape")
wait_for("no Results after the drill", lambda: dialog_named("Results"))
if dialog_named("Results").description != "Results: 1 out of 1. Percentage: 100":
    fail("the results read %r" % dialog_named("Results").description)
key("Return")
print("PASS: Drillo read and driven through the accessibility bus")
