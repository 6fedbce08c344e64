#!/usr/bin/env python3
"""Draws Brevix's icon as a 16-colour BMP file: a disk going into a box. Run it to remake
brevix/resources/brevix.bmp:  tools/brevix_art.py brevix/resources"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drillo_art import (BLACK, DKBLUE, DKGRAY, DKYELLOW, GREEN, DKGREEN, LTGRAY, MAGENTA, WHITE, YELLOW,
                        Canvas, write_bmp)


def icon():
    c = Canvas(32, 32, MAGENTA)  # magenta is transparent
    # The box, open at the top, in front.
    c.rect(4, 18, 27, 29, DKYELLOW)
    c.frame(4, 18, 27, 29, BLACK)
    c.rect(5, 19, 26, 20, YELLOW)
    c.rect(2, 15, 10, 17, DKYELLOW)   # the flaps
    c.rect(21, 15, 29, 17, DKYELLOW)
    c.frame(2, 15, 10, 17, BLACK)
    c.frame(21, 15, 29, 17, BLACK)
    # The disk above it, halfway in.
    c.rect(9, 2, 22, 17, DKBLUE)
    c.frame(9, 2, 22, 17, BLACK)
    c.rect(12, 2, 19, 6, LTGRAY)      # the shutter
    c.rect(17, 3, 18, 5, DKGRAY)
    c.rect(11, 10, 20, 17, WHITE)     # the label
    c.rect(12, 12, 19, 12, DKGRAY)
    c.rect(12, 14, 17, 14, DKGRAY)
    # The arrow down into the box.
    for i in range(4):
        c.rect(13 + i, 22 + i, 18 - i, 22 + i, GREEN)
    c.rect(15, 19, 16, 21, DKGREEN)
    return c


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "brevix/resources"
    write_bmp(f"{out}/brevix.bmp", icon())


if __name__ == "__main__":
    main()
