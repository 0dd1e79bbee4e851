# Pages that make a scan run over the rest of the page again and again: a
# million constructs whose end marker never comes (CDATA, comments, script,
# style, template), one word of 50 MB, and a page of 100,000 distinct
# missing pictures with live reload on. Each through pellix-tool and the
# program to its first paint; Select All, Find Previous and text fragments
# in long runs have no command line and are tested in tests/render
# (long_run_test.cpp).
python3 - "$W" <<'PY'
import os, sys
d = sys.argv[1]
def page(name, body):
    with open(os.path.join(d, name), "w") as f:
        f.write("<title>%s</title>\n" % name)
        f.write(body)
        f.write("\n")
n = 1000000
page("storm-cdata.htm", "<![CDATA[x>" * n)
page("storm-comment.htm", "<!-- x" * n + ">")
page("storm-comment-closed.htm", "<!-- x -->" * n)
page("storm-script.htm", "<script>x" * n)
page("storm-style.htm", "<style>x" * n)
page("storm-template.htm", "<template>x" * n)
page("storm-template-script.htm", "<template>" + "<script>x</script>" * n)
page("storm-plaintext.htm", "<plaintext>" + "</plai x" * n)
os.makedirs(os.path.join(d, "word-site"), exist_ok=True)
page("word-site/word50mb.htm", "x" * 50000000)
page("missing100k.htm", "".join('<img src="gone%d.gif">' % i for i in range(100000)))
PY
for page in storm-cdata storm-comment storm-comment-closed storm-script storm-style storm-template \
    storm-template-script storm-plaintext word-site/word50mb; do
    run "text $(basename "$page")" "$tool" text "$W/$page.htm"
    run "layout $(basename "$page")" "$tool" layout "$W/$page.htm" --fields maxScrollY
done
# Find in Pages' own search over a folder of the 50 MB word.
run "search word50mb" "$tool" search "$W/word-site" xxxx
if [ -x "$program" ]; then
    for page in storm-cdata storm-comment storm-script storm-template word-site/word50mb missing100k; do
        run "pellix $(basename "$page")" env QT_QPA_PLATFORM=offscreen PELLIX_EXIT_AFTER_FIRST_PAINT=1 "$program" "$W/$page.htm"
    done
fi
