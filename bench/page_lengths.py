#!/usr/bin/env python3
"""Page lengths of Pellix against headless Chromium's, at a width of 1024.

    PELLIX_PUPPETEER=/path/to/node_modules bench/page_lengths.py BUILD PAGE...

Pellix's length is pellix-tool layout's maxScrollY plus the window height
(768), measured with the screen's fonts. Chromium's is the document's
scrollHeight with every style sheet disabled and style attributes removed,
so that both draw the markup alone. Prints one line per page (name, both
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
  const [chromium, width, height, ...files] = process.argv.slice(2);
  const browser = await puppeteer.launch({executablePath: chromium, headless: 'new', args: ['--no-sandbox']});
  const page = await browser.newPage();
  await page.setViewport({width: Number(width), height: Number(height)});
  const out = {};
  for (const f of files) {
    await page.goto('file://' + f, {waitUntil: 'load'});
    out[f] = await page.evaluate(() => {
      for (const s of document.styleSheets) s.disabled = true;
      document.querySelectorAll('[style]').forEach(e => e.removeAttribute('style'));
      return document.documentElement.scrollHeight;
    });
  }
  console.log(JSON.stringify(out));
  await browser.close();
})();
"""


def chromium_lengths(pages):
    modules = os.environ.get("PELLIX_PUPPETEER", "")
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    node = shutil.which("node") or shutil.which("nodejs")
    if not modules or not os.path.isdir(os.path.join(modules, "puppeteer-core")) or not chromium or not node:
        return None
    with tempfile.NamedTemporaryFile("w", suffix=".js", delete=False) as script:
        script.write(CHROMIUM_SCRIPT)
    try:
        env = dict(os.environ, NODE_PATH=modules)
        out = subprocess.run([node, script.name, chromium, str(WIDTH), str(HEIGHT), *pages], env=env,
                             capture_output=True, text=True, timeout=600, check=True).stdout
    finally:
        os.unlink(script.name)
    return json.loads(out.strip().splitlines()[-1])


def pellix_length(tool, page):
    out = subprocess.run([tool, "layout", page, "--width", str(WIDTH), "--height", str(HEIGHT), "--metrics",
                          "screen", "--fields", "maxScrollY"], capture_output=True, text=True, timeout=120,
                         check=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).stdout
    return json.loads(out)["maxScrollY"] + HEIGHT


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip())
        return 2
    tool = os.path.join(sys.argv[1], "tools", "pellix-tool")
    pages = [os.path.abspath(p) for p in sys.argv[2:]]
    reference = chromium_lengths(pages)
    if reference is None:
        print("page_lengths: no puppeteer-core at PELLIX_PUPPETEER, node or chromium; skipped")
        return 0
    ratios = []
    for page in pages:
        ours = pellix_length(tool, page)
        theirs = max(1, reference[page])
        ratios.append(ours / theirs)
        name = os.path.relpath(page, "/usr/share/doc")
        print(f"{name:60} {ours:8} {theirs:8} {ours / theirs:6.2f}")
    print(f"{'median':60} {'':8} {'':8} {statistics.median(ratios):6.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
