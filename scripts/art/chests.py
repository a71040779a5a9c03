#!/usr/bin/env python3
"""Draws the capsule chest pictures (assets/Textures/Chest/*.png): one chest per rarity and the
empty slot. Standard library only; run it again after changing a colour or a shape."""
import os
import struct
import zlib

SIZE = 128
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Textures", "Chest")

WOOD = (138, 90, 43)
WOOD_DARK = (96, 60, 28)
OUTLINE = (40, 26, 14)

METALS = {
    "ChestBronze": ((184, 115, 51), (230, 160, 90)),
    "ChestSilver": ((170, 178, 188), (232, 238, 244)),
    "ChestGold": ((226, 176, 40), (255, 226, 120)),
}


def blank():
    return [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]


def rect(img, x0, y0, x1, y1, colour, alpha=255):
    for y in range(max(0, y0), min(SIZE, y1)):
        row = img[y]
        for x in range(max(0, x0), min(SIZE, x1)):
            row[x] = colour + (alpha,)


def frame(img, x0, y0, x1, y1, colour, width, alpha=255):
    rect(img, x0, y0, x1, y0 + width, colour, alpha)
    rect(img, x0, y1 - width, x1, y1, colour, alpha)
    rect(img, x0, y0, x0 + width, y1, colour, alpha)
    rect(img, x1 - width, y0, x1, y1, colour, alpha)


def chest(metal, shine):
    img = blank()
    # Lid (top) and body, outlined.
    rect(img, 14, 30, 114, 62, OUTLINE)
    rect(img, 18, 34, 110, 60, WOOD)
    rect(img, 18, 34, 110, 40, WOOD_DARK)
    rect(img, 14, 60, 114, 112, OUTLINE)
    rect(img, 18, 64, 110, 108, WOOD)
    rect(img, 18, 100, 110, 108, WOOD_DARK)
    # Metal bands and corners.
    for x0 in (30, 88):
        rect(img, x0, 30, x0 + 10, 112, metal)
        rect(img, x0 + 2, 32, x0 + 4, 110, shine)
    frame(img, 14, 30, 114, 112, metal, 4)
    rect(img, 14, 58, 114, 66, metal)
    rect(img, 16, 59, 112, 61, shine)
    # The lock.
    rect(img, 54, 52, 74, 78, OUTLINE)
    rect(img, 57, 55, 71, 75, metal)
    rect(img, 59, 57, 63, 61, shine)
    rect(img, 62, 64, 66, 72, OUTLINE)
    return img


def empty_slot():
    img = blank()
    # A faint chest shape with a dashed rim: the slot waits for a capsule.
    grey = (200, 205, 215)
    rect(img, 18, 34, 110, 108, grey, 48)
    for i, x in enumerate(range(14, 114, 8)):
        rect(img, x, 30, x + 5, 34, grey, 160)
        rect(img, x, 108, x + 5, 112, grey, 160)
    for y in range(30, 112, 8):
        rect(img, 14, y, 18, y + 5, grey, 160)
        rect(img, 110, y, 114, y + 5, grey, 160)
    rect(img, 14, 60, 114, 63, grey, 110)
    return img


def write_png(path, img):
    raw = b"".join(b"\x00" + b"".join(struct.pack("BBBB", *px) for px in row) for row in img)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (metal, shine) in METALS.items():
        write_png(os.path.join(OUT, name + ".png"), chest(metal, shine))
    write_png(os.path.join(OUT, "ChestEmpty.png"), empty_slot())


if __name__ == "__main__":
    main()
