#!/bin/bash
# The skills screen on a real X server (run under xvfb-run, no window
# manager): Shift+A in a game brings up "Умения и Навыки", Esc puts it away.
#   skills_test.sh GAME-EXECUTABLE
. "$(dirname "$0")/x_prelude.sh"
game_folder "$1"
start_game

# A new game, as the window test starts one.
new_character "Skl$$"
wait_world_map

# Shift+A: the skills screen.
keys_to "$WIN" shift+a
SKILLS=$(find_window "Умения и Навыки")
[ -n "$SKILLS" ] || fail "Shift+A opened no skills screen"

# Esc in it: the screen goes.
sleep 0.5
keys_to "$SKILLS" Escape
poll 10 0.5 gone "Умения и Навыки" || fail "Esc left the skills screen up"
alive || fail "the game died"
echo "ok"
