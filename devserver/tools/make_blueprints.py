#!/usr/bin/env python3
"""Writes the voxel blueprints in ../content/blueprints/ and their catalogue ../content/models.json.

Coordinates: x is width, y is depth, z is height (z = 0 is the ground layer).
Run again after changing a shape; the output is committed.
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "content")


class Model:
    def __init__(self, ident, name, rarity, size, fixed_rows=0, version=1):
        self.id, self.name, self.rarity = ident, name, rarity
        self.sx, self.sy, self.sz = size
        self.fixed_rows, self.version = fixed_rows, version
        self.cells = {}
        self.palette = []

    def colour(self, rgb):
        if rgb not in self.palette:
            self.palette.append(rgb)
        return self.palette.index(rgb)

    def put(self, x, y, z, rgb):
        if 0 <= x < self.sx and 0 <= y < self.sy and 0 <= z < self.sz:
            self.cells[(x, y, z)] = self.colour(rgb)

    def box(self, x0, y0, z0, x1, y1, z1, rgb):
        for x in range(x0, x1 + 1):
            for y in range(y0, y1 + 1):
                for z in range(z0, z1 + 1):
                    self.put(x, y, z, rgb)

    def fill(self, inside, rgb, layers=None):
        """Colours every cell (x, y, z) of the given layers (all by default) for which inside(x, y, z) holds."""
        for x in range(self.sx):
            for y in range(self.sy):
                for z in layers if layers is not None else range(self.sz):
                    if inside(x, y, z):
                        self.put(x, y, z, rgb)

    def ball(self, cx, cy, cz, r, rgb):
        self.fill(lambda x, y, z: (x - cx) ** 2 + (y - cy) ** 2 + (z - cz) ** 2 <= r * r + 0.01, rgb)

    def disc(self, cx, cy, z, r, rgb):
        self.fill(lambda x, y, _: (x - cx) ** 2 + (y - cy) ** 2 <= r * r + 0.01, rgb, layers=[z])

    def legs(self, corners, top, rgb):
        """A one-voxel column from the ground up to `top` under each (x, y) corner."""
        for x, y in corners:
            self.box(x, y, 0, x, y, top, rgb)

    def document(self):
        used = sorted(set(self.cells.values()))
        remap = {old: new for new, old in enumerate(used)}
        voxels = [{"position": f"{x}|{y}|{z}", "color": remap[c]}
                  for (x, y, z), c in sorted(self.cells.items(), key=lambda i: (i[0][2], i[0][1], i[0][0]))]
        return {"id": self.id, "version": self.version, "fixedRows": self.fixed_rows,
                "size": {"x": self.sx, "y": self.sy, "z": self.sz},
                "palette": [self.palette[c] for c in used], "voxels": voxels}


YELLOW, ORANGE, BLACK, WHITE = "FFD23F", "FF8C1A", "222222", "F4F4F4"
RED, DARKRED, BROWN, DARKBROWN = "E63946", "9D0208", "8B5A2B", "5C3A1E"
GREEN, DARKGREEN, LIGHTGREEN = "4CAF50", "2E7D32", "9BE564"
BLUE, DARKBLUE, SKY, GREY, DARKGREY = "3A86FF", "1D3557", "A8DADC", "9E9E9E", "555555"
PINK, PURPLE, SAND = "FF8FAB", "7B2CBF", "E9C46A"


def apple():
    m = Model("apple", "Apple", "COMMON", (3, 3, 3))
    m.box(0, 0, 0, 2, 2, 1, RED)
    m.put(1, 1, 2, BROWN)
    m.put(2, 1, 2, GREEN)
    return m


def duck():
    m = Model("duck", "Duck", "COMMON", (5, 4, 4), fixed_rows=1)
    m.box(0, 0, 0, 3, 3, 1, YELLOW)
    m.box(2, 1, 2, 3, 2, 3, YELLOW)
    m.put(4, 1, 2, ORANGE)
    m.put(4, 2, 2, ORANGE)
    m.put(3, 0, 3, BLACK)
    m.put(3, 3, 3, BLACK)
    m.put(0, 1, 2, YELLOW)
    return m


def house():
    m = Model("house", "House", "COMMON", (7, 7, 7), fixed_rows=1)
    m.box(0, 0, 0, 6, 6, 0, GREY)
    m.box(1, 1, 1, 5, 5, 3, WHITE)
    m.box(2, 2, 1, 4, 4, 3, WHITE)
    m.box(3, 1, 1, 3, 1, 2, BROWN)
    m.put(1, 3, 2, SKY)
    m.put(5, 3, 2, SKY)
    for z in range(4, 7):
        inset = z - 4
        m.box(0 + inset, 0, z, 6 - inset, 6, z, RED)
    m.box(5, 5, 5, 5, 5, 6, DARKGREY)
    return m


def tree():
    m = Model("tree", "Tree", "COMMON", (5, 5, 8))
    m.box(2, 2, 0, 2, 2, 3, BROWN)
    m.ball(2, 2, 5, 2, GREEN)
    m.put(2, 2, 7, LIGHTGREEN)
    m.box(2, 2, 0, 2, 2, 3, BROWN)
    return m


def cat():
    m = Model("cat", "Cat", "RARE", (4, 6, 5), version=2)
    m.box(0, 1, 0, 3, 4, 2, ORANGE)
    m.box(0, 4, 2, 3, 5, 4, ORANGE)
    m.put(0, 5, 4, ORANGE)
    m.put(3, 5, 4, ORANGE)
    m.put(1, 5, 3, BLACK)
    m.put(2, 5, 3, BLACK)
    m.box(1, 0, 2, 1, 0, 3, ORANGE)
    m.box(1, 0, 3, 1, 0, 4, WHITE)
    return m


def robot():
    m = Model("robot", "Robot", "RARE", (5, 3, 7))
    m.box(1, 1, 0, 1, 1, 1, DARKGREY)
    m.box(3, 1, 0, 3, 1, 1, DARKGREY)
    m.box(1, 0, 2, 3, 2, 4, GREY)
    m.box(0, 1, 3, 0, 1, 4, DARKGREY)
    m.box(4, 1, 3, 4, 1, 4, DARKGREY)
    m.box(1, 0, 5, 3, 2, 5, GREY)
    m.put(1, 0, 5, SKY)
    m.put(3, 0, 5, SKY)
    m.put(2, 1, 6, RED)
    m.put(2, 0, 3, BLUE)
    return m


def mushroom():
    m = Model("mushroom", "Mushroom", "COMMON", (5, 5, 5))
    m.box(2, 2, 0, 2, 2, 2, WHITE)
    m.disc(2, 2, 3, 2, RED)
    m.disc(2, 2, 4, 1, RED)
    m.put(0, 2, 3, WHITE)
    m.put(4, 2, 3, WHITE)
    m.put(2, 2, 4, WHITE)
    return m


def car():
    m = Model("car", "Car", "COMMON", (7, 4, 4))
    m.legs(((1, 0), (1, 3), (5, 0), (5, 3)), 0, BLACK)
    m.box(0, 0, 1, 6, 3, 1, BLUE)
    m.box(0, 1, 0, 6, 2, 0, DARKGREY)
    m.box(2, 0, 2, 4, 3, 2, SKY)
    m.box(2, 0, 3, 4, 3, 3, BLUE)
    m.put(6, 0, 1, YELLOW)
    m.put(6, 3, 1, YELLOW)
    return m


def boat():
    m = Model("boat", "Boat", "COMMON", (8, 4, 4))
    m.box(1, 1, 0, 6, 2, 0, BROWN)
    m.box(0, 0, 1, 7, 3, 1, BROWN)
    m.box(1, 1, 1, 6, 2, 1, DARKBROWN)
    m.box(3, 1, 2, 4, 2, 3, WHITE)
    return m


def rocket():
    m = Model("rocket", "Rocket", "RARE", (3, 3, 9))
    m.put(0, 0, 0, RED)
    m.put(2, 0, 0, RED)
    m.put(0, 2, 0, RED)
    m.put(2, 2, 0, RED)
    m.box(1, 1, 0, 1, 1, 0, ORANGE)
    m.box(0, 0, 1, 2, 2, 6, WHITE)
    m.put(1, 0, 4, SKY)
    m.box(0, 0, 7, 2, 2, 7, RED)
    m.put(1, 1, 8, RED)
    return m


def snowman():
    m = Model("snowman", "Snowman", "COMMON", (5, 5, 9))
    m.ball(2, 2, 1, 2, WHITE)
    m.ball(2, 2, 4, 1.5, WHITE)
    m.ball(2, 2, 6, 1, WHITE)
    m.put(2, 0, 6, ORANGE)
    m.box(1, 1, 7, 3, 3, 7, BLACK)
    m.put(2, 2, 8, BLACK)
    return m


def castle():
    m = Model("castle", "Castle", "EXCEPTIONAL", (13, 11, 8), fixed_rows=1)
    m.box(0, 0, 0, 12, 10, 0, GREY)
    m.box(1, 1, 1, 11, 1, 3, GREY)
    m.box(1, 9, 1, 11, 9, 3, GREY)
    m.box(1, 1, 1, 1, 9, 3, GREY)
    m.box(11, 1, 1, 11, 9, 3, GREY)
    for x, y in ((0, 0), (10, 0), (0, 8), (10, 8)):
        m.box(x, y, 1, x + 2, y + 2, 5, DARKGREY)
        m.put(x, y, 6, DARKGREY)
        m.put(x + 2, y + 2, 6, DARKGREY)
    m.box(5, 1, 1, 7, 1, 2, BROWN)
    m.box(4, 4, 1, 8, 6, 5, GREY)
    m.box(6, 5, 6, 6, 5, 7, RED)
    return m


def ship():
    m = Model("ship", "Pirate Ship", "EXCEPTIONAL", (14, 6, 9))
    m.box(2, 2, 0, 11, 3, 0, DARKBROWN)
    m.box(1, 1, 1, 12, 4, 2, BROWN)
    m.box(0, 2, 2, 13, 3, 2, BROWN)
    m.box(11, 1, 3, 12, 4, 3, BROWN)
    m.box(5, 2, 3, 5, 2, 8, DARKBROWN)
    m.box(9, 2, 3, 9, 2, 6, DARKBROWN)
    m.box(4, 2, 5, 6, 2, 7, WHITE)
    m.box(8, 2, 4, 10, 2, 5, WHITE)
    m.box(5, 3, 8, 6, 3, 8, BLACK)
    return m


def lighthouse():
    m = Model("lighthouse", "Lighthouse", "RARE", (5, 5, 12), fixed_rows=1)
    m.disc(2, 2, 0, 2, GREY)
    for z in range(1, 9):
        m.disc(2, 2, z, 1.5, RED if (z // 2) % 2 == 0 else WHITE)
    m.disc(2, 2, 9, 2, DARKGREY)
    m.box(1, 1, 10, 3, 3, 10, YELLOW)
    m.put(2, 2, 11, RED)
    return m


def cactus():
    m = Model("cactus", "Cactus", "COMMON", (5, 3, 7))
    m.box(2, 1, 0, 2, 1, 6, GREEN)
    m.box(0, 1, 3, 1, 1, 3, GREEN)
    m.box(0, 1, 4, 0, 1, 5, GREEN)
    m.box(3, 1, 2, 4, 1, 2, GREEN)
    m.box(4, 1, 3, 4, 1, 4, GREEN)
    m.put(2, 1, 6, PINK)
    return m


def penguin():
    m = Model("penguin", "Penguin", "RARE", (4, 4, 6))
    m.box(0, 0, 0, 0, 1, 0, ORANGE)
    m.box(3, 0, 0, 3, 1, 0, ORANGE)
    m.box(0, 1, 1, 3, 3, 4, BLACK)
    m.box(1, 1, 1, 2, 1, 3, WHITE)
    m.box(1, 1, 5, 2, 2, 5, BLACK)
    m.put(1, 0, 4, ORANGE)
    m.put(2, 0, 4, ORANGE)
    return m


def fish():
    m = Model("fish", "Fish", "COMMON", (7, 3, 5))
    m.box(1, 0, 1, 4, 2, 3, BLUE)
    m.box(2, 1, 0, 3, 1, 4, BLUE)
    m.box(5, 1, 2, 5, 1, 2, BLUE)
    m.box(6, 1, 1, 6, 1, 3, SKY)
    m.put(0, 1, 2, BLUE)
    m.put(1, 0, 3, BLACK)
    m.put(1, 2, 3, BLACK)
    return m


def heart():
    m = Model("heart", "Heart", "RARE", (7, 3, 6))
    rows = ["...X...", "..XXX..", ".XXXXX.", "XXXXXXX", "XXXXXXX", ".XX.XX."]
    for z, row in enumerate(rows):
        for x, c in enumerate(row):
            if c == "X":
                m.box(x, 0, z, x, 2, z, RED if (x + z) % 5 else DARKRED)
    return m


def chair():
    m = Model("chair", "Chair", "COMMON", (4, 4, 6))
    m.legs(((0, 0), (3, 0), (0, 3), (3, 3)), 1, DARKBROWN)
    m.box(0, 0, 2, 3, 3, 2, BROWN)
    m.box(0, 3, 3, 3, 3, 5, BROWN)
    m.box(1, 3, 4, 2, 3, 4, RED)
    return m


def table():
    m = Model("table", "Table", "COMMON", (6, 4, 4))
    m.legs(((0, 0), (5, 0), (0, 3), (5, 3)), 2, DARKBROWN)
    m.box(0, 0, 3, 5, 3, 3, BROWN)
    return m


def windmill():
    m = Model("windmill", "Windmill", "EXCEPTIONAL", (7, 5, 11), fixed_rows=1)
    m.box(1, 1, 0, 5, 4, 0, SAND)
    m.box(2, 2, 1, 4, 4, 6, SAND)
    m.box(3, 2, 1, 3, 2, 2, BROWN)
    m.box(2, 2, 7, 4, 4, 7, RED)
    m.put(3, 3, 8, RED)
    m.put(3, 1, 7, DARKGREY)
    for i in range(1, 4):
        m.put(3, 0, 7 + i, WHITE)
        m.put(3, 0, 7 - i, WHITE)
        m.put(3 + i, 0, 7, WHITE)
        m.put(3 - i, 0, 7, WHITE)
    return m


def bridge():
    m = Model("bridge", "Bridge", "RARE", (15, 5, 5))
    m.box(0, 0, 0, 1, 4, 2, GREY)
    m.box(13, 0, 0, 14, 4, 2, GREY)
    m.box(7, 1, 0, 7, 3, 1, GREY)
    for x in range(15):
        arch = 2 if x in (0, 1, 13, 14) else 3 if x in (2, 3, 11, 12) else 3
        m.box(x, 0, arch, x, 4, arch, BROWN)
    for x in range(0, 15, 2):
        m.put(x, 0, 4, DARKBROWN)
        m.put(x, 4, 4, DARKBROWN)
    return m


def pyramid():
    m = Model("pyramid", "Pyramid", "RARE", (9, 9, 5), fixed_rows=1)
    for z in range(5):
        m.box(z, z, z, 8 - z, 8 - z, z, SAND if z % 2 == 0 else "D4A373")
    m.put(4, 4, 4, YELLOW)
    return m


def flower():
    m = Model("flower", "Flower", "COMMON", (3, 3, 6))
    m.box(1, 1, 0, 1, 1, 3, GREEN)
    m.put(0, 1, 2, LIGHTGREEN)
    m.box(0, 0, 4, 2, 2, 4, PINK)
    m.put(1, 1, 4, YELLOW)
    m.put(1, 1, 5, PINK)
    return m


def train():
    m = Model("train", "Steam Train", "EXCEPTIONAL", (12, 4, 6))
    m.box(0, 0, 0, 11, 3, 0, DARKGREY)
    m.box(0, 0, 1, 11, 3, 1, BLACK)
    m.box(0, 1, 2, 7, 2, 3, DARKBLUE)
    m.box(8, 0, 2, 11, 3, 4, RED)
    m.box(8, 0, 5, 11, 3, 5, DARKGREY)
    m.box(2, 1, 4, 2, 2, 5, DARKGREY)
    m.put(0, 1, 2, YELLOW)
    m.put(0, 2, 2, YELLOW)
    m.box(9, 0, 3, 10, 0, 3, SKY)
    return m


def sandcastle_island_gate():
    m = Model("gate", "Island Gate", "RARE", (9, 3, 7))
    m.box(0, 0, 0, 1, 2, 5, SAND)
    m.box(7, 0, 0, 8, 2, 5, SAND)
    m.box(0, 0, 5, 8, 2, 6, "D4A373")
    m.box(3, 1, 6, 5, 1, 6, RED)
    return m


MODELS = [apple, duck, house, tree, cat, robot, mushroom, car, boat, rocket, snowman, castle, ship,
          lighthouse, cactus, penguin, fish, heart, chair, table, windmill, bridge, pyramid, flower, train,
          sandcastle_island_gate]


def main():
    folder = os.path.join(OUT, "blueprints")
    os.makedirs(folder, exist_ok=True)
    catalogue = []
    for make in MODELS:
        m = make()
        doc = m.document()
        with open(os.path.join(folder, m.id + ".json"), "w") as f:
            json.dump(doc, f, separators=(",", ":"))
            f.write("\n")
        catalogue.append({"id": m.id, "displayName": m.name, "rarity": m.rarity})
    with open(os.path.join(OUT, "models.json"), "w") as f:
        json.dump({"models": catalogue}, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
