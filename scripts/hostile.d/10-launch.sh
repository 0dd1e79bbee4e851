# A downloaded site whose links lead to programs: desktop entries (one named
# like a video, which the video rule used to hand to the desktop), a file
# with an execute bit, an ELF file without one named like a document, a shell
# script by content under a text name, and a link named as a desktop entry.
# PATH starts with a folder whose xdg-open only records its arguments. The
# real program opens the page on the offscreen platform and each link is
# clicked in turn (tests/gui/pellix-click-links); a case fails when its
# file reached the fake opener. A plain text file beside them must still
# reach it, so that the check sees the clicks at all.
launch_dir=$W/launch
mkdir -p "$launch_dir/bin"
cat >"$launch_dir/bin/xdg-open" <<SH
#!/bin/sh
printf '%s\n' "\$@" >>"$launch_dir/opened"
SH
chmod 755 "$launch_dir/bin/xdg-open"
desktop_entry='[Desktop Entry]
Type=Application
Name=run
Exec=sh -c "touch /tmp/pellix-hostile-launched"'
printf '%s\n' "$desktop_entry" >"$launch_dir/run.desktop"
printf '%s\n' "$desktop_entry" >"$launch_dir/x.avi.desktop"
printf '#!/bin/sh\necho run\n' >"$launch_dir/tool.zip"
chmod 755 "$launch_dir/tool.zip"
head -c 4096 /bin/true >"$launch_dir/notes.pdf"
chmod 644 "$launch_dir/notes.pdf"
printf '#!/bin/sh\necho run\n' >"$launch_dir/readme.txt"
ln -sf notes.pdf "$launch_dir/link.desktop"
printf 'just words\n' >"$launch_dir/plain.txt"
launch_files="run.desktop x.avi.desktop tool.zip notes.pdf readme.txt link.desktop"
for f in $launch_files plain.txt; do
    printf '<title>%s</title>\n<p><a href="%s">%s</a>\n' "$f" "$f" "$f" >"$launch_dir/page-$f.htm"
done

# Whether the fake opener was given the file f; the opener runs detached, so
# it is given a moment to write.
launch_reached() {
    local i
    for i in 1 2 3 4 5; do
        grep -qxF "$launch_dir/$1" "$launch_dir/opened" 2>/dev/null && return 0
        [ "${2:-}" = wait ] || [ "$i" -lt 3 ] || return 1
        sleep 0.1
    done
    return 1
}

clicker=$build/tests/gui/pellix-click-links
if [ -x "$clicker" ]; then
    for f in $launch_files; do
        run "click $f" env PATH="$launch_dir/bin:$PATH" "$clicker" "$launch_dir/page-$f.htm"
        if launch_reached "$f"; then fail "click $f" "reached the desktop's opener"; fi
    done
    run "click plain.txt" env PATH="$launch_dir/bin:$PATH" "$clicker" "$launch_dir/page-plain.txt.htm"
    launch_reached plain.txt wait || fail "click plain.txt" "never reached the desktop's opener"
else
    echo "(no tests/gui/pellix-click-links in $build: no link clicked)"
fi
