#!/bin/bash
# The game window on a real X server (run under xvfb-run, no window manager):
# its title, what is drawn where, and a menu entry that opens a message box.
#   window_test.sh GAME-EXECUTABLE VERSION
set -u
GAME=$1
VERSION=$2
WORK=$(mktemp -d)
trap 'kill "$PID" 2>/dev/null; wait "$PID" 2>/dev/null; rm -rf "$WORK"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

"$GAME" >"$WORK/out.txt" 2>&1 &
PID=$!

# Wait for the window (bounded: 30 tries of a second).
WIN=""
for _ in $(seq 30); do
  WIN=$(xdotool search --onlyvisible --name "Морвольт" 2>/dev/null | head -1)
  [ -n "$WIN" ] && break
  kill -0 "$PID" 2>/dev/null || { cat "$WORK/out.txt" >&2; fail "the game ended before its window came up"; }
  sleep 1
done
[ -n "$WIN" ] || fail "no window"

TITLE=$(xprop -id "$WIN" _NET_WM_NAME | sed -n 's/^[^"]*"\(.*\)"$/\1/p')
[ "$TITLE" = "Морвольт $VERSION" ] || fail "title is '$TITLE'"

# Let the first drawing finish, then look at the screen.
sleep 1
xwd -root -silent >"$WORK/screen.xwd" || fail "no screenshot"
read -r WX WY < <(xdotool getwindowgeometry --shell "$WIN" | awk -F= '/^X=/{x=$2}/^Y=/{y=$2}END{print x, y}')
python3 "$(dirname "$0")/check_screen.py" "$WORK/screen.xwd" "$WX" "$WY" || fail "screen regions"

# A new game: "Новая игра" is the first entry of the first menu; it opens
# the start screen, a window of its own with the name field focused.  A
# name no earlier run has saved, then Enter on the default button
# "Новый Персонаж": the world map comes up with the player at its start.
xdotool mousemove --sync $((WX + 20)) $((WY + 10)) click 1
sleep 0.5
xdotool key Down Return
# Generous waits: a sanitizer build on a busy machine starts slowly, and
# this checks that the windows come up, not how fast.
START=""
for _ in $(seq 60); do
  START=$(xdotool search --onlyvisible --name "Новая Игра" 2>/dev/null | head -1)
  [ -n "$START" ] && break
  kill -0 "$PID" 2>/dev/null || { cat "$WORK/out.txt" >&2; fail "the game died opening the start screen"; }
  sleep 0.5
done
[ -n "$START" ] || fail "the start screen did not come up"
xdotool windowfocus --sync "$START" 2>/dev/null || true
sleep 0.3
xdotool key ctrl+a
xdotool type "Tester$$"
xdotool key Return
SHOWN=""
for _ in $(seq 60); do
  sleep 0.5
  kill -0 "$PID" 2>/dev/null || { cat "$WORK/out.txt" >&2; fail "the game died starting a new game"; }
  xwd -root -silent >"$WORK/world.xwd" || fail "no screenshot"
  if python3 "$(dirname "$0")/check_world_map.py" "$WORK/world.xwd" "$WX" "$WY" ${SCREENSHOT:+"$SCREENSHOT"} \
       >"$WORK/world.txt" 2>&1; then SHOWN=yes; break; fi
done
[ -n "$SHOWN" ] || { cat "$WORK/world.txt" >&2; fail "the world map did not come up"; }
cat "$WORK/world.txt"
# A successful start puts the start screen away.
[ -z "$(xdotool search --onlyvisible --name "Новая Игра" 2>/dev/null)" ] || fail "the start screen stayed up"

# The keys of the map, in a Russian layout: they are read by the key's place
# on the keyboard, not by its letter.  Right moves the player's picture one
# cell; K (Л here) asks for a direction, and Left kicks the empty plains.
setxkbmap -layout ru || fail "no Russian layout"
xdotool windowfocus --sync "$WIN" 2>/dev/null || true
xdotool key Right
MOVED=""
for _ in $(seq 10); do
  sleep 0.5
  xwd -root -silent >"$WORK/moved.xwd" || fail "no screenshot"
  if python3 "$(dirname "$0")/check_player_step.py" "$WORK/world.xwd" "$WORK/moved.xwd" "$WX" "$WY" \
       >"$WORK/moved.txt" 2>&1; then MOVED=yes; break; fi
done
[ -n "$MOVED" ] || { cat "$WORK/moved.txt" >&2; fail "the arrow key did not move the player"; }
cat "$WORK/moved.txt"
xdotool key Cyrillic_el
sleep 0.3
xdotool key Left
LOG="$(dirname "$GAME")/Messages.log"
KICKED=""
for _ in $(seq 10); do
  sleep 0.5
  if [ -f "$LOG" ] && iconv -f CP1251 -t UTF-8 "$LOG" | grep -q "Ты ловко пнул воздух."; then KICKED=yes; break; fi
done
[ -n "$KICKED" ] || fail "K then Left did not kick the air"
setxkbmap -layout us

# The cast key (Shift+Z) lays the console over the map; Esc takes it away.
xdotool key shift+z
CAST=""
for _ in $(seq 10); do
  sleep 0.5
  xwd -root -silent >"$WORK/cast.xwd" || fail "no screenshot"
  if python3 "$(dirname "$0")/check_console.py" "$WORK/cast.xwd" "$WX" "$WY" >"$WORK/cast.txt" 2>&1; then
    CAST=yes
    break
  fi
done
[ -n "$CAST" ] || { cat "$WORK/cast.txt" >&2; fail "the cast key showed no console over the map"; }
cat "$WORK/cast.txt"
xdotool key Escape
GONE=""
for _ in $(seq 10); do
  sleep 0.5
  xwd -root -silent >"$WORK/back.xwd" || fail "no screenshot"
  if ! python3 "$(dirname "$0")/check_console.py" "$WORK/back.xwd" "$WX" "$WY" >/dev/null 2>&1; then
    GONE=yes
    break
  fi
done
[ -n "$GONE" ] || fail "Esc left the console over the map"

# A menu entry: open the first menu with the mouse, move to the help menu,
# choose its first entry; its message box must come up as a second window.
BEFORE=$(xdotool search --onlyvisible --pid "$PID" 2>/dev/null | wc -l)
xdotool mousemove --sync $((WX + 20)) $((WY + 10)) click 1
sleep 0.5
xdotool key Right Down Return
BOX=""
for _ in $(seq 20); do
  AFTER=$(xdotool search --onlyvisible --pid "$PID" 2>/dev/null | wc -l)
  if [ "$AFTER" -gt "$BEFORE" ]; then BOX=yes; break; fi
  sleep 0.5
done
[ -n "$BOX" ] || fail "the menu entry opened no message box"
kill -0 "$PID" 2>/dev/null || fail "the game died"
echo "ok"
