#!/usr/bin/env python3
"""Checks the committed pictures: format, size, colours and the features the dialog and the
control depend on. Reads the files on its own (not through the generator), so a fault in the
generator's writer shows up here. Exits non-zero and names every failed check.

    tests/images/check_images.py [project root]
"""

import struct
import subprocess
import sys
from pathlib import Path

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
LIGHT_GREY = (192, 192, 192)
DARK_GREY = (128, 128, 128)
NAVY = (0, 0, 128)
YELLOW = (255, 255, 0)
BLUE = (0, 0, 255)
LIGHT_CYAN = (128, 255, 255)
BLUE_VIOLET = (64, 0, 255)
DIALOG_COLOURS = {BLACK, WHITE, LIGHT_GREY, DARK_GREY, NAVY, YELLOW}

failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)
    return condition


def read_bmp(path):
    """Returns (bits per pixel, rows of RGB triples, top row first)."""
    data = path.read_bytes()
    magic, file_size, _, _, offset = struct.unpack_from("<2sIHHI", data, 0)
    header = struct.unpack_from("<IiiHHIIiiII", data, 14)
    size, width, height, planes, bits, compression, _, _, _, colours_used, _ = header
    name = path.name
    expect(magic == b"BM" and file_size == len(data), f"{name}: not a whole BMP file")
    expect(size == 40, f"{name}: header is not BITMAPINFOHEADER")
    expect(height > 0, f"{name}: not stored bottom-up")
    expect(planes == 1 and compression == 0, f"{name}: compressed or odd plane count")
    palette = []
    if bits <= 8:
        count = colours_used or 1 << bits
        for i in range(count):
            b, g, r, _ = struct.unpack_from("<BBBB", data, 54 + 4 * i)
            palette.append((r, g, b))
    stride = (width * bits + 31) // 32 * 4
    rows = []
    for y in range(height):
        line = data[offset + (height - 1 - y) * stride:][:stride]
        if bits == 24:
            row = [(line[3 * x + 2], line[3 * x + 1], line[3 * x]) for x in range(width)]
        elif bits == 4:
            row = [palette[line[x // 2] >> (4 * (1 - x % 2)) & 15] for x in range(width)]
        else:
            raise ValueError(f"{name}: {bits} bits per pixel")
        rows.append(row)
    return bits, rows


def colours_of(rows):
    return {pixel for row in rows for pixel in row}


def check_format(name, rows, bits, width, height, want_bits):
    expect(bits == want_bits, f"{name}: {bits} bits per pixel, want {want_bits}")
    expect((len(rows[0]), len(rows)) == (width, height),
           f"{name}: {len(rows[0])} x {len(rows)}, want {width} x {height}")


def check_dialog(root):
    images = root / "dialog/images"
    pictures = {}
    sizes = {
        "folder.bmp": (16, 16, 4), "document.bmp": (16, 16, 4),
        "list_up.bmp": (19, 18, 24), "list_pressed.bmp": (19, 18, 24),
        "report_up.bmp": (19, 18, 24), "report_pressed.bmp": (19, 18, 24),
        "up_one_level.bmp": (19, 18, 24),
    }
    for name, (width, height, want_bits) in sizes.items():
        bits, rows = read_bmp(images / name)
        check_format(name, rows, bits, width, height, want_bits)
        expect(colours_of(rows) <= DIALOG_COLOURS,
               f"{name}: colours outside the dialog's set: {colours_of(rows) - DIALOG_COLOURS}")
        pictures[name] = rows

    for name in ("folder.bmp", "document.bmp"):
        rows = pictures[name]
        border = rows[0] + rows[-1] + [row[0] for row in rows] + [row[-1] for row in rows]
        expect(set(border) == {WHITE}, f"{name}: the field is not white on every side")
        # Light grey is the image list's mask colour: it must not leak into the field.
        expect(LIGHT_GREY not in border, f"{name}: transparent pixels on the border")
    expect(YELLOW in colours_of(pictures["folder.bmp"]), "folder.bmp: no yellow body")

    for up, down in (("list_up.bmp", "list_pressed.bmp"), ("report_up.bmp", "report_pressed.bmp")):
        up_rows, down_rows = pictures[up], pictures[down]
        for y, row in enumerate(down_rows):
            for x, pixel in enumerate(row):
                source = up_rows[y - 1][x - 1] if x and y else LIGHT_GREY
                if source == LIGHT_GREY:
                    want = WHITE if (x + y) % 2 == 0 else LIGHT_GREY
                else:
                    want = source
                if not expect(pixel == want, f"{down}: pixel {x},{y} is not {up} moved by 1,1"):
                    break
        # The small window: black frame from the second column and third row, 16 x 14.
        frame = [up_rows[2][x] for x in range(1, 17)] + [up_rows[15][x] for x in range(1, 17)]
        frame += [up_rows[y][1] for y in range(2, 16)] + [up_rows[y][16] for y in range(2, 16)]
        expect(set(frame) == {BLACK}, f"{up}: no black 16 x 14 frame at column 2, row 3")
        expect(set(up_rows[3][2:16]) == {NAVY}, f"{up}: no navy title bar")
        outside = [p for y, row in enumerate(up_rows) for x, p in enumerate(row)
                   if not (1 <= x <= 16 and 2 <= y <= 15)]
        expect(set(outside) == {LIGHT_GREY}, f"{up}: field is not light grey")

    rows = pictures["up_one_level.bmp"]
    border = rows[0] + rows[-1] + [row[0] for row in rows] + [row[-1] for row in rows]
    expect(set(border) == {LIGHT_GREY}, "up_one_level.bmp: field is not light grey")
    expect(colours_of(rows) == {BLACK, LIGHT_GREY, YELLOW}, "up_one_level.bmp: wrong colours")


def check_registration(root):
    images = root / "registration/images"
    bits, rows = read_bmp(images / "toolbox.bmp")
    check_format("toolbox.bmp", rows, bits, 16, 15, 24)
    expect(colours_of(rows) == {BLUE, WHITE}, "toolbox.bmp: not exactly blue and white")
    expect(set(rows[-1]) == {WHITE}, "toolbox.bmp: bottom row is not white")

    bits, rows = read_bmp(images / "design_face.bmp")
    check_format("design_face.bmp", rows, bits, 32, 32, 24)
    size = 32
    for y in range(size):
        for x in range(size):
            ring = min(x, y, size - 1 - x, size - 1 - y)
            if ring < 2:
                expect(rows[y][x] == LIGHT_CYAN, f"design_face.bmp: margin at {x},{y}")
            elif ring == 2:
                expect(rows[y][x] == BLACK, f"design_face.bmp: outline at {x},{y}")
    expect(set(rows[3][3:28]) == {LIGHT_CYAN}, "design_face.bmp: no highlight along the top")
    expect({row[3] for row in rows[3:28]} == {LIGHT_CYAN}, "design_face.bmp: no highlight at left")
    expect(set(rows[27][4:29] + rows[28][3:29]) == {NAVY}, "design_face.bmp: no bottom shadow")
    right_shadow = {pixel for row in rows[4:29] for pixel in row[27:29]}
    expect(right_shadow == {NAVY}, "design_face.bmp: no shadow at right")
    face = colours_of([row[4:27] for row in rows[4:27]])
    expect(face == {BLUE_VIOLET, BLACK}, "design_face.bmp: face is not blue-violet, glyph black")


def check_generator(root):
    result = subprocess.run([sys.executable, str(root / "scripts/draw-images.py"), "--check"],
                            capture_output=True, text=True)
    expect(result.returncode == 0, "the committed pictures differ from the generator's:\n"
           + result.stderr)


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
    check_dialog(root)
    check_registration(root)
    check_generator(root)
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(failures)} failed checks" if failures else "all pictures pass")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
