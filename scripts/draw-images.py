#!/usr/bin/env python3
"""Draws the dialog's and the control's pictures as uncompressed Windows bitmaps.

Every picture is a grid of characters, one per pixel, top row first; each picture names the
colour of each character. The output is byte for byte the same on every run, so the committed
.bmp files can be checked against this script:

    scripts/draw-images.py          writes the nine files
    scripts/draw-images.py --check  fails when a committed file differs from what it draws
"""

import struct
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
LIGHT_GREY = (192, 192, 192)
DARK_GREY = (128, 128, 128)
NAVY = (0, 0, 128)
YELLOW = (255, 255, 0)
BLUE = (0, 0, 255)
LIGHT_CYAN = (128, 255, 255)
BLUE_VIOLET = (64, 0, 255)

# The standard 16-colour Windows palette; the 4-bit pictures use only the colours named above.
PALETTE_16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]

# 'c' in a grid is a checkerboard cell; each picture says which two colours it alternates.
CHECKER = "c"


def checker(x, y, even, odd):
    return even if (x + y) % 2 == 0 else odd


def paint(grid, colours, checker_colours=None):
    """Turns a character grid into rows of RGB triples (top row first)."""
    width = len(grid[0])
    rows = []
    for y, line in enumerate(grid):
        if len(line) != width:
            raise ValueError(f"row {y} is {len(line)} wide, expected {width}: {line!r}")
        row = []
        for x, char in enumerate(line):
            if char == CHECKER:
                row.append(checker(x, y, *checker_colours))
            else:
                row.append(colours[char])
        rows.append(row)
    return rows


def pressed(grid, field):
    """The drawing of an up button glyph moved one pixel right and down onto a checkerboard.

    The pressed look of a two-state button: the field becomes the dither of a latched button
    and the glyph sinks by one pixel.
    """
    height, width = len(grid), len(grid[0])
    if any(line[-1] != field for line in grid) or set(grid[-1]) != {field}:
        raise ValueError("the last row and column must be field so the drawing can move")
    moved = [[CHECKER] * width for _ in range(height)]
    for y in range(height - 1):
        for x in range(width - 1):
            if grid[y][x] != field:
                moved[y + 1][x + 1] = grid[y][x]
    return ["".join(line) for line in moved]


def bmp_bytes(rows, bits):
    height, width = len(rows), len(rows[0])
    if bits == 24:
        palette = b""
        stride = (width * 3 + 3) // 4 * 4
    elif bits == 4:
        palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE_16)
        stride = ((width + 1) // 2 + 3) // 4 * 4
    else:
        raise ValueError(bits)

    pixels = bytearray()
    for row in reversed(rows):  # bottom-up
        line = bytearray()
        if bits == 24:
            for r, g, b in row:
                line += bytes((b, g, r))
        else:
            indices = [PALETTE_16.index(colour) for colour in row]
            indices += [0] * (len(indices) % 2)
            for high, low in zip(indices[0::2], indices[1::2]):
                line.append(high << 4 | low)
        line += bytes(stride - len(line))
        pixels += line

    header_size = 14 + 40 + len(palette)
    file_header = struct.pack("<2sIHHI", b"BM", header_size + len(pixels), 0, 0, header_size)
    info_header = struct.pack(
        "<IiiHHIIiiII",
        40, width, height, 1, bits, 0,  # BI_RGB: uncompressed
        len(pixels), 0, 0, 16 if bits == 4 else 0, 0,
    )
    return file_header + info_header + palette + bytes(pixels)


# Folder icon, 16 x 16, on white. g dark grey outline, w white highlight inside the top and left
# edges, k black shadow outside the right and bottom edges, c yellow / light grey body.
FOLDER = [
    "................",
    "................",
    "..ggggg.........",
    ".gwwwwwg........",
    ".gwcccccgggggg..",
    ".gwcccccwwwwwgk.",
    ".gwccccccccccgk.",
    ".gwccccccccccgk.",
    ".gwccccccccccgk.",
    ".gwccccccccccgk.",
    ".gwccccccccccgk.",
    ".gwccccccccccgk.",
    ".gwccccccccccgk.",
    ".gggggggggggggk.",
    "..kkkkkkkkkkkkk.",
    "................",
]
FOLDER_COLOURS = {".": WHITE, "w": WHITE, "g": DARK_GREY, "k": BLACK}

# Document icon, 16 x 16, on white: an upright spiral-bound note page. k rings crossing the
# g dark grey top line, g left edge, k right and bottom edges with an s light grey strip inside
# them, and four k text lines, the first broken in two.
DOCUMENT = [
    "................",
    "....k.k.k.k.....",
    "...gkgkgkgkgg...",
    "...gk.k.k.ksk...",
    "...g.......sk...",
    "...g.kk.kk.sk...",
    "...g.......sk...",
    "...g.kkkkk.sk...",
    "...g.......sk...",
    "...g.kkkk..sk...",
    "...g.......sk...",
    "...g.kkkkk.sk...",
    "...g.......sk...",
    "...gssssssssk...",
    "...kkkkkkkkkk...",
    "................",
]
DOCUMENT_COLOURS = {".": WHITE, "g": DARK_GREY, "k": BLACK, "s": LIGHT_GREY}

# View button glyphs, 19 x 18, on the button face: a small window (black frame, navy title bar,
# white inside) from the second column and third row.
LIST_UP = [
    "...................",
    "...................",
    ".kkkkkkkkkkkkkkkk..",
    ".knnnnnnnnnnnnnnk..",
    ".kwwwwwwwwwwwwwwk..",
    ".kwgnwwwwwgnwwwwk..",
    ".kwnnwkkwwnnwkkwk..",
    ".kwwwwwwwwwwwwwwk..",
    ".kwgnwwwwwgnwwwwk..",
    ".kwnnwkkwwnnwkkwk..",
    ".kwwwwwwwwwwwwwwk..",
    ".kwgnwwwwwgnwwwwk..",
    ".kwnnwkkwwnnwkkwk..",
    ".kwwwwwwwwwwwwwwk..",
    ".kwwwwwwwwwwwwwwk..",
    ".kkkkkkkkkkkkkkkk..",
    "...................",
    "...................",
]

REPORT_UP = [
    "...................",
    "...................",
    ".kkkkkkkkkkkkkkkk..",
    ".knnnnnnnnnnnnnnk..",
    ".kwwwwwwwwwwwwwwk..",
    ".kwwwwwwkkkwkkkwk..",
    ".kwwwwwwwwwwwwwwk..",
    ".knnnnnnnnnnnnnnk..",
    ".knnnnnnnnnnnnnnk..",
    ".knnnnnnnnnnnnnnk..",
    ".kwwwwwwwwwwwwwwk..",
    ".kwnwkkkkwwwkkkwk..",
    ".kwwwwwwwwwwwwwwk..",
    ".kwnwkkkkwwwkkkwk..",
    ".kwwwwwwwwwwwwwwk..",
    ".kkkkkkkkkkkkkkkk..",
    "...................",
    "...................",
]
GLYPH_COLOURS = {".": LIGHT_GREY, "w": WHITE, "k": BLACK, "n": NAVY, "g": DARK_GREY}
PRESSED_FIELD = (WHITE, LIGHT_GREY)

# Up-one-level button, 19 x 18, on the button face: a black-outlined folder with a tab at its
# upper left and a yellow / light grey body, holding a black arrow that points up; its shaft
# turns right at the foot.
UP_ONE_LEVEL = [
    "...................",
    "...................",
    "..kkkkk............",
    ".kccccck...........",
    ".kcccccckkkkkkkkkk.",
    ".kccccccccccccccck.",
    ".kcccccckcccccccck.",
    ".kccccckkkccccccck.",
    ".kcccckkkkkcccccck.",
    ".kcccccckcccccccck.",
    ".kcccccckcccccccck.",
    ".kcccccckcccccccck.",
    ".kcccccckcccccccck.",
    ".kcccccckkkkkcccck.",
    ".kccccccccccccccck.",
    ".kkkkkkkkkkkkkkkkk.",
    "...................",
    "...................",
]
UP_ONE_LEVEL_COLOURS = {".": LIGHT_GREY, "k": BLACK}

# Toolbox bitmap, 16 x 15: a white line drawing of a window on blue. The outer frame runs
# along the edges (so the bottom row is white); inside, a title bar across the left part, two
# tall panes side by side under it and two small boxes one above the other on the right.
TOOLBOX = [
    "wwwwwwwwwwwwwwww",
    "w..............w",
    "w.wwwwwwwww....w",
    "w..............w",
    "w.wwww.wwww....w",
    "w.w..w.w..w....w",
    "w.w..w.w..w....w",
    "w.w..w.w..w....w",
    "w.w..w.w..w.ww.w",
    "w.w..w.w..w.ww.w",
    "w.w..w.w..w....w",
    "w.w..w.w..w.ww.w",
    "w.wwww.wwww.ww.w",
    "w..............w",
    "wwwwwwwwwwwwwwww",
]
TOOLBOX_COLOURS = {".": BLUE, "w": WHITE}

# The same window glyph for the design-time face, drawn black on the tile: the top edge
# thickened into a title bar, a thin line under its left part, two tall outlined panes and two
# small filled boxes on the right.
FACE_GLYPH = [
    "kkkkkkkkkkkkkkkkkkk",
    "kkkkkkkkkkkkkkkkkkk",
    "kkkkkkkkkkkkkkkkkkk",
    "k.................k",
    "k.kkkkkkkkkkk.....k",
    "k.................k",
    "k.kkkkk.kkkkk.....k",
    "k.k...k.k...k.....k",
    "k.k...k.k...k.kkk.k",
    "k.k...k.k...k.kkk.k",
    "k.k...k.k...k.kkk.k",
    "k.k...k.k...k.....k",
    "k.k...k.k...k.kkk.k",
    "k.k...k.k...k.kkk.k",
    "k.kkkkk.kkkkk.kkk.k",
    "k.................k",
    "kkkkkkkkkkkkkkkkkkk",
]
FACE_SIZE = 32
FACE_GLYPH_ORIGIN = (6, 7)


def design_face():
    """Light cyan margin, black outline, raised blue-violet tile, window glyph on top."""
    last = FACE_SIZE - 1
    rows = []
    for y in range(FACE_SIZE):
        row = []
        for x in range(FACE_SIZE):
            from_edge = min(x, y, last - x, last - y)
            # Distances inside the tile, which starts just inside the black outline.
            left, top, right, bottom = x - 3, y - 3, last - 3 - x, last - 3 - y
            if from_edge < 2:
                colour = LIGHT_CYAN
            elif from_edge == 2:
                colour = BLACK
            elif right == 0 or bottom == 0:
                colour = NAVY  # outer shadow line covers the lower left and upper right corners
            elif left == 0 or top == 0:
                colour = LIGHT_CYAN
            elif right == 1 or bottom == 1:
                colour = NAVY
            else:
                colour = BLUE_VIOLET
            row.append(colour)
        rows.append(row)
    origin_x, origin_y = FACE_GLYPH_ORIGIN
    for gy, line in enumerate(FACE_GLYPH):
        for gx, char in enumerate(line):
            if char == "k":
                rows[origin_y + gy][origin_x + gx] = BLACK
    return rows


def pictures():
    list_pressed = pressed(LIST_UP, ".")
    report_pressed = pressed(REPORT_UP, ".")
    folder_body = (YELLOW, LIGHT_GREY)
    return {
        "dialog/images/folder.bmp": (paint(FOLDER, FOLDER_COLOURS, folder_body), 4),
        "dialog/images/document.bmp": (paint(DOCUMENT, DOCUMENT_COLOURS), 4),
        "dialog/images/list_up.bmp": (paint(LIST_UP, GLYPH_COLOURS), 24),
        "dialog/images/list_pressed.bmp": (paint(list_pressed, GLYPH_COLOURS, PRESSED_FIELD), 24),
        "dialog/images/report_up.bmp": (paint(REPORT_UP, GLYPH_COLOURS), 24),
        "dialog/images/report_pressed.bmp": (
            paint(report_pressed, GLYPH_COLOURS, PRESSED_FIELD),
            24,
        ),
        "dialog/images/up_one_level.bmp": (
            paint(UP_ONE_LEVEL, UP_ONE_LEVEL_COLOURS, folder_body),
            24,
        ),
        "registration/images/toolbox.bmp": (paint(TOOLBOX, TOOLBOX_COLOURS), 24),
        "registration/images/design_face.bmp": (design_face(), 24),
    }


def main(argv):
    check = argv[1:] == ["--check"]
    if argv[1:] and not check:
        print(__doc__, file=sys.stderr)
        return 2
    stale = []
    for name, (rows, bits) in pictures().items():
        path = ROOT / name
        data = bmp_bytes(rows, bits)
        if check:
            if not path.is_file() or path.read_bytes() != data:
                stale.append(name)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
    for name in stale:
        print(f"{name} differs from what scripts/draw-images.py draws", file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
