#!/bin/bash
# The game window on a real X server (run under xvfb-run, no window manager):
# its title, what is drawn where, and a menu entry that opens a message box.
#   window_test.sh GAME-EXECUTABLE VERSION
. "$(dirname "$0")/x_prelude.sh"
VERSION=$2
game_folder "$1"
start_game

TITLE=$(xprop -id "$WIN" _NET_WM_NAME | sed -n 's/^[^"]*"\(.*\)"$/\1/p')
[ "$TITLE" = "Морвольт $VERSION" ] || fail "title is '$TITLE'"

# The screen regions, as the first drawing left them.
python3 "$X_DIR/check_screen.py" "$WORK/drawn.xwd" "$WX" "$WY" || fail "screen regions"

# A new game: "Новая игра" is the first entry of the first menu; it opens
# the start screen, a window of its own with the name field focused.  A
# name, then Enter on the default button "Новый Персонаж": the world map
# comes up with the player at its start.  Generous waits: a sanitizer build
# on a busy machine starts slowly, and this checks that the windows come up,
# not how fast.
new_character "Tester$$"
wait_world_map
cat "$WORK/world.txt"
# A successful start puts the start screen away.
gone "Новая Игра" || fail "the start screen stayed up"

# The keys of the map, in a Russian layout: they are read by the key's place
# on the keyboard, not by its letter.  Right moves the player's picture one
# cell; K (Л here) asks for a direction, and Left kicks the empty plains.
setxkbmap -layout ru || fail "no Russian layout"
keys_to "$WIN" Right
stepped() {
  shot "$WORK/moved.xwd"
  python3 "$X_DIR/check_player_step.py" "$WORK/world.xwd" "$WORK/moved.xwd" "$WX" "$WY" >"$WORK/moved.txt" 2>&1
}
poll 10 0.5 stepped || { cat "$WORK/moved.txt" >&2; fail "the arrow key did not move the player"; }
cat "$WORK/moved.txt"
xdotool key Cyrillic_el
sleep 0.3
xdotool key Left
poll 10 0.5 log_has "Ты ловко пнул воздух." || fail "K then Left did not kick the air"
setxkbmap -layout us

# The cast key (Shift+Z) lays the console over the map; Esc takes it away.
xdotool key shift+z
console_up() {
  shot "$WORK/cast.xwd"
  python3 "$X_DIR/check_console.py" "$WORK/cast.xwd" "$WX" "$WY" >"$WORK/cast.txt" 2>&1
}
poll 10 0.5 console_up || { cat "$WORK/cast.txt" >&2; fail "the cast key showed no console over the map"; }
cat "$WORK/cast.txt"
xdotool key Escape
console_down() { ! console_up; }
poll 10 0.5 console_down || fail "Esc left the console over the map"

# A menu entry: open the first menu with the mouse, move to the help menu,
# choose its first entry; its message box must come up as a second window.
windows() { xdotool search --onlyvisible --pid "$PID" 2>/dev/null | wc -l; }
BEFORE=$(windows)
xdotool mousemove --sync $((WX + 20)) $((WY + 10)) click 1
sleep 0.5
xdotool key Right Down Return
more_windows() { [ "$(windows)" -gt "$BEFORE" ]; }
poll 20 0.5 more_windows || fail "the menu entry opened no message box"
alive || fail "the game died"
echo "ok"
