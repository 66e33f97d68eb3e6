#!/bin/bash
# The inventory window on a real X server (run under xvfb-run, no window
# manager): I opens it over the map with its band and rows, V switches to
# the pack, Esc puts it away and the map takes the keys again.
#   inventory_test.sh GAME-EXECUTABLE
. "$(dirname "$0")/x_prelude.sh"
game_folder "$1"
start_game

# A new game, as the window test starts one.
new_character "Inv$$"
wait_world_map

# I: the equipment view.
keys_to "$WIN" i
INV=$(find_window "Инвентарь")
[ -n "$INV" ] || fail "I opened no inventory window"
read -r IX IY < <(geometry "$INV")
equipment_shown() {
  shot "$WORK/equipment.xwd"
  python3 "$X_DIR/check_inventory.py" "$WORK/equipment.xwd" "$IX" "$IY" equipment >"$WORK/equipment.txt" 2>&1
}
poll 10 0.5 equipment_shown || { cat "$WORK/equipment.txt" >&2; fail "the equipment view"; }

# V: the pack list.
keys_to "$INV" v
pack_listed() {
  shot "$WORK/pack.xwd"
  python3 "$X_DIR/check_inventory.py" "$WORK/pack.xwd" "$IX" "$IY" pack >"$WORK/pack.txt" 2>&1
}
poll 10 0.5 pack_listed || { cat "$WORK/pack.txt" >&2; fail "V did not switch to the pack"; }
cat "$WORK/pack.txt"

# Esc: the window goes, and the map's Right moves the player.
xdotool key Escape
poll 10 0.5 gone "Инвентарь" || fail "Esc left the inventory window up"
sleep 0.5
shot "$WORK/before.xwd"
xdotool key Right
stepped() {
  shot "$WORK/moved.xwd"
  python3 "$X_DIR/check_player_step.py" "$WORK/before.xwd" "$WORK/moved.xwd" "$WX" "$WY" >"$WORK/moved.txt" 2>&1
}
poll 10 0.5 stepped || { cat "$WORK/moved.txt" >&2; fail "after Esc the map did not take the keys"; }
alive || fail "the game died"
echo "ok"
