"""The message field above the map shows a line of text (on a screenshot of
the game window, an XWD file of the root): light letters in its first row.
A message waiting for its page ("<ещё>") shows there before the log has it.

  check_field_text.py SCREEN.xwd WINDOW-X WINDOW-Y
"""
import sys

from xwd_screen import Screen, brightness, client_top

path, wx, wy = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
screen = Screen(path)
menu = client_top(screen, wx, wy)
lit = sum(brightness(screen.pixel(wx + x, wy + menu + y)) > 450 for y in range(19, 35) for x in range(22, 560))
if lit < 50:
    sys.exit(f"no text in the message field: {lit} light pixels")
print("the message field shows text")
