#!/usr/bin/python3
# Reads the demo site in the running program through the accessibility bus,
# as a screen reader does: the home page's text, words and lines, its
# headings, pictures and links by name; follows a link by its action; reads
# the form page's controls. Exits 0 when all held, 1 otherwise.
import sys
import time

import pyatspi

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAILED: " + what, file=sys.stderr)


def app():
    for a in pyatspi.Registry.getDesktop(0):
        if a is not None and a.name.lower() == "pellix":
            return a
    return None


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def document(title, wait=10.0):
    end = time.time() + wait
    while time.time() < end:
        a = app()
        if a is not None:
            for node in walk(a):
                if node.getRole() == pyatspi.ROLE_DOCUMENT_FRAME and node.name == title:
                    return node
        time.sleep(0.2)
    return None


home = document("Pellix demo site", 20.0)
check(home is not None, "the home page is a document on the bus")
if home is None:
    sys.exit(1)

text = home.queryText()
whole = text.getText(0, -1)
check(whole.startswith("Welcome to Pellix\n"), "the text starts with the first heading: %r" % whole[:40])
check("needs no network at all." in whole, "the paragraph's text is read")
start = whole.index("viewer")
word, a, z = text.getTextAtOffset(start + 2, pyatspi.TEXT_BOUNDARY_WORD_START)
check(word.strip() == "viewer:" or word.strip() == "viewer", "the word at an offset: %r" % word)
line, a, z = text.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_LINE_START)
check(line == "Welcome to Pellix\n", "the first line: %r" % line)
box = text.getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
check(box[2] > 0 and box[3] > 0, "a character has a box on the screen: %r" % (box,))

nodes = list(walk(home))
headings = [n.name for n in nodes if n.getRole() == pyatspi.ROLE_HEADING]
check(headings == ["Welcome to Pellix", "The tour", "Good to know"], "the headings: %r" % headings)
links = [n for n in nodes if n.getRole() == pyatspi.ROLE_LINK]
names = [n.name for n in links]
check("A form with real controls" in names, "the links by name: %r" % names)
pictures = [n.name for n in nodes if n.getRole() == pyatspi.ROLE_IMAGE]
check(pictures == ["[Pellix logo]"], "the picture by its alt text: %r" % pictures)
items = [n for n in nodes if n.getRole() == pyatspi.ROLE_LIST_ITEM]
check(len(items) == 9, "the list items: %d" % len(items))

form_link = next((n for n in links if n.name == "A form with real controls"), None)
if form_link is not None:
    action = form_link.queryAction()
    check(action.getName(0).lower() == "press", "a link's action is press: %r" % action.getName(0))
    action.doAction(0)
form = document("A form with real controls")
check(form is not None, "following the link by its action shows the form page")
if form is not None:
    controls = {}
    for n in walk(form):
        role = n.getRole()
        if role in (pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_CHECK_BOX,
                    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TEXT):
            controls.setdefault(n.getRoleName(), []).append(n.name)
    print("controls: %r" % controls)
    check("Your name" in controls.get("text", []), "the name field by its label: %r" % controls)
    check(controls.get("password text", []) == ["Password"], "the password field: %r" % controls)
    check(controls.get("push button", []) == ["Order", "Start again"], "the buttons: %r" % controls)
    check(controls.get("check box", []) == ["Wrap it as a gift"], "the box by the label after it: %r" % controls)
    check(controls.get("radio button", []) == ["Normal", "Fast"], "the radio buttons: %r" % controls)
    check(len(controls.get("combo box", [])) == 1, "the selection list: %r" % controls)
    name = next((n for n in walk(form) if n.getRole() == pyatspi.ROLE_TEXT and n.name == "Your name"), None)
    check(name is not None and name.queryText().getText(0, -1) == "Ann", "the field's text through the bus")

if failures:
    print("%d checks failed" % len(failures), file=sys.stderr)
    sys.exit(1)
print("all checks held")
