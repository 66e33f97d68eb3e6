"""The inventory window on a screenshot of the X root (an XWD file): the
green band behind its title, row 1 highlighted over the other rows' black,
and the slot captions, which only the equipment view shows.

  check_inventory.py SCREEN.xwd WINDOW-X WINDOW-Y equipment|pack
"""
import sys

from xwd_screen import Screen, brightness

path, wx, wy, view = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
screen = Screen(path)


def at(x, y):
    return screen.pixel(wx + x, wy + y)


def near(p, rgb, tolerance=6):
    return all(abs(((p >> s) & 255) - c) <= tolerance for s, c in zip((16, 8, 0), rgb))


# The band: its lowest line, below the title's text, from both edges inward.
for x, green in ((8, 255), (18, 245), (8 + 451, 255), (8 + 441, 245)):
    p = at(x, 46)
    if not near(p, (0, green - 1, 0)):
        sys.exit(f"band pixel at x {x} is {p:06x}, not green {green - 1}")

# Row 1 is highlighted, row 2 black (the right end of the name, past any text).
if not near(at(396, 92 + 30), (0, 0, 90)):
    sys.exit(f"row 1 is not highlighted: {at(396, 122):06x}")
if not near(at(396, 92 + 34 + 30), (0, 0, 0)):
    sys.exit(f"row 2 is not black: {at(396, 156):06x}")

# The slot captions' black labels, which only the equipment view shows.
dark = sum(brightness(at(x, y)) < 30 for x in range(44, 148) for y in range(92, 124))
if view == "equipment" and dark < 1000:
    sys.exit("no slot caption in the equipment view")
if view == "pack" and dark > 100:
    sys.exit("slot captions left in the pack list")
print(f"the inventory window shows its {view} view")
