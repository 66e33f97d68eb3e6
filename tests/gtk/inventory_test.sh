#!/bin/bash
# The inventory window on a real X server (run under xvfb-run, no window
# manager): I opens it over the map with its band and rows, V switches to
# the pack, Esc puts it away and the map takes the keys again.
#   inventory_test.sh GAME-EXECUTABLE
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
xdotool type "Inv$$"
xdotool key Return
SHOWN=""
for _ in $(seq 20); do
  sleep 0.5
  shot "$WORK/world.xwd"
  if python3 "$DIR/check_world_map.py" "$WORK/world.xwd" "$WX" "$WY" >"$WORK/world.txt" 2>&1; then SHOWN=yes; break; fi
done
[ -n "$SHOWN" ] || { cat "$WORK/world.txt" >&2; fail "the world map did not come up"; }

# I: the equipment view.
xdotool windowfocus --sync "$WIN" 2>/dev/null || true
xdotool key i
INV=$(find_window "Инвентарь")
[ -n "$INV" ] || fail "I opened no inventory window"
sleep 1
read -r IX IY < <(geometry "$INV")
shot "$WORK/equipment.xwd"
python3 "$DIR/check_inventory.py" "$WORK/equipment.xwd" "$IX" "$IY" equipment || fail "the equipment view"

# V: the pack list.
xdotool windowfocus --sync "$INV" 2>/dev/null || true
xdotool key v
LISTED=""
for _ in $(seq 10); do
  sleep 0.5
  shot "$WORK/pack.xwd"
  if python3 "$DIR/check_inventory.py" "$WORK/pack.xwd" "$IX" "$IY" pack >"$WORK/pack.txt" 2>&1; then LISTED=yes; break; fi
done
[ -n "$LISTED" ] || { cat "$WORK/pack.txt" >&2; fail "V did not switch to the pack"; }
cat "$WORK/pack.txt"

# Esc: the window goes, and the map's Right moves the player.
xdotool key Escape
GONE=""
for _ in $(seq 10); do
  sleep 0.5
  [ -z "$(xdotool search --onlyvisible --name "Инвентарь" 2>/dev/null)" ] && { GONE=yes; break; }
done
[ -n "$GONE" ] || fail "Esc left the inventory window up"
sleep 0.5
shot "$WORK/before.xwd"
xdotool key Right
MOVED=""
for _ in $(seq 10); do
  sleep 0.5
  shot "$WORK/moved.xwd"
  if python3 "$DIR/check_player_step.py" "$WORK/before.xwd" "$WORK/moved.xwd" "$WX" "$WY" >"$WORK/moved.txt" 2>&1; then
    MOVED=yes
    break
  fi
done
[ -n "$MOVED" ] || { cat "$WORK/moved.txt" >&2; fail "after Esc the map did not take the keys"; }
kill -0 "$PID" 2>/dev/null || fail "the game died"
echo "ok"
