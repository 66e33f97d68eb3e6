#!/bin/bash
# The settings dialog on a real X server (run under xvfb-run, no window
# manager): "Настройки" from the menu opens it, a click on the PickUp field
# and F5 rebind the key, "ОК" writes it to Settings.ini.
#   settings_test.sh GAME-EXECUTABLE
. "$(dirname "$0")/x_prelude.sh"
game_folder "$1"
INI="$GAME_DIR/Settings.ini"
# The PickUp binding as the file holds it (CR LF lines, Windows-1251).
pickup() { iconv -f CP1251 -t UTF-8 "$INI" 2>/dev/null | tr -d '\r' | sed -n 's/^PickUp=//p'; }
start_game
[ "$(pickup)" != "116" ] || fail "PickUp is F5 before the test"

# "Настройки" is the second entry of the first menu.
game_menu 2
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
is_f5() { [ "$(pickup)" = "116" ]; }
poll 20 0.5 is_f5 || fail "Settings.ini holds PickUp=$(pickup), not 116"
gone "^Настройки$" || fail "the dialog stayed up after ОК"
alive || fail "the game died"
echo "ok"
