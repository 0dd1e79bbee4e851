#!/usr/bin/env python3
"""Compares the words of `pellix-tool text` with the words of `w3m -dump` on a
fixed set of about 82 local documentation pages (python3.11-doc,
debian-reference-en, maint-guide, gnu-standards).

For each page: in-order recall and precision (the longest common
subsequence of the two word lists, found with difflib, over w3m's and over
Pellix's word count) and the order-free overlap (the multiset intersection
over the larger of the two counts). Prints one line per page and the
medians and minima.

Usage: bench/compare_words.py [--tool build/tools/pellix-tool] [--pages N] [--worst K]
"""
import argparse
import collections
import difflib
import glob
import os
import statistics
import subprocess
import sys

PYTHON_DOC = "/usr/share/doc/python3.11/html"


def pages(count):
    chosen = sorted(glob.glob("/usr/share/debian-reference/*.en.html"))
    chosen += sorted(glob.glob("/usr/share/doc/maint-guide/html/*.en.html"))
    chosen += sorted(glob.glob("/usr/share/doc/gnu-standards/*.html"))
    python = sorted(glob.glob(os.path.join(PYTHON_DOC, "library", "*.html")))
    python += sorted(glob.glob(os.path.join(PYTHON_DOC, "tutorial", "*.html")))
    rest = max(0, count - len(chosen))
    if python and rest:
        step = max(1, len(python) // rest)
        chosen += python[::step][:rest]
    return [p for p in chosen if os.path.isfile(p)]


# Drawing that is not page text: w3m's table borders and rules (box-drawing
# characters) and list bullets of either program.
DECORATION = {c: " " for c in range(0x2500, 0x25A0)}
DECORATION.update({ord(c): " " for c in "\u2022\u25e6\u2606\u2605\u25cf\u25cb\u25a1\u25a0"})
BULLETS = {"*"}


def words_of(data):
    text = data.decode("utf-8", errors="replace")
    # A no-break space separates words on screen as any blank does.
    text = text.replace("\u00a0", " ").translate(DECORATION)
    return [w for w in text.split() if w not in BULLETS]


def pellix_words(tool, path):
    out = subprocess.run([tool, "text", path], capture_output=True, timeout=120).stdout
    # The first line is the page's URL.
    out = out.split(b"\n", 1)[1] if b"\n" in out else b""
    with open(path, "rb") as f:
        raw = f.read()
    try:
        raw.decode("utf-8")
    except UnicodeDecodeError:
        out = out.decode("cp1252", errors="replace").encode("utf-8")
    return words_of(out)


def w3m_words(path):
    out = subprocess.run(["w3m", "-dump", "-cols", "10000", "-O", "UTF-8", "-T", "text/html", path],
                         capture_output=True, timeout=120).stdout
    return words_of(out)


def compare(ours, theirs):
    matcher = difflib.SequenceMatcher(None, theirs, ours, autojunk=False)
    common = sum(block.size for block in matcher.get_matching_blocks())
    recall = common / len(theirs) if theirs else 1.0
    precision = common / len(ours) if ours else 1.0
    overlap_count = sum((collections.Counter(ours) & collections.Counter(theirs)).values())
    overlap = overlap_count / max(len(ours), len(theirs), 1)
    return recall, precision, overlap


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", default="build/tools/pellix-tool")
    parser.add_argument("--pages", type=int, default=82)
    parser.add_argument("--worst", type=int, default=0, help="show the first differences of the K worst pages")
    args = parser.parse_args()
    rows = []
    for path in pages(args.pages):
        ours = pellix_words(args.tool, path)
        theirs = w3m_words(path)
        recall, precision, overlap = compare(ours, theirs)
        rows.append((path, recall, precision, overlap, ours, theirs))
        print("%-70s recall %.4f precision %.4f overlap %.4f" % (path[-70:], recall, precision, overlap))
    if not rows:
        sys.exit("no pages found")
    for name, index in (("recall", 1), ("precision", 2), ("overlap", 3)):
        values = [r[index] for r in rows]
        print("%-9s median %.4f  min %.4f" % (name, statistics.median(values), min(values)))
    print("pages %d" % len(rows))
    for row in sorted(rows, key=lambda r: min(r[1], r[2]))[: args.worst]:
        print("== " + row[0])
        matcher = difflib.SequenceMatcher(None, row[5], row[4], autojunk=False)
        shown = 0
        for tag, i1, i2, j1, j2 in matcher.get_opcodes():
            if tag == "equal":
                continue
            print("  %s w3m=%r pellix=%r" % (tag, " ".join(row[5][i1:i2])[:120], " ".join(row[4][j1:j2])[:120]))
            shown += 1
            if shown >= 12:
                break


if __name__ == "__main__":
    main()
