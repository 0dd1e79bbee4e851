#!/usr/bin/env python3
"""Words and lines of `pellix-tool text` against headless Chromium's
document.body.innerText (JavaScript off, a 1024 x 768 viewport, the page's
own style sheets), on sets of local documentation pages.

    PELLIX_PUPPETEER=/path/to/node_modules bench/inner_text_words.py [--tool T] [--worst K] [SET...]

SET is one of python (the pages listed in /tmp/py10.txt, or every tenth
library page), debref (debian-reference), sdl (Doxygen), glib (gtk-doc),
git (asciidoc), postgres (DocBook); all of them by default. Per page: the
in-order recall and precision of the words (their longest common
subsequence over Chromium's and over Pellix's count), the order-free
overlap (multiset intersection over the larger count), and the line
figures: the share of Chromium's non-empty lines that Pellix writes as a
line of its own with the same words (line recall), and of Pellix's lines
that Chromium has (line precision). Prints one line per page and the
medians and minima per set. The page's title (Pellix writes it where the
TITLE element is) and rules of dashes are left out of Pellix's words; the
words of picture alt texts (Chromium's innerText has none) are not.
Without puppeteer-core at PELLIX_PUPPETEER, node or Chromium, it says so
and exits with 0.
"""
import argparse
import collections
import glob
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare_words import compare, page_parts, remove_sequence, words_of, RULE  # noqa: E402

SCRIPT = r"""
const puppeteer = require('puppeteer-core');
(async () => {
  const [chromium, out, ...files] = process.argv.slice(2);
  const browser = await puppeteer.launch({executablePath: chromium, headless: 'new', args: ['--no-sandbox']});
  const page = await browser.newPage();
  await page.setViewport({width: 1024, height: 768});
  await page.setJavaScriptEnabled(false);
  const result = {};
  for (const f of files) {
    try {
      await page.goto('file://' + f, {waitUntil: 'load', timeout: 60000});
      result[f] = await page.evaluate(() => document.body ? document.body.innerText : '');
    } catch (e) { result[f] = null; }
  }
  require('fs').writeFileSync(out, JSON.stringify(result));
  await browser.close();
})();
"""


def every(paths, step):
    return sorted(paths)[::step]


def sets():
    py = "/tmp/py10.txt"
    if os.path.isfile(py):
        python = [l.strip() for l in open(py) if l.strip()]
    else:
        python = every(glob.glob("/usr/share/doc/python3.11/html/library/*.html"), 10)
    return {
        "python": python,
        "debref": sorted(glob.glob("/usr/share/debian-reference/*.en.html")),
        "sdl": every(glob.glob("/usr/share/doc/libsdl2-doc/html/*.html"), 16),
        "glib": every(glob.glob("/usr/share/doc/libglib2.0-doc/glib/*.html"), 40),
        "git": every(glob.glob("/usr/share/doc/git-doc/*.html"), 12),
        "postgres": every(glob.glob("/usr/share/doc/postgresql-doc-15/html/*.html"), 80),
    }


def chromium_texts(pages):
    modules = os.environ.get("PELLIX_PUPPETEER", "")
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    node = shutil.which("node") or shutil.which("nodejs")
    if not modules or not os.path.isdir(os.path.join(modules, "puppeteer-core")) or not chromium or not node:
        return None
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "inner.js")
        out = os.path.join(tmp, "out.json")
        with open(script, "w") as f:
            f.write(SCRIPT)
        subprocess.run([node, script, chromium, out, *pages], env=dict(os.environ, NODE_PATH=modules),
                       capture_output=True, timeout=1800, check=True)
        with open(out) as f:
            return json.load(f)


def pellix_text(tool, path):
    out = subprocess.run([tool, "text", path], capture_output=True, timeout=120).stdout
    out = out.split(b"\n", 1)[1] if b"\n" in out else b""
    try:
        open(path, "rb").read().decode("utf-8")
    except UnicodeDecodeError:
        out = out.decode("cp1252", errors="replace").encode("utf-8")
    return out


def lines_of(data):
    return [" ".join(words_of(line)) for line in data.split(b"\n") if words_of(line)]


def line_figures(ours, theirs):
    common = sum((collections.Counter(ours) & collections.Counter(theirs)).values())
    return common / max(len(theirs), 1), common / max(len(ours), 1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", default="build/tools/pellix-tool")
    parser.add_argument("--worst", type=int, default=0)
    parser.add_argument("sets", nargs="*")
    args = parser.parse_args()
    chosen = sets()
    names = args.sets or list(chosen)
    pages = [p for n in names for p in chosen[n]]
    reference = chromium_texts(pages)
    if reference is None:
        print("inner_text_words: no puppeteer-core at PELLIX_PUPPETEER, node or chromium; skipped")
        return 0
    for name in names:
        rows = []
        for path in chosen[name]:
            theirs_text = reference.get(path)
            if theirs_text is None:
                continue
            data = pellix_text(args.tool, path)
            ours = remove_sequence(words_of(data), words_of(page_parts(path).title.encode("utf-8")), every=False)
            ours = [w for w in ours if not RULE.match(w)]
            theirs = words_of(theirs_text.encode("utf-8"))
            recall, precision, overlap = compare(ours, theirs)
            lrecall, lprecision = line_figures([l for l in lines_of(data) if not RULE.match(l)],
                                               lines_of(theirs_text.encode("utf-8")))
            rows.append((path, recall, precision, overlap, lrecall, lprecision))
            print("%-60s rec %.3f prec %.3f free %.3f lines rec %.3f prec %.3f" %
                  (path[-60:], recall, precision, overlap, lrecall, lprecision))
        if not rows:
            continue
        print("== %s (%d pages)" % (name, len(rows)))
        for label, index in (("recall", 1), ("precision", 2), ("order-free", 3), ("line recall", 4),
                             ("line precision", 5)):
            values = [r[index] for r in rows]
            print("   %-15s median %.3f  min %.3f" % (label, statistics.median(values), min(values)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
