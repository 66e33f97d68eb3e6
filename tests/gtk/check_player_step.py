"""The player's picture took one step right on the world map: two screenshots
of the game window (XWD files of the root), before and after the step.

The start shows the player on view cell (4, 8) over plains, and the cell to
its right is plains too; after the step that cell holds what the player's
cell held, and the player's old cell shows something else (the plains alone).

  check_player_step.py BEFORE.xwd AFTER.xwd WINDOW-X WINDOW-Y
"""
import sys

from xwd_screen import Screen, client_top

before_path, after_path, wx, wy = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
before, after = Screen(before_path), Screen(after_path)
menu = client_top(before, wx, wy)
left, top = wx + 19, wy + menu + 100


def cell(screen, c, r):
    return [screen.pixel(left + c * 32 + x, top + r * 32 + y) for y in range(32) for x in range(32)]


def alike(a, b):
    return sum(p == q for p, q in zip(a, b)) / len(a)


start, moved_to = cell(before, 4, 8), cell(after, 5, 8)
left_behind = cell(after, 4, 8)
if alike(start, moved_to) < 0.9:
    sys.exit(f"the cell right of the start does not show the player: {alike(start, moved_to):.2f} alike")
if alike(start, left_behind) > 0.9:
    sys.exit("the player's picture is still on the start cell")
print("the player stepped right")
