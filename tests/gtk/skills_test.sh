#!/bin/bash
# The skills screen on a real X server (run under xvfb-run, no window
# manager): Shift+A in a game brings up "Умения и Навыки", Esc puts it away.
#   skills_test.sh GAME-EXECUTABLE
set -u
GAME=$1
WORK=$(mktemp -d)
DIR=$(dirname "$0")
trap 'kill "$PID" 2>/dev/null; wait "$PID" 2>/dev/null; rm -rf "$WORK"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
shot() { xwd -root -silent >"$1" || fail "no screenshot"; }
geometry() { xdotool getwindowgeometry --shell "$1" | awk -F= '/^X=/{x=$2}/^Y=/{y=$2}END{print x, y}'; }
# A visible window of that name, waited for (bounded).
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

"$GAME" >"$WORK/out.txt" 2>&1 &
PID=$!
WIN=$(find_window "Морвольт")
[ -n "$WIN" ] || fail "no game window"
sleep 1
read -r WX WY < <(geometry "$WIN")

# A new game, as the window test starts one.
xdotool mousemove --sync $((WX + 20)) $((WY + 10)) click 1
sleep 0.5
xdotool key Down Return
START=$(find_window "Новая Игра")
[ -n "$START" ] || fail "the start screen did not come up"
xdotool windowfocus --sync "$START" 2>/dev/null || true
sleep 0.3
xdotool key ctrl+a
xdotool type "Skl$$"
xdotool key Return
SHOWN=""
for _ in $(seq 20); do
  sleep 0.5
  shot "$WORK/world.xwd"
  if python3 "$DIR/check_world_map.py" "$WORK/world.xwd" "$WX" "$WY" >"$WORK/world.txt" 2>&1; then SHOWN=yes; break; fi
done
[ -n "$SHOWN" ] || { cat "$WORK/world.txt" >&2; fail "the world map did not come up"; }

# Shift+A: the skills screen.
xdotool windowfocus --sync "$WIN" 2>/dev/null || true
xdotool key shift+a
SKILLS=$(find_window "Умения и Навыки")
[ -n "$SKILLS" ] || fail "Shift+A opened no skills screen"

# Esc in it: the screen goes.
xdotool windowfocus --sync "$SKILLS" 2>/dev/null || true
sleep 0.5
xdotool key Escape
GONE=""
for _ in $(seq 10); do
  sleep 0.5
  [ -z "$(xdotool search --onlyvisible --name "Умения и Навыки" 2>/dev/null)" ] && { GONE=yes; break; }
done
[ -n "$GONE" ] || fail "Esc left the skills screen up"
kill -0 "$PID" 2>/dev/null || fail "the game died"
echo "ok"
