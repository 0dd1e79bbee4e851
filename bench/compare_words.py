#!/usr/bin/env python3
"""Compares the words of `pellix-tool text` with the words of `w3m -dump` on a
fixed set of about 82 local documentation pages (python3.11-doc,
debian-reference-en, maint-guide, gnu-standards).

For each page: in-order recall and precision (the longest common
subsequence of the two word lists, found with difflib, over w3m's and over
Pellix's word count) and the order-free overlap (the multiset intersection
over the larger of the two counts: the share of either side's words that
the other has). Prints one line per page and the medians and minima.

Like is compared with like: what the two programs write differently by
design is left out of both word lists before they are compared, namely
  - the page title, which Save as ASCII writes where the TITLE element is
    and w3m's dump does not (its words are taken out of Pellix's list once,
    where they first occur);
  - picture alt texts, which w3m shows and Save as ASCII never writes (the
    words of each IMG's alt, taken out of w3m's list where they occur);
  - form controls, which each writes its own way: w3m's "[", "]", "[*]",
    "( )"-style boxes and bracketed values, Pellix's "[]", "<>", "[value]"
    and "<caption>" (bracketed tokens holding a control's value, caption or
    selected option are dropped on both sides, on pages that have controls);
  - rules: Save as ASCII writes a line of 80 dashes per HR (w3m's rules are
    box-drawing characters, dropped as decoration);
  - superscripts: w3m marks SUP text with a "^" in front ("^[82]" for a
    footnote mark), which is dropped from w3m's words.
Everything else counts.

Usage: bench/compare_words.py [--tool build/tools/pellix-tool] [--pages N] [--worst K]
"""
import argparse
import collections
import difflib
import glob
import html
import html.parser
import os
import re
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


class PageParts(html.parser.HTMLParser):
    """The title, the alt texts and the control texts of a page."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.title = ""
        self.alts = []
        self.controls = []
        self.has_controls = False
        self.sups = []
        self._in = None
        self._sup = 0

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "sup":
            self._sup += 1
            self.sups.append("")
        if tag == "title":
            self._in = "title"
        elif tag == "img" and a.get("alt"):
            self.alts.append(a["alt"])
        elif tag in ("input", "select", "textarea", "button"):
            self.has_controls = True
            if a.get("value"):
                self.controls.append(a["value"])
            if tag in ("select", "textarea", "button"):
                self._in = tag
        elif tag == "option" and self._in == "select":
            self._in = "option"

    def handle_endtag(self, tag):
        if tag == "sup" and self._sup:
            self._sup -= 1
        if tag in ("title", "textarea", "button", "select"):
            self._in = None
        elif tag == "option" and self._in == "option":
            self._in = "select"

    def handle_data(self, data):
        if self._sup and self.sups and not self.sups[-1].strip():
            self.sups[-1] += data
        if self._in == "title":
            self.title += data
        elif self._in in ("option", "textarea", "button"):
            self.controls.append(data)


def page_parts(path):
    with open(path, "rb") as f:
        raw = f.read()
    parts = PageParts()
    try:
        parts.feed(raw.decode("utf-8"))
    except UnicodeDecodeError:
        parts.feed(raw.decode("cp1252", errors="replace"))
    return parts


def remove_sequence(words, sequence, every):
    """words without sequence: its first occurrence, or every one."""
    n = len(sequence)
    if n == 0:
        return words
    out = []
    i = 0
    removed = False
    while i < len(words):
        if (every or not removed) and words[i:i + n] == sequence:
            i += n
            removed = True
            continue
        out.append(words[i])
        i += 1
    return out


RULE = re.compile(r"^-{80}$")
W3M_BOXES = {"[", "]", "[*]", "[X]", "( )", "(", ")", "(*)", "[ ]"}
PELLIX_BOXES = {"[]", "<>"}


def control_token(token, opening, closing, values):
    if not (token[:1] in opening or token[-1:] in closing):
        return False
    return token.strip(opening + closing) in values


def like_with_like(ours, theirs, parts):
    ours = remove_sequence(ours, words_of(parts.title.encode("utf-8")), every=False)
    ours = [w for w in ours if not RULE.match(w)]
    starts = {text.strip()[:1] for text in parts.sups if text.strip()}
    if starts:
        mark = re.compile(r"\^(?=[" + re.escape("".join(sorted(starts))) + "])")
        theirs = [mark.sub("", w) for w in theirs]
        theirs = [w for w in theirs if w]
    for alt in parts.alts:
        theirs = remove_sequence(theirs, words_of(alt.encode("utf-8")), every=True)
    if parts.has_controls:
        values = set()
        for text in parts.controls:
            values.update(words_of(text.encode("utf-8")))
        theirs = [w for w in theirs if w not in W3M_BOXES and not control_token(w, "[(", "])", values)]
        ours = [w for w in ours if w not in PELLIX_BOXES and not control_token(w, "[<", "]>", values)]
    return ours, theirs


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
        ours, theirs = like_with_like(pellix_words(args.tool, path), w3m_words(path), page_parts(path))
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
