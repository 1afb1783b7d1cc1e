"""Drawings that scale: boxes and lines on the design's 96 DPI pixel grid, rendered at any scale
into rows of colours, and the pressed look of a button glyph. Used by draw-images.py."""

import math

# Scalable drawings. A coordinate is a design pixel c (the 96 DPI grid) or (c, d): the scaled
# place of c, then d whole pixels on. At scale s, c lands on floor(c * s + 0.5). Shapes are filled
# boxes [x0, x1) x [y0, y1); a line is a box one pixel thick at every scale, so outlines stay crisp
# and only the places and lengths grow; a dither stays one pixel to a cell.


def place(c, s):
    if isinstance(c, tuple):
        return place(c[0], s) + c[1]
    return math.floor(c * s + 0.5)


def box(x0, y0, x1, y1, colour):
    return ("box", x0, y0, x1, y1, colour)


def hline(x0, x1, y, colour):
    return box(x0, y, x1, (y, 1), colour)


def vline(x, y0, y1, colour):
    return box(x, y0, (x, 1), y1, colour)


def square(x, y, size, colour):
    """A square of `size` design pixels from (x, y); its side grows with the scale as a whole, so
    small marks stay square."""
    return ("square", x, y, size, colour)


def icon_entry(x, y, colours):
    """A 2 x 2 icon (its top-left pixel in the first colour, the rest in the second) with a label
    mark of the third colour, one pixel high along its bottom row, after a gap of one pixel. The
    icon grows as a square; the gap stays one pixel, so the mark never touches it, and the mark
    grows only by whole pixels."""
    return ("entry", x, y, colours)


def arrow_head(x, top, base, half_width, colour):
    """An upward arrow head over the one-pixel column at x: its tip on row top, widening to
    2 * half_width + 1 design pixels on the row before base."""
    return ("head", x, top, base, half_width, colour)


def render(drawing, s):
    width, height, field, shapes = drawing
    w, h = place(width, s), place(height, s)
    rows = [[field] * w for _ in range(h)]

    def put(x, y, colour):
        if 0 <= x < w and 0 <= y < h:
            rows[y][x] = colour(x, y) if callable(colour) else colour

    for shape in shapes:
        if shape[0] == "box":
            _, x0, y0, x1, y1, colour = shape
            for y in range(place(y0, s), place(y1, s)):
                for x in range(place(x0, s), place(x1, s)):
                    put(x, y, colour)
        elif shape[0] == "entry":
            _, x, y, (corner, body, mark) = shape
            left, top, side, dot = place(x, s), place(y, s), place(2, s), place(1, s)
            for row in range(top, top + side):
                for column in range(left, left + side):
                    put(column, row, corner if row < top + dot and column < left + dot else body)
            length = max(2, math.floor(2 * s))  # short of a whole icon's width: it must not reach the next
            for column in range(left + side + 1, left + side + 1 + length):
                put(column, top + side - 1, mark)
        elif shape[0] == "square":
            _, x, y, size, colour = shape
            left, top, side = place(x, s), place(y, s), place(size, s)
            for row in range(top, top + side):
                for column in range(left, left + side):
                    put(column, row, colour)
        else:
            _, x, top, base, half_width, colour = shape
            centre = place(x, s)
            first, last = place(top, s), place(base, s) - 1
            widest = math.floor(half_width * s)
            for y in range(first, last + 1):
                reach = round((y - first) * widest / max(1, last - first))
                for column in range(centre - reach, centre + reach + 1):
                    put(column, y, colour)
    return rows


def pressed(rows, field, dither):
    """The drawing of an up button glyph moved one pixel right and down onto a dither.

    The pressed look of a two-state button: the field becomes the dither of a latched button
    and the glyph sinks by one pixel.
    """
    height, width = len(rows), len(rows[0])
    if any(row[-1] != field for row in rows) or set(rows[-1]) != {field}:
        raise ValueError("the last row and column must be field so the drawing can move")
    moved = [[dither(x, y) for x in range(width)] for y in range(height)]
    for y in range(height - 1):
        for x in range(width - 1):
            if rows[y][x] != field:
                moved[y + 1][x + 1] = rows[y][x]
    return moved
