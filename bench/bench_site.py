#!/usr/bin/python3
"""pellix-tool check and search beside their peers, in one table.

  - check: the pages of python3.11-doc, debian-reference-en, gnu-standards and
    maint-guide (one `pellix-tool check` per folder, all four in one timed
    run) on 2 cores (taskset -c 0,1), against a `find` + `grep` pass that
    only pulls the href and src values out of the same pages, and, when
    installed, linkchecker over the four start pages (file:// URLs,
    --no-robots; run once: it takes minutes);
  - search: `pellix-tool search` over python3.11-doc with every core, cold
    (no text kept between runs), against `grep -rli WORD` over the same
    folder, for a rare, a common and a two-word query;
  - peak RSS of each pellix-tool run.

Whole processes run --runs times (hyperfine when installed, else a loop of
timed runs) and their medians are taken. The table goes to standard output.
Exit status: 0 when every figure was measured, 1 when one could not be, 2 on
bad usage or missing inputs.

linkchecker is not part of the build's packages; --install-linkchecker runs
`apt-get install -y linkchecker` first.

Usage: bench/bench_site.py [--tool PATH] [--runs N] [--install-linkchecker]
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PYTHON_DOC = "/usr/share/doc/python3.11/html"
CHECK_DIRS = [
    PYTHON_DOC,
    "/usr/share/doc/debian-reference-en",
    "/usr/share/doc/gnu-standards",
    "/usr/share/doc/maint-guide",
]
START_PAGES = [
    PYTHON_DOC + "/index.html",
    "/usr/share/doc/debian-reference-en/html/index.en.html",
    "/usr/share/doc/gnu-standards/standards.html",
    "/usr/share/doc/maint-guide/html/index.en.html",
]
QUERIES = [["lambda"], ["function"], ["os", "path"]]
CHECK_LIMIT_S = 2.0
SEARCH_LIMIT_S = 1.0
SEARCH_GREP_RATIO = 3.0


def q(s):
    return "'" + s.replace("'", "'\\''") + "'"


def median_time(command, runs):
    """Median wall time in seconds of a shell command (its exit status is ignored)."""
    if shutil.which("hyperfine"):
        with tempfile.NamedTemporaryFile(suffix=".json") as out:
            subprocess.run(["hyperfine", "--style", "none", "--shell=sh", "--warmup", "1",
                            "--runs", str(runs), "-i", "--export-json", out.name, command],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            return statistics.median(json.load(open(out.name))["results"][0]["times"])
    subprocess.run(command, shell=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, shell=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def peak_rss_kb(command):
    """Peak RSS in KB of the largest process of a shell command, by GNU time."""
    out = subprocess.run(["/usr/bin/time", "-f", "%M", "sh", "-c", command + " >/dev/null 2>&1"],
                         stderr=subprocess.PIPE, text=True).stderr.strip().splitlines()
    return int(out[-1]) if out and out[-1].isdigit() else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", default=os.path.join(ROOT, "build", "tools", "pellix-tool"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--install-linkchecker", action="store_true")
    args = parser.parse_args()
    if not os.access(args.tool, os.X_OK):
        print(f"bench_site: no pellix-tool at {args.tool} (build it, or give --tool)", file=sys.stderr)
        return 2
    missing = [d for d in CHECK_DIRS if not os.path.isdir(d)]
    if missing:
        print("bench_site: missing inputs: " + ", ".join(missing) +
              " (python3.11-doc, debian-reference-en, gnu-standards, maint-guide)", file=sys.stderr)
        return 2
    if args.install_linkchecker and not shutil.which("linkchecker"):
        subprocess.run(["apt-get", "install", "-y", "linkchecker"], check=False)

    tool = q(args.tool)
    pages = sum(1 for d in CHECK_DIRS for _, _, files in os.walk(d, followlinks=True)
                for f in files if f.lower().endswith((".htm", ".html")))
    rows = []
    ok = True

    two = "taskset -c 0,1 "
    check = " ; ".join(f"{two}{tool} check {q(d)}" for d in CHECK_DIRS)
    find_grep = (f"{two}find -L {' '.join(q(d) for d in CHECK_DIRS)} -type f \\( -iname '*.htm' -o -iname '*.html' \\)"
                 f" -exec grep -ohiE '(href|src)=\"[^\"]*\"' {{}} +")
    print(f"bench_site: check, {pages} pages on 2 cores", file=sys.stderr)
    t_check = median_time(check, args.runs)
    t_find = median_time(find_grep, args.runs)
    rss = max(peak_rss_kb(f"{tool} check {q(d)}") or 0 for d in CHECK_DIRS)
    rows.append(("check, %d pages, 2 cores" % pages, t_check, f"find+grep {t_find:.3f} s",
                 f"{'met' if t_check < CHECK_LIMIT_S else 'MISSED'} (< {CHECK_LIMIT_S} s)", rss))
    if shutil.which("linkchecker"):
        print("bench_site: linkchecker (once, slow)", file=sys.stderr)
        urls = " ".join(q("file://" + p) for p in START_PAGES)
        start = time.perf_counter()
        subprocess.run(f"{two}linkchecker --no-robots --no-status -o none {urls}", shell=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        rows.append(("  linkchecker, same pages, 2 cores", time.perf_counter() - start, "", "peer, one run", None))
    else:
        rows.append(("  linkchecker", None, "", "not installed (--install-linkchecker)", None))

    search_pages = sum(1 for _, _, files in os.walk(PYTHON_DOC) for f in files if f.lower().endswith((".htm", ".html")))
    for words in QUERIES:
        text = " ".join(words)
        print(f"bench_site: search {text}", file=sys.stderr)
        t_search = median_time(f"{tool} search {q(PYTHON_DOC)} {' '.join(q(w) for w in words)}", args.runs)
        t_grep = median_time(f"grep -rli {q(words[0])} {q(PYTHON_DOC)}", args.runs)
        rss = peak_rss_kb(f"{tool} search {q(PYTHON_DOC)} {' '.join(q(w) for w in words)}")
        ratio = t_search / t_grep if t_grep > 0 else float("inf")
        met = t_search < SEARCH_LIMIT_S and ratio <= SEARCH_GREP_RATIO
        rows.append((f"search '{text}', {search_pages} pages, all cores", t_search,
                     f"grep -rli {t_grep:.3f} s ({ratio:.2f}x)",
                     f"{'met' if met else 'MISSED'} (< {SEARCH_LIMIT_S} s, <= {SEARCH_GREP_RATIO}x grep)", rss))

    print(f"{'measure':44} {'pellix s':>9}  {'peer':28} {'target':36} {'peak RSS':>9}")
    for name, t, peer, target, rss in rows:
        ts = f"{t:9.3f}" if t is not None else f"{'-':>9}"
        rs = f"{rss / 1024:7.1f}MB" if rss else f"{'':>9}"
        print(f"{name:44} {ts}  {peer:28} {target:36} {rs}")
        if t is None and "not installed" not in target:
            ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
