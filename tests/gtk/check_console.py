"""The table console over the map, as the cast key shows it: a screenshot of
the game window (an XWD file of the root).

The console lies over the map with the map's place and size, black, its
header row ("Спец. приёмы и заклинания" in the third column, x 40..300 of
the map) in white.  The player's cell of the world map start (view cell
4, 8) lies under blank rows, so it shows the console's black.

  check_console.py SCREEN.xwd WINDOW-X WINDOW-Y
"""
import sys

from xwd_screen import Screen, client_top

path, wx, wy = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
screen = Screen(path)
menu = client_top(screen, wx, wy)
left, top = wx + 19, wy + menu + 100


def pixels(x0, y0, x1, y1):
    return [screen.pixel(left + x, top + y) for y in range(y0, y1) for x in range(x0, x1)]


def white(p):
    return all(((p >> s) & 255) > 200 for s in (16, 8, 0))


header = pixels(40, 0, 300, 20)
lit = sum(white(p) for p in header)
if lit < 40:
    sys.exit(f"no header text on the console: {lit} white pixels")
if any(p != 0 and not white(p) and ((p >> 16) & 255) < 60 and ((p >> 8) & 255) > 100 for p in header):
    sys.exit("the map shows through the console's header row")
player = pixels(128, 256, 160, 288)
black = sum(p == 0 for p in player) / len(player)
if black < 0.95:
    sys.exit(f"the player's cell is not covered by the console: {black:.2f} black")
print("the cast menu lies over the map")
