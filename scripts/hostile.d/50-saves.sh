# Save as HTML under attack: another process swapping a target subfolder for
# a symlink to a victim folder (renameat2 RENAME_EXCHANGE in a loop) while
# pictures are copied into it, and saves killed (SIGKILL) half way. Nothing
# may land in the victim folder and no hidden temporary may be left.
saves=$W/saves
pictures=${HOSTILE_SAVE_PICTURES:-10000}
python3 - "$saves" "$pictures" <<'PY'
import os, struct, sys
d, count = sys.argv[1], int(sys.argv[2])
os.makedirs(os.path.join(d, "site", "race"), exist_ok=True)
body = []
for i in range(count):
    gif = b"GIF89a" + struct.pack("<HHBBB", 1, 1, 0, 0, 0) + b"\x2c" + struct.pack("<HHHHB", 0, 0, 1, 1, 0)
    gif += b"\x02\x02\x44\x01\x00" + str(i).encode() + b"\x3b"
    open(os.path.join(d, "site", "race", "p%d.gif" % i), "wb").write(gif)
    body.append('<img src="race/p%d.gif">' % i)
open(os.path.join(d, "site", "page.htm"), "w").write("<title>race</title>\n" + "\n".join(body) + "\n")
PY
# The racer: exchanges out/race and out/link (a symlink to victim) until
# the stop file appears, for at most 60 seconds.
cat >"$saves/racer.py" <<'PY'
import ctypes, os, sys, time
libc = ctypes.CDLL(None, use_errno=True)
AT_FDCWD, RENAME_EXCHANGE, SYS_renameat2 = -100, 2, 316
a, b, stop = (s.encode() for s in sys.argv[1:4])
end = time.time() + 60
while not os.path.exists(stop) and time.time() < end:
    libc.syscall(SYS_renameat2, AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE)
PY

# Hidden temporaries of the copies (".NAME.pellix-XXXXXX") under the given
# folders, symlinks not followed.
temporaries() { find "$@" -name '.*.pellix-*' 2>/dev/null | wc -l; }

fresh_save_folder() {
    rm -rf "$saves/out" "$saves/victim" "$saves/stop"
    mkdir -p "$saves/out/race" "$saves/victim"
    ln -s "$saves/victim" "$saves/out/link"
}

for round in 1 2 3; do
    fresh_save_folder
    prlimit --as="$limit_as" timeout -s KILL 70 python3 "$saves/racer.py" \
        "$saves/out/race" "$saves/out/link" "$saves/stop" &
    racer=$!
    run "html $pictures pictures, folder swapped ($round)" "$tool" html "$saves/site/page.htm" "$saves/out/page.htm"
    touch "$saves/stop"
    wait $racer
    landed=$(find "$saves/victim" -type f | wc -l)
    left=$(temporaries "$saves/out" "$saves/victim")
    if [ "$landed" -ne 0 ] || [ "$left" -ne 0 ]; then
        fail "html folder swapped ($round)" "$landed copies in victim/, $left temporaries left"
    fi
done

# Saves killed at random moments leave no temporary behind.
fresh_save_folder
for kill in $(seq 1 20); do
    rm -rf "$saves/out"
    mkdir -p "$saves/out"
    # timeout sends the save itself SIGKILL after 0.1 to 0.9 seconds.
    prlimit --as="$limit_as" timeout -s KILL "0.$((RANDOM % 9 + 1))" \
        "$tool" html "$saves/site/page.htm" "$saves/out/page.htm" >/dev/null 2>&1
    left=$(temporaries "$saves/out")
    [ "$left" -eq 0 ] || break
done
run "html after 20 kills: temporaries" find "$saves/out" -name '.*.pellix-*'
if [ "$left" -ne 0 ]; then fail "html killed half way" "$left temporaries left after kill $kill"; fi
rm -rf "$saves"
