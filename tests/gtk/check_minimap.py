"""The minimap on a screenshot of the game window (an XWD file of the root):
one 5 x 5 box a map cell, at (x * 5 + 15, y * 5 + 15) of the map picture,
the player's cyan, RGB(0, 255, 255).

The player's box is cyan whole and the ring just around it is not, so the
box has its place and size; the explored cells around the player (the room
it stands in) show their colours, not the unknown's black.

  check_minimap.py SCREEN.xwd WINDOW-X WINDOW-Y PLAYER-X PLAYER-Y
"""
import sys

from xwd_screen import Screen, client_top

path, wx, wy, px, py = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
screen = Screen(path)
menu = client_top(screen, wx, wy)
left, top = wx + 19 + px * 5 + 15, wy + menu + 100 + py * 5 + 15


def cyan(p):
    return ((p >> 16) & 255) < 8 and ((p >> 8) & 255) > 247 and (p & 255) > 247


box = [screen.pixel(left + x, top + y) for y in range(5) for x in range(5)]
if not all(cyan(p) for p in box):
    sys.exit(f"the player's box is not cyan: {sorted(set(f'{p:06x}' for p in box))}")
ring = [screen.pixel(left + x, top + y) for y in range(-1, 6) for x in range(-1, 6) if x in (-1, 5) or y in (-1, 5)]
if any(cyan(p) for p in ring):
    sys.exit("cyan spills past the player's box")
neighbours = [screen.pixel(left + 2 + dx * 5, top + 2 + dy * 5) for dx in (-1, 0, 1) for dy in (-1, 0, 1) if dx or dy]
if sum(p != 0 for p in neighbours) < 3:
    sys.exit("the cells around the player show no colours of their own")
print("the player's box is cyan on the minimap")
