"""The character sheet as it drew itself (an XWD file of its own window): the
attributes' names in the captions' grey (200, 200, 200) on their black, the
character's name in white beside " Имя", and each of the ten damage types'
pictures (16 x 16 at 290, 30 + 22 i) drawn.

  check_char_sheet.py SHEET.xwd
"""
import sys

from xwd_screen import Screen

screen = Screen(sys.argv[1])


def count(x0, y0, w, h, test):
    return sum(test(screen.pixel(x, y)) for y in range(y0, y0 + h) for x in range(x0, x0 + w))


def near(rgb, tolerance=12):
    return lambda p: all(abs(((p >> s) & 255) - c) <= tolerance for s, c in zip((16, 8, 0), rgb))


names = count(8, 104, 110, 8 * 22, near((200, 200, 200)))
if names < 300:
    sys.exit(f"the attributes' names are not shown: {names} pixels of the captions' grey")
name = count(72, 8, 200, 18, near((255, 255, 255)))
if name < 20:
    sys.exit(f"no name beside the name's caption: {name} white pixels")
for i in range(10):
    drawn = count(290, 30 + 22 * i, 16, 16, lambda p: p != 0)
    if drawn < 20:
        sys.exit(f"damage type {i + 1} has no picture: {drawn} pixels drawn")
print("the character sheet shows its captions, the name and the ten damage pictures")
