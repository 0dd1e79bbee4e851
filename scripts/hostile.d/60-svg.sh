# SVG pictures that cost more than their bytes: an entity bomb (a billion
# laughs), elements nested a million deep, a million elements, a huge
# declared size, inline pictures of the same kinds, and an <img> naming a
# FIFO. Each page is opened with pellix-tool layout and render and by the
# program to its first paint; the hostile pictures must show nothing.
/usr/bin/python3 - "$work" <<'PY'
import os, sys

d = sys.argv[1]

def write(name, data):
    with open(os.path.join(d, name), "w") as f:
        f.write(data)

def page(name, body):
    write(name, "<title>%s</title>\n%s\n" % (name, body))

laughs = ['<!ENTITY lol0 "lol">'] + [
    '<!ENTITY lol%d "%s">' % (i, ("&lol%d;" % (i - 1)) * 10) for i in range(1, 10)]
bomb = ('<?xml version="1.0"?>\n<!DOCTYPE svg [\n%s\n]>\n'
        '<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><text>&lol9;</text></svg>\n'
        % "\n".join(laughs))
write("bomb.svg", bomb)
deep = '<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">' + "<g>" * 1000000 + "</g>" * 1000000 + "</svg>"
write("deep.svg", deep)
many = ('<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">'
        + '<rect width="1" height="1"/>' * 1000000 + "</svg>")
write("many.svg", many)
write("huge.svg", '<svg xmlns="http://www.w3.org/2000/svg" width="1e9" height="1e9"><rect width="1e9" height="1e9"/></svg>')
write("ok.svg", '<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><rect width="20" height="10"/></svg>')
page("svg-files.htm", '<img src="bomb.svg" alt="b"><img src="deep.svg" alt="d"><img src="many.svg" alt="m">'
     '<img src="huge.svg" alt="h"><img src="ok.svg" alt="o"><img src="fifo.svg" alt="f">')
page("svg-inline.htm", bomb.split("\n", 1)[1] + deep + "<svg>" * 100000 + "x")
PY
mkfifo "$W/fifo.svg"
for page in svg-files.htm svg-inline.htm; do
    run "layout $page" "$tool" layout "$W/$page" --fields images
    run "render $page" "$tool" render "$W/$page" page.png
    if [ -x "$program" ]; then
        run "pellix $page" env QT_QPA_PLATFORM=offscreen PELLIX_EXIT_AFTER_FIRST_PAINT=1 "$program" "$W/$page"
    fi
done
# Of the files only ok.svg is drawn (20 x 10); the huge one is refused by
# its size, the others by the probe, the FIFO unopened.
images=$(cd "$work" && prlimit --as="$limit_as" timeout -s KILL "$limit_s" "$tool" layout "$W/svg-files.htm" --fields images 2>/dev/null)
case "$images" in
    *",20,10]"*) ;;
    *) fail "layout svg-files.htm" "ok.svg is not drawn: $images" ;;
esac
[ "$(grep -o '\[[0-9]*,[0-9]*,[0-9]*,[0-9]*\]' <<<"$images" | grep -vc ',0,0\]')" = 1 ] ||
    fail "layout svg-files.htm" "a hostile picture is drawn: $images"
