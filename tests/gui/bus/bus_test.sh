#!/bin/bash
# The real program on a private accessibility bus under Xvfb, read by
# read_page.py through pyatspi. Exits 77 (skipped) where the bus, Xvfb or
# pyatspi cannot be had.
# Usage: bus_test.sh PELLIX SITE-FOLDER SCRIPT-FOLDER
set -u
launcher=/usr/libexec/at-spi-bus-launcher
for tool in dbus-run-session Xvfb; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
[ -x "$launcher" ] || { echo "no $launcher: skipped"; exit 77; }
/usr/bin/python3 -c "import pyatspi" 2>/dev/null || { echo "no pyatspi: skipped"; exit 77; }

if [ "$1" != "--inside" ]; then
  scratch=$(mktemp -d)
  trap "rm -rf '$scratch'" EXIT
  cp -R "$2/." "$scratch/"
  dbus-run-session -- "$0" --inside "$1" "$scratch" "$3" 2>&1 | grep -v '^dbus-daemon'
  exit "${PIPESTATUS[0]}"
fi
pellix=$2
work=$3
here=$4
cd "$work" || exit 1
# Xvfb picks a free display and writes its number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { kill $xvfb; echo "Xvfb did not start: skipped"; exit 77; }
export DISPLAY=:$(cat "$work/display")
"$launcher" --launch-immediately >/dev/null 2>&1 &
bus=$!
sleep 1
unset QT_QPA_PLATFORM
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$pellix" homepage.htm >"$work/pellix.log" 2>&1 &
program=$!
timeout 90 /usr/bin/python3 "$here/read_page.py"
status=$?
kill $program $bus $xvfb 2>/dev/null
wait $program $bus $xvfb 2>/dev/null
exit $status
