"""The rows of the answer list beside the map ("Что ответить?", a list at
580, 440 of the window, 200 x 140) on a screenshot of the game window (an
XWD file of the root): the middle of each row of text, from the window's
top, one a line.  Read from the screen, so a click lands where the list
draws its row whatever the theme's row height.

  list_rows.py SCREEN.xwd WINDOW-X WINDOW-Y
"""
import sys

from xwd_screen import Screen, brightness, client_top

path, wx, wy = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
screen = Screen(path)
menu = client_top(screen, wx, wy)
inked = [any(brightness(screen.pixel(wx + x, wy + menu + y)) < 300 for x in range(584, 700))
         for y in range(442, 578)]
rows, start = [], None
for i, ink in enumerate(inked + [False]):
    if ink and start is None:
        start = i
    elif not ink and start is not None:
        rows.append((start, i))
        start = None
# A letter's parts (the dots of "ё", a descender) belong to the row they
# hang on: bands closer than a row's gap are one row.
merged = []
for r in rows:
    if merged and r[0] - merged[-1][1] < 4:
        merged[-1] = (merged[-1][0], r[1])
    else:
        merged.append(r)
if not merged:
    sys.exit("the answer list shows no rows")
for a, b in merged:
    print(menu + 442 + (a + b) // 2)
