"""The message field enlarged over the map (the message history's view) or
back in its own place: screenshots of the game window (XWD files of the root)
before the view opened and now.

Enlarged, the field lies at 64, 128 of the window, 457 x 529: its own place
above the map shows the window's background, the lit part of the map under
it is covered by its black, and it reaches past the map's bottom edge (644)
onto the window's background.  Back in place, the field is dark above the
map again, the map shows what it showed before, and below the map is the
background again.

  check_msg_view.py BEFORE.xwd NOW.xwd WINDOW-X WINDOW-Y up|down
"""
import sys

from xwd_screen import Screen, brightness, client_top

before_path, now_path, wx, wy, mode = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
before, now = Screen(before_path), Screen(now_path)
menu = client_top(before, wx, wy)


def region(screen, left, top, right, bottom, step=3):
    return [screen.pixel(wx + x, wy + menu + y) for y in range(top, bottom, step) for x in range(left, right, step)]


def share(pixels, test):
    return sum(test(p) for p in pixels) / len(pixels)


def dark(p):
    return brightness(p) < 60


def light(p):
    return brightness(p) > 300


own_place = (25, 20, 555, 90)
under = (70, 135, 515, 640)
below_map = (70, 647, 515, 656)
if share(region(before, *under), dark) > 0.95:
    sys.exit("the map showed nothing under the enlarged field's place before")
if mode == "up":
    if share(region(now, *own_place), light) < 0.9:
        sys.exit("the message field's own place above the map is not empty")
    if share(region(now, *under), dark) < 0.9:
        sys.exit("the map shows through where the enlarged field lies")
    if share(region(now, *below_map), dark) < 0.9:
        sys.exit("the enlarged field does not reach below the map")
    print("the message field lies enlarged over the map")
else:
    if share(region(now, *own_place), dark) < 0.95:
        sys.exit("the message field is not back above the map")
    same = sum(p == q for p, q in zip(region(before, *under), region(now, *under))) / len(region(now, *under))
    if same < 0.9:
        sys.exit(f"the map is not shown again: {same:.2f} as before")
    if share(region(now, *below_map), light) < 0.9:
        sys.exit("something is left below the map")
    print("the message field is back in its place")
