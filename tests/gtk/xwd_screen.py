"""A screenshot of the X root (an XWD file, 24 or 32 bits a pixel) and the
game window's client area on it, for the window checks."""
import struct
import sys


class Screen:
    def __init__(self, path):
        data = open(path, "rb").read()
        header = struct.unpack(">25I", data[:100])
        header_size, self.width, self.height = header[0], header[4], header[5]
        byte_order, bits_per_pixel, self.bytes_per_line, ncolors = header[7], header[11], header[12], header[19]
        if bits_per_pixel not in (24, 32):
            sys.exit(f"unexpected depth {bits_per_pixel}")
        self.step = bits_per_pixel // 8
        self.pixels = header_size + ncolors * 12
        self.order = "little" if byte_order == 0 else "big"
        self.data = data

    def pixel(self, x, y):
        """0xRRGGBB; 0 outside the screen."""
        if not (0 <= x < self.width and 0 <= y < self.height):
            return 0
        at = self.pixels + y * self.bytes_per_line + x * self.step
        return int.from_bytes(self.data[at:at + self.step], self.order) & 0xFFFFFF


def brightness(p):
    return ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255)


def client_top(screen, wx, wy):
    """The client area's top below the window's menu bar: the message field
    (x 19, 17 pixels down) is the first dark row there."""
    for y in range(0, 80):
        row = [screen.pixel(wx + x, wy + y) for x in range(30, 530, 10)]
        if all(brightness(p) < 60 for p in row):
            return y - 17
    sys.exit("message field not found below the menu bar")
