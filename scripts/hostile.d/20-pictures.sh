# Pictures that cost more than their bytes: PNG text chunks that inflate to
# gigabytes, progressive JPEGs with thousands of scans, pages of large
# pictures cut short, one picture under many hard links, and a PNG whose
# decode needs a row buffer far larger than its result. Each page is opened
# with pellix-tool render and layout and by the program to its first paint.
/usr/bin/python3 - "$work" <<'PY'
import io, os, struct, sys, zlib
from PIL import Image

d = sys.argv[1]

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

def idat(width, height, bytes_per_pixel, cut=None):
    # Rows of zeros (filter 0), compressed a row at a time: little memory
    # for any size.
    z = zlib.compressobj(6)
    row = bytes(1 + width * bytes_per_pixel)
    parts = [z.compress(row) for _ in range(height)] + [z.flush()]
    data = b"".join(parts)
    return data if cut is None else data[: int(len(data) * cut)]

def png(width, height, depth=8, colour=2, bytes_per_pixel=3, before=b"", cut=None):
    head = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0))
    body = chunk(b"IDAT", idat(width, height, bytes_per_pixel, cut))
    return head + before + body + (b"" if cut is not None else chunk(b"IEND", b""))

def write(name, data):
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)

def page(name, body):
    write(name, ("<title>%s</title>\n%s\n" % (name, body)).encode())

# 16 x 16 with 1,000 text chunks before the pixels, each inflating to just
# under 8 MB (about 8 KB on disk).
text = zlib.compress(bytes((8 << 20) - 4096), 9)
ztxt = chunk(b"zTXt", b"Comment\0\0" + text)
itxt = chunk(b"iTXt", b"Comment\0\1\0\0\0" + text)
write("ztxt.png", png(16, 16, before=ztxt * 1000))
write("itxt.png", png(16, 16, before=itxt * 1000))
page("text-chunks.htm", '<img src="ztxt.png" alt="z"> <img src="itxt.png" alt="i">')

# A progressive JPEG with its last (refinement) scan repeated before EOI.
def scan_storm(side, scans, cut=None):
    out = io.BytesIO()
    Image.new("RGB", (side, side), (200, 100, 50)).save(out, "JPEG", progressive=True, quality=75)
    data = out.getvalue()
    last = data.rfind(b"\xff\xda")
    body = data[:-2] + data[last:-2] * scans
    return (body if cut is None else body[:cut]) + b"\xff\xd9"

write("scans8192.jpg", scan_storm(8192, 10000))
write("scans1024.jpg", scan_storm(1024, 200000))
page("scans8192.htm", '<img src="scans8192.jpg" alt="storm">')
page("scans1024.htm", '<img src="scans1024.jpg" alt="storm">')

# Pages of large pictures cut short (the JPEG a scan storm too): each file
# is another file, so none shares another's refusal.
trunc8192 = png(8192, 8192, cut=0.5)
trunc4096 = png(4096, 4096, cut=0.5)
bad_jpeg = scan_storm(4096, 5000)[: 232 * 1024]
for i in range(100):
    write("t8192-%d.png" % i, trunc8192)
for i in range(1000):
    write("t4096-%d.png" % i, trunc4096)
for i in range(10):
    write("bad-%d.jpg" % i, bad_jpeg)
page("trunc8192.htm", "\n".join('<img src="t8192-%d.png" alt="t%d">' % (i, i) for i in range(100)))
page("trunc4096.htm", "\n".join('<img src="t4096-%d.png" alt="t%d">' % (i, i) for i in range(1000)))
page("bad-jpeg.htm", "\n".join('<img src="bad-%d.jpg" alt="b%d">' % (i, i) for i in range(10)))

# One 4096 x 4096 picture under 200 names (hard links): one file.
write("linked.png", png(4096, 4096))
for i in range(200):
    os.link(os.path.join(d, "linked.png"), os.path.join(d, "link-%d.png" % i))
page("hardlinks.htm", "\n".join('<img src="link-%d.png" alt="l%d">' % (i, i) for i in range(200)))

# 2^26 x 1 at 16-bit RGBA: a 448 MB picture whose rows take 1.5 GB to decode.
write("wide_rgba16.png", png(1 << 26, 1, depth=16, colour=6, bytes_per_pixel=8))
page("wide.htm", '<img src="wide_rgba16.png" alt="wide">')
PY

for page in text-chunks.htm scans8192.htm scans1024.htm trunc8192.htm trunc4096.htm bad-jpeg.htm hardlinks.htm wide.htm; do
    run "render $page" "$tool" render "$W/$page" page.png
    run "layout $page" "$tool" layout "$W/$page" --fields maxScrollY
    if [ -x "$program" ]; then
        run "pellix $page" env QT_QPA_PLATFORM=offscreen PELLIX_EXIT_AFTER_FIRST_PAINT=1 "$program" "$W/$page"
    fi
done
# What two of the pages show: the linked picture under every one of its
# names (one file, decoded once), and not the wide picture (past the budget).
shown() { (cd "$work" && prlimit --as="$limit_as" timeout -s KILL "$limit_s" "$tool" layout "$1" --fields images 2>/dev/null); }
[ "$(shown "$W/hardlinks.htm" | grep -o ',4096,4096\]' | wc -l)" -eq 200 ] ||
    fail "layout hardlinks.htm" "not every name of the file shows its picture"
[ "$(shown "$W/wide.htm")" = '{"images":[[0,0,0,0]]}' ] || fail "layout wide.htm" "the picture past the budget is shown"
