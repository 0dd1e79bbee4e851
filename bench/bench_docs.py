#!/usr/bin/python3
"""The installed documentation library's figures beside grep, in one table.

  - the index of every documentation folder (pellix-tool docs index, a new
    index each run) on 2 cores (taskset -c 0,1), and its refresh after one
    changed page (a scratch manual beside the installed ones, one page
    touched before each run);
  - Go to Symbol warm (bench_docs: every prefix of os.path.join, g_timer_new,
    SDL_CreateWindow, git-add and ALTER TABLE, as typed key by key; the
    slowest prefix), against grep over the same names: the Sphinx
    inventories inflated to text and the devhelp books (`grep -i` of the
    prefix, whole process);
  - Search All Documentation warm for two words (bench_docs) against
    `grep -rli W1 | xargs grep -li W2` over the same pages (which reads tags
    and hidden text, so it finds more) and Find in Pages over the manuals'
    folders with its text cache warm;
  - the index file's size.

The index and its scratch manual live in a temporary folder. Whole
processes run --runs times and their medians are taken. Exit status 0 when
every figure was measured, 1 when one could not be.

Usage: bench/bench_docs.py [--build-dir DIR] [--runs N]
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def timed(argv, runs, env=None, before=None, shell=False):
    times = []
    for _ in range(runs):
        if before:
            before()
        start = time.perf_counter()
        subprocess.run(argv, env=env, shell=shell, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", default=os.path.join(ROOT, "build"))
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    tool = os.path.join(args.build_dir, "tools", "pellix-tool")
    bench = os.path.join(args.build_dir, "bench", "bench_docs")
    for program in (tool, bench):
        if not os.path.exists(program):
            print(f"bench_docs: {program} is not built", file=sys.stderr)
            return 1
    work = tempfile.mkdtemp(prefix="pellix-bench-docs-")
    scratch = os.path.join(work, "scratch-doc")
    os.makedirs(os.path.join(scratch, "manual"))
    changed = os.path.join(scratch, "manual", "page.html")
    with open(os.path.join(scratch, "manual", "index.html"), "w") as f:
        f.write("<title>Scratch</title><p>scratch manual</p>\n")

    def touch():
        with open(changed, "w") as f:
            f.write(f"<title>Changing</title><p>changed at {time.time()}</p>\n")

    touch()
    folders = ["/usr/share/doc", "/usr/share/gtk-doc/html", "/usr/share/devhelp/books",
               "/usr/local/share/doc", scratch]
    index = os.path.join(work, "docs-index.sqlite")
    common = [tool, "docs"] + sum((["--folder", d] for d in folders), []) + ["--index", index]

    def remove_index():
        for suffix in ("", "-journal"):
            if os.path.exists(index + suffix):
                os.remove(index + suffix)

    build = timed(["taskset", "-c", "0,1"] + common + ["index"], args.runs, before=remove_index)
    report = subprocess.run(common + ["index"], capture_output=True, text=True).stdout.strip()
    refresh = timed(["taskset", "-c", "0,1"] + common + ["index"], args.runs, before=touch)
    size = os.path.getsize(index)

    warm = json.loads(subprocess.run([bench, index, "21"] + folders, capture_output=True, text=True,
                                     check=True).stdout)

    # grep over the same names: the inventories inflated, the books as they are.
    names = os.path.join(work, "names")
    os.makedirs(names)
    books = []
    for folder in folders:
        for dirpath, _, files in os.walk(folder, followlinks=False):
            for name in files:
                path = os.path.join(dirpath, name)
                if name == "objects.inv":
                    with open(path, "rb") as f:
                        data = f.read()
                    body = data.split(b"\n", 4)[4]
                    with open(os.path.join(names, str(len(os.listdir(names))) + ".txt"), "wb") as out:
                        out.write(zlib.decompress(body))
                elif name.endswith(".devhelp2"):
                    books.append(path)
    grep_symbol = max(timed(["grep", "-i", "-h", "-e", prefix, "-r", names] + books, args.runs)
                      for prefix in ("os.path.j", "g_timer_n", "SDL_C", "git-a", "ALTER T"))

    pages = " ".join(f"'{d}'" for d in folders)
    grep_search = []
    for query in warm["search"]:
        w1, w2 = query["words"].split()
        command = f"grep -rli --include='*.htm*' {w1} {pages} | xargs -d '\\n' grep -li {w2} | wc -l"
        seconds = timed(command, args.runs, shell=True)
        count = int(subprocess.run(command, shell=True, capture_output=True, text=True).stdout.strip() or 0)
        grep_search.append((seconds, count))

    print("| figure | Pellix | against | goal |")
    print("|---|---|---|---|")
    print(f"| index built, 2 cores | {build:.2f} s | | < 15 s |")
    print(f"| refreshed after one changed page, 2 cores | {refresh:.3f} s | | < 0.5 s |")
    print(f"| Go to Symbol, slowest prefix, warm | {warm['symbol_worst_prefix_ms']:.2f} ms "
          f"(median {warm['symbol_median_prefix_ms']:.3f} ms) | grep over the names: {grep_symbol * 1000:.1f} ms | < 10 ms |")
    for query, (seconds, count) in zip(warm["search"], grep_search):
        print(f"| Search All Documentation \"{query['words']}\", warm | {query['index_ms']:.1f} ms, {query['hits']} pages "
              f"| grep -rli: {seconds * 1000:.0f} ms, {count} pages; Find in Pages warm: "
              f"{query['find_in_pages_warm_ms']:.0f} ms, {query['find_in_pages_hits']} pages | < 50 ms |")
    print(f"| index file | {size / 1048576:.1f} MiB, {warm['pages']} pages, {warm['symbols']} names | | bounded |")
    print(f"\n{report}")
    subprocess.run(["rm", "-rf", work])
    return 0


if __name__ == "__main__":
    sys.exit(main())
