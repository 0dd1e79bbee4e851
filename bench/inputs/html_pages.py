#!/usr/bin/python3
"""The two HTML pages the parse, layout, text and paint benchmarks read.

Both are real documentation joined whole, file after file, from Debian
packages (found with `dpkg -L`, so no machine's paths are written here):

  big.html  the HTML files of python3.11-doc in sorted path order until the
            total reaches 20,000,000 bytes (Sphinx output: dense inline
            markup, tables, <pre> with highlighting spans), about 20 MB
  mid.html  chapters 1 to 6 of debian-reference-en (DocBook output: long
            prose, lists, tables, <pre>), about 1 MB

OUTDIR/manifest.txt lists every file taken with its size and the start of
its SHA-256, and each page's size and SHA-256, so that two machines can
tell whether they measure the same bytes.

Needs: apt-get install python3.11-doc debian-reference-en
Usage: bench/inputs/html_pages.py OUTDIR [BIG_TARGET_BYTES]
"""
import hashlib
import os
import re
import subprocess
import sys

BIG_TARGET_BYTES = 20_000_000
MID_CHAPTERS = re.compile(r"/ch0[1-6]\.en\.html$")


def package_pages(package):
    """The package's .html files that exist, in sorted path order."""
    listing = subprocess.run(["dpkg", "-L", package], check=True, capture_output=True, text=True).stdout
    return sorted(path for path in listing.splitlines() if path.endswith(".html") and os.path.isfile(path))


def join_pages(target, sources, limit, manifest):
    """Writes the sources one after the other into target, stopping after the
    one that brings the total to limit (0: all of them)."""
    total = 0
    whole = hashlib.sha256()
    with open(target, "wb") as out:
        for source in sources:
            with open(source, "rb") as f:
                data = f.read()
            out.write(data)
            whole.update(data)
            total += len(data)
            manifest.append("  %9d %s %s" % (len(data), hashlib.sha256(data).hexdigest()[:16], source))
            if limit and total >= limit:
                break
    manifest.append("= %s %d bytes sha256 %s" % (os.path.basename(target), total, whole.hexdigest()))


def main():
    if len(sys.argv) not in (2, 3) or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(sys.argv) == 2 else 2
    outdir = sys.argv[1]
    limit = int(sys.argv[2]) if len(sys.argv) == 3 else BIG_TARGET_BYTES
    os.makedirs(outdir, exist_ok=True)
    manifest = ["# big.html inputs (python3.11-doc)"]
    join_pages(os.path.join(outdir, "big.html"), package_pages("python3.11-doc"), limit, manifest)
    manifest.append("# mid.html inputs (debian-reference-en ch01-ch06)")
    chapters = [path for path in package_pages("debian-reference-en") if MID_CHAPTERS.search(path)]
    join_pages(os.path.join(outdir, "mid.html"), chapters, 0, manifest)
    with open(os.path.join(outdir, "manifest.txt"), "w") as f:
        f.write("\n".join(manifest) + "\n")
    for line in manifest:
        if line.startswith("="):
            print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
