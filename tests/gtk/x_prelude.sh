# What every window check on a real X server does, sourced by each of them
# (they run under xvfb-run, no window manager):
#   . "$(dirname "$0")/x_prelude.sh"
#   game_folder GAME-EXECUTABLE     a fresh game folder for the game
#   start_game                      the game up, its main window in WIN at WX, WY
#   new_character NAME / load_save  the start screen's two ways into a game
# Every wait polls with a bound; nothing waits on the game alone.  The game,
# its folder and the screenshots go at the end, whatever the outcome.
set -u

X_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WORK=$(mktemp -d)
PID=""
WIN=""
WX=0
WY=0

x_cleanup() {
  if [ -n "$PID" ]; then
    kill "$PID" 2>/dev/null
    wait "$PID" 2>/dev/null
  fi
  rm -rf "$WORK"
}
trap x_cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
alive() { [ -n "$PID" ] && kill -0 "$PID" 2>/dev/null; }
# The game's own output is the first thing to read when it died.
died() { cat "$WORK/out.txt" >&2 2>/dev/null; fail "the game died $*"; }

# poll TRIES PAUSE COMMAND...: COMMAND until it succeeds, at most TRIES times
# PAUSE seconds apart; a game that ended meanwhile fails the check at once.
poll() {
  local tries=$1 pause=$2
  shift 2
  for _ in $(seq "$tries"); do
    "$@" && return 0
    if [ -n "$PID" ] && ! alive; then died "while waited on ($*)"; fi
    sleep "$pause"
  done
  return 1
}

shot() { xwd -root -silent >"$1" || fail "no screenshot"; }
# A window's own image.  Without a window manager the root's image can read
# black where a smaller window of ours lies over the main window, though
# that window has drawn itself: what it drew is read from it.
shot_window() { xwd -silent -id "$1" >"$2" || fail "no image of window $1"; }
geometry() { xdotool getwindowgeometry --shell "$1" | awk -F= '/^X=/{x=$2}/^Y=/{y=$2}END{print x, y}'; }
visible() { [ -n "$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)" ]; }
gone() { ! visible "$1"; }
# A visible window of that name (a regular expression), waited for: its id,
# or nothing after TRIES half-seconds (40 unless given).
find_window() {
  local tries=${2:-40}
  poll "$tries" 0.5 visible "$1" || return 0
  xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1
}
# Keys to a window of ours, focused first.
keys_to() {
  local w=$1
  shift
  xdotool windowfocus --sync "$w" 2>/dev/null || true
  xdotool key "$@"
}

# The game folder: a folder of its own beside the screenshots, holding the
# executable (a link: the game keeps its files beside itself) and its data.
game_folder() {
  GAME_DIR="$WORK/game"
  mkdir -p "$GAME_DIR"
  ln -s "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")" "$GAME_DIR/morvolt"
  ln -s "$(cd "$(dirname "$1")" && pwd)/Data.mrv" "$GAME_DIR/Data.mrv"
  LOG="$GAME_DIR/Messages.log"
}

# Messages.log (Windows-1251 lines) holds that text.
log_has() { [ -f "$LOG" ] && iconv -f CP1251 -t UTF-8 "$LOG" | grep -qF -- "$1"; }
# The log in UTF-8, line ends as Unix writes them.
log_text() { [ -f "$LOG" ] && iconv -f CP1251 -t UTF-8 "$LOG" | tr -d '\r'; }

# The game up and its main window found; the first drawing done when the
# message field stands where the window puts it.
start_game() {
  "$GAME_DIR/morvolt" >"$WORK/out.txt" 2>&1 &
  PID=$!
  WIN=$(find_window "Морвольт" 60)
  [ -n "$WIN" ] || fail "no game window"
  read -r WX WY < <(geometry "$WIN")
  poll 20 0.5 drawn || fail "the game window is not drawn"
}
drawn() {
  shot "$WORK/drawn.xwd"
  python3 "$X_DIR/check_screen.py" "$WORK/drawn.xwd" "$WX" "$WY" >"$WORK/drawn.txt" 2>&1
}

# An entry of the first menu ("Игра"), by its place from 0, with the mouse
# and the keys, as a player does.
game_menu() {
  xdotool mousemove --sync $((WX + 20)) $((WY + 10)) click 1
  sleep 0.5
  local downs=()
  for _ in $(seq "$1"); do downs+=(Down); done
  xdotool key "${downs[@]}" Return
}

# The start screen up ("Новая игра", the first entry): its id in START, at
# SX, SY.
start_screen() {
  game_menu 1
  START=$(find_window "Новая Игра" 60)
  [ -n "$START" ] || fail "the start screen did not come up"
  read -r SX SY < <(geometry "$START")
}

# A new character of that name, no earlier run has saved one, by Enter on
# the default button "Новый Персонаж".  The caller waits for what it expects.
new_character() {
  start_screen
  xdotool windowfocus --sync "$START" 2>/dev/null || true
  sleep 0.3
  xdotool key ctrl+a
  xdotool type "$1"
  xdotool key Return
}

# The world map as a new game first shows it, in $WORK/world.xwd (its check's
# words in $WORK/world.txt); SCREENSHOT names a PNG of the map to keep.
wait_world_map() {
  poll 60 0.5 world_map_shown || { cat "$WORK/world.txt" >&2; fail "the world map did not come up"; }
}
world_map_shown() {
  shot "$WORK/world.xwd"
  python3 "$X_DIR/check_world_map.py" "$WORK/world.xwd" "$WX" "$WY" ${SCREENSHOT:+"$SCREENSHOT"} \
    >"$WORK/world.txt" 2>&1
}

# A save made by mv-scenario into the game folder (MV-SCENARIO and its
# options, the folder added); its words (Player x,y, Toward k) in $WORK/made.txt.
make_save() {
  local maker=$1
  shift
  "$maker" "$@" "$GAME_DIR" >"$WORK/made.txt" 2>&1 || { cat "$WORK/made.txt" >&2; fail "mv-scenario failed"; }
}

# The folder's one save loaded from the start screen: the first row of its
# saves' list (334, 12 of the screen, 190 wide), then "Загрузить Игру" below it.
load_save() {
  start_screen
  xdotool mousemove --sync $((SX + 380)) $((SY + 22)) click 1
  sleep 0.3
  xdotool mousemove --sync $((SX + 429)) $((SY + 174)) click 1
  poll 60 0.5 gone "Новая Игра" || fail "the save did not load (the start screen stayed up)"
}

# A key code as the settings file writes it (+500 Shift, +1000 Ctrl, +2000
# Alt on a Windows key code), as xdotool names the key.
x_key() {
  local code=$1 mods="" base
  if [ "$code" -ge 2000 ]; then mods="alt+"; code=$((code - 2000)); fi
  if [ "$code" -ge 1000 ]; then mods="${mods}ctrl+"; code=$((code - 1000)); fi
  if [ "$code" -ge 500 ]; then mods="${mods}shift+"; code=$((code - 500)); fi
  case $code in
    12) base=KP_Begin ;; 13) base=Return ;; 27) base=Escape ;; 32) base=space ;;
    33) base=Prior ;; 34) base=Next ;; 35) base=End ;; 36) base=Home ;;
    37) base=Left ;; 38) base=Up ;; 39) base=Right ;; 40) base=Down ;;
    4[89] | 5[0-7]) base=$((code - 48)) ;;
    6[5-9] | [78][0-9] | 90) base=$(printf "\\$(printf '%03o' $((code + 32)))") ;;
    *) fail "no X name for key code $code" ;;
  esac
  echo "$mods$base"
}
