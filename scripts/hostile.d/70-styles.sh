# Style sheets under attack, read by pellix-tool styles: linked sheets that
# are FIFOs, devices, a folder and a 4 GB sparse file, a loop of imports, a
# chain of 100 imports, a sheet of 100,000 rules with long :not() chains on
# a page 20,000 elements deep, a million style elements and 200,000 font
# families. Each run must
# end within the time and memory bounds; the files that are no sheets must
# be refused and the loop ended.
styles=$W/styles
mkdir -p "$styles/folder.css"
mkfifo "$styles/fifo.css"
truncate -s 4G "$styles/sparse.css"
python3 - "$styles" <<'PY'
import os, sys
d = sys.argv[1]
def write(name, text):
    with open(os.path.join(d, name), "w") as f:
        f.write(text)
write("a.css", '@import "b.css"; p { color: red }')
write("b.css", '@import "a.css"; @import "b.css"; p { font-weight: bold }')
for i in range(100):
    write("chain%d.css" % i, '@import "chain%d.css"; p { margin-top: %dpx }' % (i + 1, i))
write("links.htm", "".join('<link rel="stylesheet" href="%s">' % n for n in
      ["fifo.css", "/dev/zero", "/dev/urandom", "folder.css", "sparse.css", "a.css", "chain0.css"]) + "<p>x</p>")
rules = "".join(".c%d:not(.a):not(.b):not(.c):not(.d) div > span ~ i { color: red }\n" % i for i in range(100000))
write("selectors.htm", "<style>" + rules + "div " * 60 + "i { color: blue }</style>"
      + "<div class=c1><span>" * 20000 + "<i>x</i>")
write("many.htm", "<style>p{color:red}</style><p>x" * 1000000)
write("families.htm", "<style>" + "".join('p.c%d{font-family:"F%d"}' % (i, i) for i in range(200000))
      + "</style><p class=c5>x")
PY
run "styles links to FIFO, devices, loop" "$tool" styles "$styles/links.htm"
out=$("$tool" styles "$styles/links.htm" 2>&1 | grep '^#' || true)
for want in "fifo.css: not a regular file" "/dev/zero: not a regular file" "folder.css: Is a directory" \
    "sparse.css: file too large" "import loop" "import too deep"; do
    grep -qF "$want" <<<"$out" || fail "styles links" "no note \"$want\""
done
run "styles 100,000 rules, 20,000 deep" "$tool" styles "$styles/selectors.htm"
run "styles a million style elements" "$tool" styles "$styles/many.htm"
run "layout a million style elements" "$tool" layout "$styles/many.htm" --fields maxScrollY
run "styles 200,000 font families" "$tool" styles "$styles/families.htm"
rm -rf "$styles"
