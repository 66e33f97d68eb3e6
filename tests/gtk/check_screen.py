"""Region checks on a screenshot of the game window (an XWD file of the root).

Not a golden image: the map area must hold a picture (many colours, not one
flat fill), and the message field must be its own dark box where the window
puts it, against the window's lighter background.
"""
import sys

from xwd_screen import Screen, brightness, client_top

path, wx, wy = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
screen = Screen(path)


def region(left, top, w, h, step=4):
    return [screen.pixel(wx + x, wy + y) for y in range(top, top + h, step) for x in range(left, left + w, step)
            if 0 <= wx + x < screen.width and 0 <= wy + y < screen.height]


menu = client_top(screen, wx, wy)
field = region(19, menu + 100, 544, 544)
colours = len(set(field))
commonest = max(field.count(c) for c in set(field))
# A picture, not a flat fill: at least 2% of it is not the background colour.
if colours < 2 or commonest > 0.98 * len(field):
    sys.exit(f"the map area is blank ({colours} colours)")
msg = region(25, menu + 20, 530, 70)
if sum(brightness(p) < 60 for p in msg) < 0.95 * len(msg):
    sys.exit("the message field is not where the window puts it")
panel = region(585, menu + 5, 190, 80)
if sum(brightness(p) > 300 for p in panel) < 0.9 * len(panel):
    sys.exit("the panel beside the message field is not the window's background")
print("screen ok", "menu bar", menu, "map colours", colours)
