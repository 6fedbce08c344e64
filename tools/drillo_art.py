#!/usr/bin/env python3
"""Draws Drillo's bitmap resources as 16-colour BMP files: the About picture, the two result faces and
the program icon. Run it to remake drillo/resources/*.bmp:  tools/drillo_art.py drillo/resources"""
import math
import struct
import sys

# The 16 colours of the standard palette, in its order.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DKRED, DKGREEN, DKYELLOW, DKBLUE, DKMAGENTA, DKCYAN, LTGRAY = range(8)
DKGRAY, RED, GREEN, YELLOW, BLUE, MAGENTA, CYAN, WHITE = range(8, 16)

# A 5 x 7 pixel font for the few letters the pictures use.
GLYPHS = {
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "?": ["01110", "10001", "00001", "00010", "00100", "00000", "00100"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
    " ": ["00000"] * 7,
}


class Canvas:
    def __init__(self, w, h, fill):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):  # inclusive corners
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.set(x, y0, c)
            self.set(x, y1, c)
        for y in range(y0, y1 + 1):
            self.set(x0, y, c)
            self.set(x1, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(self.h):
            for x in range(self.w):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def ring(self, cx, cy, r, c, width=1.0):
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if r - width <= d <= r:
                    self.set(x, y, c)

    def text(self, x, y, s, c, scale=1):
        for ch in s:
            for row, bits in enumerate(GLYPHS[ch]):
                for col, bit in enumerate(bits):
                    if bit == "1":
                        self.rect(x + col * scale, y + row * scale, x + col * scale + scale - 1,
                                  y + row * scale + scale - 1, c)
            x += 6 * scale


def write_bmp(path, canvas):
    row_bytes = ((canvas.w + 1) // 2 + 3) & ~3
    bits = bytearray()
    for y in range(canvas.h - 1, -1, -1):  # bottom-up
        row = bytearray(row_bytes)
        for x in range(canvas.w):
            v = canvas.px[y][x]
            row[x // 2] |= v << 4 if x % 2 == 0 else v
        bits += row
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.w, canvas.h, 1, 4, 0, len(bits), 3780, 3780, 16, 16)
    with open(path, "wb") as f:
        f.write(header + info + table + bits)


def face(smiling):
    c = Canvas(20, 20, WHITE)
    c.disc(10, 10, 9.5, BLACK)
    c.disc(10, 10, 8.5, YELLOW)
    c.rect(6, 6, 7, 8, BLACK)
    c.rect(12, 6, 13, 8, BLACK)
    # The mouth: an arc below the middle, bent up for the smile, down for the frown.
    for x in range(5, 15):
        t = (x + 0.5 - 10) / 5.0
        y = 13 + (1 - t * t) * 2 if smiling else 15 - (1 - t * t) * 2
        c.set(x, int(round(y)), BLACK)
    if smiling:
        c.set(4, 12, BLACK)
        c.set(15, 12, BLACK)
    else:
        c.set(4, 16, BLACK)
        c.set(15, 16, BLACK)
    return c


def card(c, x0, y0, x1, y1, border, mark, mark_color):
    c.rect(x0 + 2, y0 + 2, x1 + 2, y1 + 2, BLACK)  # shadow
    c.rect(x0, y0, x1, y1, WHITE)
    c.frame(x0, y0, x1, y1, BLACK)
    c.frame(x0 + 2, y0 + 2, x1 - 2, y1 - 2, border)
    w = 5 * 3
    c.text((x0 + x1 + 1 - w) // 2, (y0 + y1 + 1 - 21) // 2, mark, mark_color, scale=3)


def about():
    c = Canvas(128, 64, DKBLUE)
    # A soft band of light at the horizon of the picture.
    for y in range(40, 64):
        for x in range(128):
            if (x + y) % 2 == 0:
                c.set(x, y, BLUE if y < 52 else DKCYAN)
    card(c, 8, 6, 44, 40, RED, "Q", DKBLUE)
    card(c, 30, 14, 66, 48, GREEN, "A", DKRED)
    c.text(72, 12, "QUIZ", YELLOW, scale=2)
    c.text(72, 30, "ZLE", YELLOW, scale=2)
    c.text(110, 30, "!", WHITE, scale=2)
    # A check mark under the title.
    for i in range(6):
        c.rect(78 + i, 52 + i // 2, 78 + i, 53 + i // 2, GREEN)
    for i in range(14):
        c.rect(84 + i, 55 - i // 2, 84 + i, 56 - i // 2, GREEN)
    return c


def icon():
    c = Canvas(32, 32, MAGENTA)  # magenta is transparent
    c.rect(3, 5, 26, 24, BLACK)
    c.rect(6, 8, 29, 27, BLACK)
    c.rect(7, 9, 28, 26, WHITE)
    c.frame(4, 6, 25, 23, BLACK)
    c.rect(5, 7, 24, 22, LTGRAY)
    c.text(12, 11, "?", DKBLUE, scale=2)
    c.rect(9, 24, 26, 24, RED)
    return c


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "drillo/resources"
    write_bmp(f"{out}/about.bmp", about())
    write_bmp(f"{out}/face0.bmp", face(True))
    write_bmp(f"{out}/face1.bmp", face(False))
    write_bmp(f"{out}/drillo.bmp", icon())


if __name__ == "__main__":
    main()
