#!/usr/bin/python3
# Dumps the accessible tree of an application on the accessibility bus, as
# a screen reader walks it: one line per object, indented, with its role,
# name and, for text objects, the first characters of its text.
# Usage: atspi_tree.py APP-NAME [MAX-DEPTH]
import sys

import pyatspi


def find_app(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == name:
            return app
    return None


def describe(node):
    line = "%s %r" % (node.getRoleName(), node.name)
    try:
        text = node.queryText()
        count = text.characterCount
        if count:
            line += " text[%d]=%r" % (count, text.getText(0, min(count, 60)))
    except NotImplementedError:
        pass
    try:
        action = node.queryAction()
        if action.nActions:
            line += " actions=%s" % ",".join(action.getName(i) for i in range(action.nActions))
    except NotImplementedError:
        pass
    return line


def dump(node, depth, limit, out):
    out.append("  " * depth + describe(node))
    if depth >= limit:
        return
    for child in node:
        if child is not None:
            dump(child, depth + 1, limit, out)


def main():
    app = find_app(sys.argv[1])
    if app is None:
        print("no application %s on the bus" % sys.argv[1], file=sys.stderr)
        return 1
    out = []
    dump(app, 0, int(sys.argv[2]) if len(sys.argv) > 2 else 40, out)
    print("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
