#!/bin/bash
# The views the map's keys open, on a real X server (run under xvfb-run, no
# window manager), in a saved game in the village: Shift+2 brings up the
# character sheet drawn whole and Esc puts it away; Ctrl+P lays the message
# field enlarged over the map and Esc puts it back; Shift+X draws the
# minimap, and the player's box stays cyan there.
#   map_views_test.sh GAME-EXECUTABLE MV-SCENARIO
. "$(dirname "$0")/x_prelude.sh"
game_folder "$1"
make_save "$2" --seed 5 --new 1,1,Вид --level 1,1
read -r PX PY < <(sed -n 's/^Player \([0-9]*\),\([0-9]*\) .*/\1 \2/p' "$WORK/made.txt")
[ -n "${PY:-}" ] || fail "mv-scenario named no place: $(cat "$WORK/made.txt")"
start_game
load_save

# Shift+2: "Информация о персонаже" with its captions, the name and the ten
# damage pictures; Esc in it: the sheet goes.
keys_to "$WIN" shift+2
SHEET=$(find_window "^Информация о персонаже$")
[ -n "$SHEET" ] || fail "Shift+2 opened no character sheet"
sheet_drawn() {
  shot_window "$SHEET" "$WORK/sheet.xwd"
  python3 "$X_DIR/check_char_sheet.py" "$WORK/sheet.xwd" >"$WORK/sheet.txt" 2>&1
}
poll 10 0.5 sheet_drawn || { cat "$WORK/sheet.txt" >&2; fail "the character sheet is not drawn"; }
cat "$WORK/sheet.txt"
keys_to "$SHEET" Escape
poll 10 0.5 gone "^Информация о персонаже$" || fail "Esc left the character sheet up"

# Ctrl+P: the history's view over the map, and back with Esc.
sleep 0.5
shot "$WORK/map.xwd"
keys_to "$WIN" ctrl+p
view() {
  shot "$WORK/view.xwd"
  python3 "$X_DIR/check_msg_view.py" "$WORK/map.xwd" "$WORK/view.xwd" "$WX" "$WY" "$1" >"$WORK/view.txt" 2>&1
}
poll 10 0.5 view up || { cat "$WORK/view.txt" >&2; fail "Ctrl+P showed no enlarged message field over the map"; }
cat "$WORK/view.txt"
keys_to "$WIN" Escape
poll 10 0.5 view down || { cat "$WORK/view.txt" >&2; fail "Esc left the enlarged message field over the map"; }
cat "$WORK/view.txt"

# Shift+X: the minimap; the player's box is still cyan after the animation
# would have ticked twice (every 750 ms): nothing paints over the boxes.
keys_to "$WIN" shift+x
minimap() {
  shot "$WORK/minimap.xwd"
  python3 "$X_DIR/check_minimap.py" "$WORK/minimap.xwd" "$WX" "$WY" "$PX" "$PY" >"$WORK/minimap.txt" 2>&1
}
poll 10 0.5 minimap || { cat "$WORK/minimap.txt" >&2; fail "Shift+X left no cyan box of the player"; }
sleep 2
minimap || { cat "$WORK/minimap.txt" >&2; fail "the player's box was painted over"; }
cat "$WORK/minimap.txt"
alive || fail "the game died"
echo "ok"
