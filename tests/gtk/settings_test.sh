#!/bin/bash
# The settings dialog on a real X server (run under xvfb-run, no window
# manager): "Настройки" from the menu opens it, a click on the PickUp field
# and F5 rebind the key, "ОК" writes it to Settings.ini.  The settings file
# the game folder had is put back at the end.
#   settings_test.sh GAME-EXECUTABLE
set -u
GAME=$1
WORK=$(mktemp -d)
INI="$(dirname "$GAME")/Settings.ini"
[ -f "$INI" ] && cp "$INI" "$WORK/Settings.ini.kept"
restore() {
  if [ -f "$WORK/Settings.ini.kept" ]; then cp "$WORK/Settings.ini.kept" "$INI"; else rm -f "$INI"; fi
}
trap 'kill "$PID" 2>/dev/null; wait "$PID" 2>/dev/null; restore; rm -rf "$WORK"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
geometry() { xdotool getwindowgeometry --shell "$1" | awk -F= '/^X=/{x=$2}/^Y=/{y=$2}END{print x, y}'; }
find_window() {
  local w=""
  for _ in $(seq 20); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$w" ] && break
    kill -0 "$PID" 2>/dev/null || { cat "$WORK/out.txt" >&2; fail "the game died waiting for '$1'"; }
    sleep 0.5
  done
  echo "$w"
}
# The PickUp binding as the file holds it (CR LF lines, Windows-1251).
pickup() { iconv -f CP1251 -t UTF-8 "$INI" 2>/dev/null | tr -d '\r' | sed -n 's/^PickUp=//p'; }

"$GAME" >"$WORK/out.txt" 2>&1 &
PID=$!
WIN=$(find_window "Морвольт")
[ -n "$WIN" ] || fail "no game window"
sleep 1
read -r WX WY < <(geometry "$WIN")
[ "$(pickup)" != "116" ] || fail "PickUp is F5 before the test"

# "Настройки" is the second entry of the first menu.
xdotool mousemove --sync $((WX + 20)) $((WY + 10)) click 1
sleep 0.5
xdotool key Down Down Return
DLG=$(find_window "^Настройки$")
[ -n "$DLG" ] || fail "the menu entry opened no settings dialog"
sleep 1
read -r DX DY < <(geometry "$DLG")
xdotool windowfocus --sync "$DLG" 2>/dev/null || true
# The PickUp field (slot 1) at 172, 26 of the dialog; then F5.
xdotool mousemove --sync $((DX + 200)) $((DY + 38)) click 1
sleep 0.3
xdotool key F5
sleep 0.3
# "ОК" at 480, 530.
xdotool mousemove --sync $((DX + 520)) $((DY + 545)) click 1
WRITTEN=""
for _ in $(seq 20); do
  sleep 0.5
  [ "$(pickup)" = "116" ] && { WRITTEN=yes; break; }
done
[ -n "$WRITTEN" ] || fail "Settings.ini holds PickUp=$(pickup), not 116"
[ -z "$(xdotool search --onlyvisible --name "^Настройки$" 2>/dev/null)" ] || fail "the dialog stayed up after ОК"
kill -0 "$PID" 2>/dev/null || fail "the game died"
echo "ok"
