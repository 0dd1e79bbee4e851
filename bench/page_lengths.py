#!/usr/bin/env python3
"""Page lengths of Pellix against headless Chromium's, at a width of 1024.

    PELLIX_PUPPETEER=/path/to/node_modules bench/page_lengths.py [--styles] BUILD PAGE...

Pellix's length is pellix-tool layout's maxScrollY plus the window height
(768), measured with the screen's fonts. Chromium's is the document's
scrollHeight with every style sheet disabled and style attributes removed,
so that both draw the markup alone. With --styles both keep the page's
styles (Pellix without --no-style; Chromium with its sheets, JavaScript off,
and every scroll container unrolled: overflow visible, no height limit). Prints one line per page (name, both
lengths, the ratio) and the median ratio. Without puppeteer-core at
PELLIX_PUPPETEER (a node_modules folder), node or Chromium, it says so and
exits with 0: nothing here is needed by the build.
"""

import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

WIDTH = 1024
HEIGHT = 768

CHROMIUM_SCRIPT = r"""
const puppeteer = require('puppeteer-core');
(async () => {
  const [chromium, width, height, styles, ...files] = process.argv.slice(2);
  const browser = await puppeteer.launch({executablePath: chromium, headless: 'new', args: ['--no-sandbox']});
  const page = await browser.newPage();
  await page.setViewport({width: Number(width), height: Number(height)});
  await page.setJavaScriptEnabled(false);
  const out = {};
  for (const f of files) {
    await page.goto('file://' + f, {waitUntil: 'load'});
    out[f] = await page.evaluate((keep) => {
      if (keep === '1') {
        for (const e of document.querySelectorAll('*')) {
          const c = getComputedStyle(e);
          if (c.overflowY !== 'visible' || c.overflowX !== 'visible') {
            e.style.setProperty('overflow', 'visible', 'important');
            e.style.setProperty('height', 'auto', 'important');
            e.style.setProperty('max-height', 'none', 'important');
          }
        }
      } else {
        for (const s of document.styleSheets) s.disabled = true;
        document.querySelectorAll('[style]').forEach(e => e.removeAttribute('style'));
      }
      return document.documentElement.scrollHeight;
    }, styles);
  }
  console.log(JSON.stringify(out));
  await browser.close();
})();
"""


def chromium_lengths(pages, styles):
    modules = os.environ.get("PELLIX_PUPPETEER", "")
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    node = shutil.which("node") or shutil.which("nodejs")
    if not modules or not os.path.isdir(os.path.join(modules, "puppeteer-core")) or not chromium or not node:
        return None
    with tempfile.NamedTemporaryFile("w", suffix=".js", delete=False) as script:
        script.write(CHROMIUM_SCRIPT)
    try:
        env = dict(os.environ, NODE_PATH=modules)
        out = subprocess.run([node, script.name, chromium, str(WIDTH), str(HEIGHT), "1" if styles else "0", *pages], env=env,
                             capture_output=True, text=True, timeout=600, check=True).stdout
    finally:
        os.unlink(script.name)
    return json.loads(out.strip().splitlines()[-1])


def pellix_length(tool, page, styles):
    out = subprocess.run([tool, "layout", page, "--width", str(WIDTH), "--height", str(HEIGHT), "--metrics",
                          "screen", "--fields", "maxScrollY"] + ([] if styles else ["--no-style"]), capture_output=True, text=True, timeout=120,
                         check=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).stdout
    return json.loads(out)["maxScrollY"] + HEIGHT


def main():
    args = sys.argv[1:]
    styles = bool(args) and args[0] == "--styles"
    if styles:
        args = args[1:]
    if len(args) < 2:
        print(__doc__.strip())
        return 2
    tool = os.path.join(args[0], "tools", "pellix-tool")
    pages = [os.path.abspath(p) for p in args[1:]]
    reference = chromium_lengths(pages, styles)
    if reference is None:
        print("page_lengths: no puppeteer-core at PELLIX_PUPPETEER, node or chromium; skipped")
        return 0
    ratios = []
    for page in pages:
        ours = pellix_length(tool, page, styles)
        theirs = max(1, reference[page])
        ratios.append(ours / theirs)
        name = os.path.relpath(page, "/usr/share/doc")
        print(f"{name:60} {ours:8} {theirs:8} {ours / theirs:6.2f}")
    inside = sum(1 for r in ratios if 0.67 <= r <= 1.5)
    print(f"{'median':60} {'':8} {'':8} {statistics.median(ratios):6.2f}")
    print(f"{'within 0.67-1.5':60} {'':8} {'':8} {100.0 * inside / len(ratios):5.1f}%")
    return 0


if __name__ == "__main__":
    sys.exit(main())
