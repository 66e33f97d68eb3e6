"""Region checks on a screenshot of the game window (an XWD file of the root).

Not a golden image: the map area must hold a picture (many colours, not one
flat fill), and the message field must be its own dark box where the window
puts it, against the window's lighter background.
"""
import struct
import sys

path, wx, wy = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
data = open(path, "rb").read()
header = struct.unpack(">25I", data[:100])
header_size, width, height = header[0], header[4], header[5]
byte_order, bits_per_pixel, bytes_per_line, ncolors = header[7], header[11], header[12], header[19]
if bits_per_pixel not in (24, 32):
    sys.exit(f"unexpected depth {bits_per_pixel}")
step = bits_per_pixel // 8
pixels = header_size + ncolors * 12
order = "little" if byte_order == 0 else "big"


def pixel(x, y):
    at = pixels + y * bytes_per_line + x * step
    return int.from_bytes(data[at:at + step], order) & 0xFFFFFF


def region(left, top, w, h, step=4):
    return [pixel(wx + x, wy + y) for y in range(top, top + h, step) for x in range(left, left + w, step)
            if 0 <= wx + x < width and 0 <= wy + y < height]


def brightness(p):
    return ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255)


# The client area starts below the menu bar; find it from the window's left
# edge: the message field (x 19, 545 wide) is the first dark row there.
menu = None
for y in range(0, 80):
    row = region(30, y, 500, 1, 10)
    if row and all(brightness(p) < 60 for p in row):
        menu = y - 17
        break
if menu is None:
    sys.exit("message field not found below the menu bar")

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
