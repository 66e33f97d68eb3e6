"""The world map as a new game first shows it, on a screenshot of the game
window (an XWD file of the root).

Not a golden image: the map area is read cell by cell (17 x 17 cells of 32
pixels).  What the player sees must be lit and the rest dark; the lit cells
must hold terrain of several kinds; the player's picture stands at the centre
of the lit part, on the cell the start puts it (view cell 4, 8: the world
map's start (4, 20) with the view's corner clamped to column 0, row 12).

  check_world_map.py SCREEN.xwd WINDOW-X WINDOW-Y [OUT.png]
"""
import struct
import sys
import zlib

from xwd_screen import Screen, brightness, client_top

path, wx, wy = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
out_png = sys.argv[4] if len(sys.argv) > 4 else None
screen = Screen(path)
pixel = screen.pixel
menu = client_top(screen, wx, wy)
left, top = wx + 19, wy + menu + 100

if out_png:
    rows = b"".join(b"\0" + b"".join(pixel(left + x, top + y).to_bytes(3, "big") for x in range(544))
                    for y in range(544))
    chunk = lambda kind, body: (struct.pack(">I", len(body)) + kind + body +
                                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    open(out_png, "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 544, 544, 8, 2, 0, 0, 0)) +
                              chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def cell(c, r):
    return [pixel(left + c * 32 + x, top + r * 32 + y) for y in range(0, 32, 2) for x in range(0, 32, 2)]


lit = {}
for c in range(17):
    for r in range(17):
        px = cell(c, r)
        bright = sum(brightness(p) > 90 for p in px)
        if bright > 0.25 * len(px):
            lit[(c, r)] = px
if not lit:
    sys.exit("nothing of the map is lit")
if len(lit) > 120:
    sys.exit(f"{len(lit)} cells lit: the view shows more than the player can see")
cx = sum(c for c, _ in lit) / len(lit)
cy = sum(r for _, r in lit) / len(lit)
if abs(cx - 4) > 1.5 or abs(cy - 8) > 1.5:
    sys.exit(f"the lit part is centred on ({cx:.1f}, {cy:.1f}), not on the player's cell (4, 8)")


def commonest(px):
    return max(set(px), key=px.count)


# Terrain kinds: the commonest colour of each lit cell but the player's.
kinds = {commonest(px) for pos, px in lit.items() if pos != (4, 8)}
if len(kinds) < 3:
    sys.exit(f"the lit cells show {len(kinds)} kinds of terrain")
# The player's picture: its cell holds colours none of its neighbours holds.
if (4, 8) not in lit:
    sys.exit("the player's cell is dark")
around = set()
for dc in (-1, 0, 1):
    for dr in (-1, 0, 1):
        if (dc, dr) != (0, 0) and (4 + dc, 8 + dr) in lit:
            around |= set(lit[(4 + dc, 8 + dr)])
own = [p for p in lit[(4, 8)] if p not in around]
if len(own) < 0.1 * len(lit[(4, 8)]):
    sys.exit("no picture of the player on its cell")
print("world map ok:", len(lit), "cells lit,", len(kinds), "terrain colours")
