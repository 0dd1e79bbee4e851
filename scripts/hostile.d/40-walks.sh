# Walks over a folder (search, check): pages whose sizes add up past the
# memory, many names of one big page, and links that lead out of the folder
# to the root and the kernel's trees. Each must end by itself within the
# limits; the walks through links must stay in the folder.
# Find in Pages runs the same walk and budget (SearchPages, with a text
# cache), so these cases stand for it too; its cache and its results page
# are tested in tests/app/.

# 16 sparse pages of 1 GiB each: no disk used, 16 GiB to read.
mkdir -p "$W/walk-sparse"
for i in $(seq 1 16); do truncate -s 1G "$W/walk-sparse/p$i.htm"; done
run "search 16 sparse 1 GiB pages" "$tool" search "$W/walk-sparse" word
run "check 16 sparse 1 GiB pages" "$tool" check "$W/walk-sparse"

# One 200 MB page of text under 15 names (hard links): 200 MB of disk.
mkdir -p "$W/walk-links"
python3 - "$W/walk-links/p1.htm" <<'PY'
import sys
line = b"<p>lorem ipsum dolor sit amet, the walk word and more words to read here\n"
with open(sys.argv[1], "wb") as f:
    f.write(b"<title>big</title>\n")
    chunk = line * (1 << 14)
    for _ in range((200 << 20) // len(chunk)):
        f.write(chunk)
PY
for i in $(seq 2 15); do ln "$W/walk-links/p1.htm" "$W/walk-links/p$i.htm"; done
run "search 15 links to a 200 MB page" "$tool" search "$W/walk-links" walk word
rm -rf "$W/walk-links"

# A folder whose links lead to the root and to /proc: neither is walked.
mkdir -p "$W/walk-out"
printf '<title>inside</title>\n<a href="gone.htm">the inside word</a>\n' >"$W/walk-out/in.htm"
ln -s / "$W/walk-out/root"
ln -s /proc "$W/walk-out/proc"
# The one line of in.htm, each from the run again once it has passed (the
# check's closing summary lines aside).
walk_out_lines() {
    local label=$1
    shift
    local before=$failed
    run "$label" "$@"
    [ $failed -eq $before ] || return
    local lines
    lines=$(cd "$W" && prlimit --as="$limit_as" timeout -s KILL "$limit_s" "$@" 2>/dev/null | grep -vc '^summary: ')
    [ "$lines" = 1 ] || fail "$label" "$lines lines, not the one of in.htm"
}
walk_out_lines "check links to / and /proc" "$tool" check "$W/walk-out"
walk_out_lines "search links to / and /proc" "$tool" search "$W/walk-out" inside word
