#!/bin/bash
# A click on a keyword of the elder's answer list, on a real X server (run
# under xvfb-run, no window manager): a saved game beside the elder, met
# before; the Chat key and the step toward him, the greeting's page, then a
# click on the list's third row, "деревня", answers as typing it does: the
# elder tells of the village, and nothing asks again.
#   elder_click_test.sh GAME-EXECUTABLE MV-SCENARIO
. "$(dirname "$0")/x_prelude.sh"
game_folder "$1"
# Word 10's bit 4: the first meeting, which asks nothing, is behind.
make_save "$2" --seed 5 --new 1,1,Тоша --level 1,1 --quest 10=4 --near-talker STAROSTA
TOWARD=$(sed -n 's/^Toward //p' "$WORK/made.txt")
[ -n "$TOWARD" ] || fail "mv-scenario found no elder: $(cat "$WORK/made.txt")"
STEP=$(x_key "$TOWARD")
start_game
load_save

keys_to "$WIN" shift+c
sleep 0.3
xdotool key "$STEP"
# A message waiting for its page is on screen before the log has it.
field_text() {
  shot "$WORK/field.xwd"
  python3 "$X_DIR/check_field_text.py" "$WORK/field.xwd" "$WX" "$WY" >/dev/null 2>&1
}
poll 20 0.5 field_text || fail "the Chat key toward the elder brought no greeting"
xdotool key space
listed() {
  shot "$WORK/list.xwd"
  python3 "$X_DIR/list_rows.py" "$WORK/list.xwd" "$WX" "$WY" >"$WORK/rows.txt" 2>&1 &&
    [ "$(wc -l <"$WORK/rows.txt")" -ge 6 ]
}
poll 20 0.5 listed || { cat "$WORK/rows.txt" >&2; fail "the answer list did not come up"; }
log_has "Староста Браннус говорит: \"А, ты вернулся! Что тебе нужно?\"" || fail "the greeting is not the elder's"
ROW=$(sed -n 3p "$WORK/rows.txt")
xdotool mousemove --sync $((WX + 620)) $((WY + ROW)) click 1

# The village's six lines, five of them waiting for their page: a space a
# try turns them until the last is logged (a space on the map does nothing).
LAST="\"Это Тазар, торговец, лекарь Дарон, охотник Каргуд, фермер Негиф, и я, Браннус\""
paged() {
  xdotool key space
  sleep 0.3
  log_has "$LAST"
}
poll 20 0.3 paged || { log_text >&2; fail "the click on «деревня» brought no answer to its end"; }
# The answer follows the question at once, as a typed one does.
VILLAGE="\"Наша маленькая деревня существует здесь очень давно.\""
log_text | grep -A1 -xF "Что ответить?" | tail -1 | grep -qxF "$VILLAGE" ||
  { log_text >&2; fail "the answer is not the village's"; }
log_has "Ээээ... Чего?" && fail "the click was taken for an answer the elder does not know"
alive || fail "the game died"
echo "ok"
