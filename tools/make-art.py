#!/usr/bin/env python3
"""Draws the control art of qvdict as RGB PNG files.

    tools/make-art.py                       write resources/art/{ag,picmain}/<id>.png
    tools/make-art.py --preview FILE        also write a 3x preview sheet with mock-ups
    tools/make-art.py --out DIR             write the art under DIR instead of resources/art

The committed PNGs are the sources the build packs into ag.dll and picmain.dll;
run this script again after changing a colour or a shape here.  Standard library only.

Layouts (cells side by side, left to right; every bitmap is opaque RGB):

    ag 4      push button faces, 4 faces of 30 x 22: normal, released, pressed, disabled;
              each face is a 10-pixel left end, a 10-pixel middle slice that is stretched
              to the button's width, and a 10-pixel right end
    ag 800    "next" picture button, 4 cells of 18 x 15: normal, hot, pressed, disabled
    ag 801    "previous" picture button, same layout
    ag 810    pop-up caption strip, 7 x 20: columns 2-4 left end, column 5 stretched,
              columns 3-6 right end (columns 0-1 unused)
    ag 820    pop-up close box, 3 cells of 19 x 14: normal, over, pressed
    ag 850    pop-up caption icon, 2 cells of 12 x 12: normal, lit
    ag 7000   titled frame pieces, 13 x 59: corners of 13 x 13 at y 0 (top left),
              14 (top right), 28 (bottom left), 42 (bottom right); the 1 x 3 horizontal
              edge at (0, 56) and the 3 x 2 vertical edge at (3, 56)
    ag 7200   drop-down arrow, 3 cells of 16 x 15: normal, released, pressed
    picmain 13465   question picture, 32 x 32
    picmain 13466   exclamation picture, 32 x 32
"""

import argparse
import math
import os
import struct
import sys
import zlib

# ---------------------------------------------------------------------------
# Palette.  The program's own colours first (text and grounds the art sits on),
# then the few tones the art adds: a steel-blue ramp, a grey ramp, one amber.

NAVY = (0, 0, 128)          # ordinary text of every control
BLUE = (0, 0, 192)          # pressed-button text, pop-up outline, lit caption text
BRIGHT = (0, 0, 255)        # pressed caption text
WHITE = (255, 255, 255)
RULE = (220, 220, 220)      # lines of the ruled ground (every second row)
SILVER = (192, 192, 192)    # search box border
CAPTION_GREY = (128, 128, 128)
DISABLED_TEXT = (225, 225, 225)

INK = (16, 24, 96)          # darkest outline
STEEL_DARK = (56, 72, 140)  # button outline
STEEL = (104, 122, 184)     # soft outline, hot accents
STEEL_LIGHT = (168, 182, 222)
PALE = (214, 222, 242)
ICE = (236, 241, 252)
GLOW = (120, 150, 236)      # outline of the "released" (just touched) face

GREY_DARK = (132, 136, 146)
GREY = (170, 174, 182)
GREY_LIGHT = (204, 206, 212)
GREY_PALE = (232, 233, 236)

AMBER_LIGHT = (255, 206, 84)
AMBER = (236, 154, 24)
AMBER_DARK = (150, 84, 8)


def mix(a, b, t):
    """Colour between a (t = 0) and b (t = 1)."""
    t = max(0.0, min(1.0, t))
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def ramp(stops, t):
    """Colour at t in 0..1 along a list of evenly spaced colour stops."""
    t = max(0.0, min(1.0, t))
    n = len(stops) - 1
    i = min(int(t * n), n - 1)
    return mix(stops[i], stops[i + 1], t * n - i)


def lined(row, phase=0):
    """The ruled ground: white, with a grey line on every row of the given parity."""
    return RULE if (row - phase) % 2 == 0 else WHITE


# ---------------------------------------------------------------------------
# Images and PNG files.

class Image:
    def __init__(self, w, h, colour=WHITE):
        self.w, self.h = w, h
        self.px = [[colour] * w for _ in range(h)]

    def get(self, x, y):
        return self.px[y][x]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def fill(self, x, y, w, h, c):
        for yy in range(max(0, y), min(self.h, y + h)):
            for xx in range(max(0, x), min(self.w, x + w)):
                self.px[yy][xx] = c

    def blit(self, src, sx, sy, w, h, dx, dy):
        """Copies a w x h piece of src at (sx, sy) to (dx, dy), like BitBlt."""
        for j in range(h):
            for i in range(w):
                if 0 <= sx + i < src.w and 0 <= sy + j < src.h:
                    self.set(dx + i, dy + j, src.px[sy + j][sx + i])

    def stretch(self, src, sx, sy, sw, sh, dx, dy, dw, dh):
        """Nearest-pixel stretch of a piece of src, like StretchBlt."""
        for j in range(dh):
            for i in range(dw):
                self.set(dx + i, dy + j, src.px[sy + j * sh // dh][sx + i * sw // dw])

    def paste(self, src, dx, dy):
        self.blit(src, 0, 0, src.w, src.h, dx, dy)

    def crop(self, x, y, w, h):
        out = Image(w, h)
        out.blit(self, x, y, w, h, 0, 0)
        return out

    def flipped(self, horizontal, vertical):
        out = Image(self.w, self.h)
        for y in range(self.h):
            for x in range(self.w):
                out.px[y][x] = self.px[self.h - 1 - y if vertical else y][self.w - 1 - x if horizontal else x]
        return out

    def scaled(self, k):
        out = Image(self.w * k, self.h * k)
        for y in range(out.h):
            row = self.px[y // k]
            out.px[y] = [row[x // k] for x in range(out.w)]
        return out


def write_png(path, img):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = bytearray()
    for row in img.px:
        raw.append(0)  # filter: none
        for r, g, b in row:
            raw += bytes((r, g, b))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", img.w, img.h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


# ---------------------------------------------------------------------------
# Shape helpers.  Shapes are signed distance functions in pixel units (negative
# inside); `render` samples them 4 x 4 per pixel, so straight edges that lie on
# pixel boundaries stay hard and only curves get a one-pixel soft edge.

SS = 4


def render(img, x0, y0, w, h, shade):
    """Sets every pixel of the area to the average of shade(px, py, x, y) over 4 x 4
    sample points; (px, py) is the sample in area coordinates, (x, y) the pixel."""
    for y in range(h):
        for x in range(w):
            acc = [0, 0, 0]
            for j in range(SS):
                for i in range(SS):
                    c = shade(x + (i + 0.5) / SS, y + (j + 0.5) / SS, x, y)
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
            n = SS * SS
            img.set(x0 + x, y0 + y, (int(round(acc[0] / n)), int(round(acc[1] / n)), int(round(acc[2] / n))))


def sd_round_rect(px, py, x, y, w, h, r):
    """Distance to a rectangle (x, y, w, h) with corner radius r; negative inside."""
    cx, cy = x + w / 2.0, y + h / 2.0
    qx = abs(px - cx) - (w / 2.0 - r)
    qy = abs(py - cy) - (h / 2.0 - r)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def sd_circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def sd_segment(px, py, ax, ay, bx, by, r):
    """Distance to a capsule: the segment a-b thickened by radius r."""
    vx, vy = bx - ax, by - ay
    wx, wy = px - ax, py - ay
    t = max(0.0, min(1.0, (wx * vx + wy * vy) / (vx * vx + vy * vy))) if (vx or vy) else 0.0
    return math.hypot(wx - vx * t, wy - vy * t) - r


def sd_arc(px, py, cx, cy, radius, a0, a1, r):
    """Distance to a circular arc (angles in degrees, y down, a0 < a1) of stroke radius r."""
    ang = math.degrees(math.atan2(py - cy, px - cx))
    while ang < a0:
        ang += 360.0
    if ang <= a1:
        return abs(math.hypot(px - cx, py - cy) - radius) - r
    ends = []
    for a in (a0, a1):
        ex = cx + radius * math.cos(math.radians(a))
        ey = cy + radius * math.sin(math.radians(a))
        ends.append(math.hypot(px - ex, py - ey) - r)
    return min(ends)


def triangle(img, x0, y0, direction, size, colour):
    """A crisp solid triangle with `size` pixel steps: widths 1, 2, .. size, .. 2, 1.
    direction 'right'/'left': (x0, y0) is the top of the base column;
    direction 'down': (x0, y0) is the left end of the base row."""
    n = 2 * size - 1
    for k in range(n):
        length = size - abs(k - (size - 1))
        for i in range(length):
            if direction == "right":
                img.set(x0 + i, y0 + k, colour)
            elif direction == "left":
                img.set(x0 - i, y0 + k, colour)
            elif direction == "down":
                img.set(x0 + k, y0 + i, colour)


# ---------------------------------------------------------------------------
# Bevelled faces, shared by the push button, the picture buttons, the close box
# and the drop-down arrow.  A look is a dict of colours:
#   outline          the 1-pixel border
#   top, bottom      the fill gradient from the first to the last inside row
#   inner_top        the first inside row (a highlight, or a shadow for inset looks)
#   inner_bottom     the last inside row
#   ring             optional colour of the whole first inside ring (a glow)

LOOKS = {
    "normal": dict(outline=STEEL_DARK, top=(252, 253, 255), bottom=(204, 214, 238),
                   inner_top=WHITE, inner_bottom=(188, 200, 230)),
    "released": dict(outline=GLOW, top=WHITE, bottom=(226, 234, 252),
                     inner_top=WHITE, inner_bottom=(212, 224, 250), ring=(236, 242, 255)),
    "pressed": dict(outline=NAVY, top=(156, 172, 216), bottom=(204, 214, 240),
                    inner_top=(120, 138, 196), inner_bottom=(214, 222, 244)),
    "disabled": dict(outline=(124, 128, 138), top=(162, 166, 175), bottom=(158, 162, 171),
                     inner_top=(178, 182, 190), inner_bottom=(152, 156, 165)),
}

# The picture buttons and the drop-down arrow are small and sit on white, so they
# use a lighter set of looks with a softer outline.
SMALL_LOOKS = {
    "normal": dict(outline=STEEL, top=WHITE, bottom=PALE, inner_top=WHITE, inner_bottom=(204, 213, 238)),
    "hot": dict(outline=BLUE, top=WHITE, bottom=(222, 232, 255), inner_top=WHITE,
                inner_bottom=(206, 220, 255), ring=(240, 245, 255)),
    "pressed": dict(outline=NAVY, top=(40, 56, 150), bottom=(64, 86, 184),
                    inner_top=(16, 24, 100), inner_bottom=(80, 104, 196)),
    "disabled": dict(outline=GREY_LIGHT, top=GREY_PALE, bottom=GREY_PALE,
                     inner_top=(242, 243, 245), inner_bottom=GREY_PALE),
}


def bevel(img, x0, y0, w, h, look, radius, ground):
    """Draws a rounded bevelled face filling (x0, y0, w, h); ground(x, y) gives the
    colour of the pixel behind the face (only seen outside the rounded corners)."""

    def shade(px, py, x, y):
        d = sd_round_rect(px, py, 0, 0, w, h, radius)
        if d > 0:
            return ground(x0 + x, y0 + y)
        if d > -1:
            return look["outline"]
        if y == 1:
            return look["inner_top"]
        if y == h - 2:
            return look["inner_bottom"]
        if "ring" in look and d > -2:
            return look["ring"]
        return mix(look["top"], look["bottom"], (y - 2) / max(1, h - 5))

    render(img, x0, y0, w, h, shade)


# ---------------------------------------------------------------------------
# ag 4: push button faces.  The buttons stand on the ruled ground with their
# first row on a white row (the grey lines fall on their odd rows), so the
# pixels outside the rounded corners repeat that pattern.

def button_ground(x, y):
    return lined(y, phase=1)


def make_push_button():
    img = Image(120, 22)
    for i, name in enumerate(("normal", "released", "pressed", "disabled")):
        bevel(img, 30 * i, 0, 30, 22, LOOKS[name], 3.0, button_ground)
    return img


# ---------------------------------------------------------------------------
# ag 800 / 801: Next and Previous picture buttons on the white definition pane.
# Each cell is a pill of 17 x 14 with a one-pixel white gap to its right and a
# faint shadow row beneath; the pressed pill sits one row lower, on its shadow.

def make_pic_button(direction):
    img = Image(72, 15, WHITE)
    white = lambda x, y: WHITE
    for i, name in enumerate(("normal", "hot", "pressed", "disabled")):
        x0 = 18 * i
        look = SMALL_LOOKS[name]
        dy = 1 if name == "pressed" else 0
        if name in ("normal", "hot"):
            img.fill(x0 + 2, 14, 13, 1, (226, 230, 240))
        bevel(img, x0, dy, 17, 14, look, 4.0, white)
        arrow = {"normal": NAVY, "hot": BLUE, "pressed": WHITE, "disabled": GREY}[name]
        # a 4-step triangle (7 rows), its centre on the pill's centre
        if direction == "right":
            triangle(img, x0 + 7, dy + 4, "right", 4, arrow)
        else:
            triangle(img, x0 + 9, dy + 4, "left", 4, arrow)
    return img


# ---------------------------------------------------------------------------
# ag 810: pop-up caption strip.  The caption text is grey when idle and blue when
# lit, so the strip is light: a white-to-pale-blue gradient closed by a blue rule.
# Rows 0-1 lie under the pop-up's own border.

def caption_row(y):
    if y < 2:
        return WHITE
    if y <= 17:
        return mix((252, 253, 255), (208, 218, 242), (y - 2) / 15.0)
    if y == 18:
        return STEEL_LIGHT
    return BLUE


def make_caption_strip():
    img = Image(7, 20)
    for y in range(20):
        c = caption_row(y)
        for x in range(7):
            img.set(x, y, c)
        if 2 <= y <= 17:
            # the outermost columns are a shade darker: a soft rounded end
            img.set(2, y, mix(c, STEEL_LIGHT, 0.35))
            img.set(6, y, mix(c, STEEL_LIGHT, 0.35))
    return img


# ---------------------------------------------------------------------------
# ag 820: close box, drawn 4 pixels below the caption's top, over the strip.

def make_close_box():
    img = Image(57, 14)
    looks = {
        "normal": dict(outline=STEEL, top=WHITE, bottom=PALE, inner_top=WHITE, inner_bottom=(200, 210, 236)),
        "over": dict(outline=BLUE, top=WHITE, bottom=(220, 230, 255), inner_top=WHITE,
                     inner_bottom=(204, 218, 255), ring=(240, 245, 255)),
        "pressed": SMALL_LOOKS["pressed"],
    }
    for i, name in enumerate(("normal", "over", "pressed")):
        x0 = 19 * i
        ground = lambda x, y: caption_row(y + 4)
        for y in range(14):
            img.fill(x0, y, 19, 1, caption_row(y + 4))
        bevel(img, x0, 0, 18, 14, looks[name], 3.0, ground)
        ink = {"normal": NAVY, "over": BLUE, "pressed": WHITE}[name]
        shift = 1 if name == "pressed" else 0
        # an 8 x 8 cross: full-colour diagonals with half-tone neighbours
        for j in range(8):
            for k in range(8):
                a, b = abs(j - k), abs(j + k - 7)
                px, py = x0 + 5 + k + shift, 3 + j + shift
                if a == 0 or b == 0:
                    img.set(px, py, ink)
                elif a == 1 or b == 1:
                    img.set(px, py, mix(img.get(px, py), ink, 0.45))
    return img


# ---------------------------------------------------------------------------
# ag 850: caption icon, an open book, drawn at (5, 5) over the strip.

BOOK = [
    "............",
    ".oo......oo.",
    "oWWoo..ooWWo",
    "oWWWWooWWWWo",
    "oWllWWsWllWo",
    "oWWWWWsWWWWo",
    "oWllWWsWllWo",
    "oWWWWWsWWWWo",
    "oWllWWsWllWo",
    "oWWWWWsWWWWo",
    "ooooWWsWWooo",
    "....oooooo..",
]


def make_caption_icon():
    img = Image(24, 12)
    colours = [
        dict(o=GREY_DARK, W=WHITE, l=GREY_LIGHT, s=GREY),
        dict(o=BLUE, W=WHITE, l=STEEL_LIGHT, s=STEEL),
    ]
    for cell, pal in enumerate(colours):
        for y, row in enumerate(BOOK):
            for x, ch in enumerate(row):
                c = pal.get(ch, caption_row(y + 5))
                img.set(12 * cell + x, y, c)
    return img


# ---------------------------------------------------------------------------
# ag 7000: titled frame pieces.  The border is a 3-pixel double line (navy,
# pale blue, navy) with rounded corners and a small rivet in each corner; the
# corner pieces are opaque, so their ground repeats the ruled ground (grey
# lines on even rows: every corner lands on an even row of the frame).

FRAME_PROFILE = [NAVY, (170, 186, 230), NAVY]


def frame_corner():
    """Top-left corner, 13 x 13: the double line bent round a radius of 4.5 pixels,
    pixel-sharp, with a 2 x 2 rivet inside the bend."""
    img = Image(13, 13)
    radius = 4.5
    for y in range(13):
        for x in range(13):
            px, py = x + 0.5, y + 0.5
            if px < radius and py < radius:
                depth = radius - math.hypot(px - radius, py - radius)
            else:
                depth = min(px, py)
            img.set(x, y, FRAME_PROFILE[int(depth)] if 0 <= depth < 3 else lined(y))
    # the rivet lies within 6 pixels of both outer edges, inside the frame's band
    img.fill(4, 4, 2, 2, NAVY)
    return img


def make_frame_pieces():
    img = Image(13, 59)
    corner = frame_corner()
    img.paste(corner, 0, 0)
    img.paste(corner.flipped(True, False), 0, 14)
    img.paste(corner.flipped(False, True), 0, 28)
    img.paste(corner.flipped(True, True), 0, 42)
    for i, c in enumerate(FRAME_PROFILE):
        img.set(0, 56 + i, c)          # horizontal edge, 1 x 3
        img.set(3 + i, 56, c)          # vertical edge, 3 x 2
        img.set(3 + i, 57, c)
    return img


# ---------------------------------------------------------------------------
# ag 7200: drop-down arrow of the search box, drawn at (width - 17, 4) inside the
# white box; the panel leaves the cell's last column and row white.

def make_dropdown_arrow():
    img = Image(48, 15, WHITE)
    white = lambda x, y: WHITE
    looks = {
        "normal": SMALL_LOOKS["normal"],
        "released": dict(outline=GLOW, top=WHITE, bottom=(226, 234, 252), inner_top=WHITE,
                         inner_bottom=(212, 224, 250), ring=(240, 245, 255)),
        "pressed": SMALL_LOOKS["pressed"],
    }
    for i, name in enumerate(("normal", "released", "pressed")):
        x0 = 16 * i
        bevel(img, x0, 0, 15, 14, looks[name], 3.0, white)
        ink = {"normal": NAVY, "released": BLUE, "pressed": WHITE}[name]
        shift = 1 if name == "pressed" else 0
        triangle(img, x0 + 4, 5 + shift, "down", 4, ink)
    return img


# ---------------------------------------------------------------------------
# picmain 13465 / 13466: message box pictures, 32 x 32 round badges.  The box
# draws them at (12, 30) on its ruled ground, whose lines fall on the pictures'
# even rows, so the pictures carry the same ground around the badge.

def badge(stops, rim, glyph_sd, glyph_colour, glyph_rim=None):
    img = Image(32, 32)
    cx, cy, r = 15.5, 15.5, 14.5

    def shade(px, py, x, y):
        d = sd_circle(px, py, cx, cy, r)
        if d > 0:
            # a soft shadow below and to the right
            ds = sd_circle(px, py, cx + 1.0, cy + 1.5, r)
            if ds < 0:
                return mix(lined(y), (150, 156, 170), 0.55)
            return lined(y)
        if d > -1.2:
            return rim
        g = glyph_sd(px, py)
        if g < 0:
            return glyph_colour
        if glyph_rim is not None and g < 1.0:
            return glyph_rim
        base = ramp(stops, (py - 1.0) / 30.0)
        # a gloss on the upper half
        gl = sd_circle(px, py, cx, cy - 9.0, 11.0)
        if gl < 0 and py < cy - 1:
            base = mix(base, WHITE, 0.22)
        return base

    render(img, 0, 0, 32, 32, shade)
    return img


def question_mark(px, py):
    hook = sd_arc(px, py, 16.0, 11.5, 4.6, 180.0, 395.0, 1.9)
    end = math.radians(395.0)
    ex, ey = 16.0 + 4.6 * math.cos(end), 11.5 + 4.6 * math.sin(end)
    stem = sd_segment(px, py, ex, ey, 16.0, 18.6, 1.9)
    dot = sd_circle(px, py, 16.0, 24.0, 2.2)
    return min(hook, stem, dot)


def exclamation_mark(px, py):
    # a bar that narrows toward its foot, and a dot
    t = max(0.0, min(1.0, (py - 7.0) / 11.0))
    bar = sd_segment(px, py, 16.0, 8.2, 16.0, 18.0, 2.5 - 0.9 * t)
    dot = sd_circle(px, py, 16.0, 24.0, 2.2)
    return min(bar, dot)


def make_question():
    return badge([(104, 140, 236), (40, 70, 196), (8, 20, 128)], INK, question_mark, WHITE,
                 glyph_rim=None)


def make_exclamation():
    return badge([AMBER_LIGHT, AMBER, (204, 112, 8)], AMBER_DARK, exclamation_mark, NAVY)


# ---------------------------------------------------------------------------

ART = {
    "ag": {
        4: make_push_button,
        800: lambda: make_pic_button("right"),
        801: lambda: make_pic_button("left"),
        810: make_caption_strip,
        820: make_close_box,
        850: make_caption_icon,
        7000: make_frame_pieces,
        7200: make_dropdown_arrow,
    },
    "picmain": {
        13465: make_question,
        13466: make_exclamation,
    },
}


# ---------------------------------------------------------------------------
# Preview sheet: every bitmap at 3x with its identifier, and mock-ups of the
# pieces as the controls put them together, on the ruled ground.

FONT = {
    "A": "01110 10001 10001 11111 10001 10001 10001", "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01110 10001 10000 10000 10000 10001 01110", "D": "11110 10001 10001 10001 10001 10001 11110",
    "E": "11111 10000 10000 11110 10000 10000 11111", "F": "11111 10000 10000 11110 10000 10000 10000",
    "G": "01110 10001 10000 10111 10001 10001 01111", "H": "10001 10001 10001 11111 10001 10001 10001",
    "I": "01110 00100 00100 00100 00100 00100 01110", "J": "00111 00010 00010 00010 00010 10010 01100",
    "K": "10001 10010 10100 11000 10100 10010 10001", "L": "10000 10000 10000 10000 10000 10000 11111",
    "M": "10001 11011 10101 10101 10001 10001 10001", "N": "10001 10001 11001 10101 10011 10001 10001",
    "O": "01110 10001 10001 10001 10001 10001 01110", "P": "11110 10001 10001 11110 10000 10000 10000",
    "Q": "01110 10001 10001 10001 10101 10010 01101", "R": "11110 10001 10001 11110 10100 10010 10001",
    "S": "01111 10000 10000 01110 00001 00001 11110", "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110", "V": "10001 10001 10001 10001 10001 01010 00100",
    "W": "10001 10001 10001 10101 10101 10101 01010", "X": "10001 10001 01010 00100 01010 10001 10001",
    "Y": "10001 10001 01010 00100 00100 00100 00100", "Z": "11111 00001 00010 00100 01000 10000 11111",
    "0": "01110 10001 10011 10101 11001 10001 01110", "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00010 00100 01000 11111", "3": "11111 00010 00100 00010 00001 10001 01110",
    "4": "00010 00110 01010 10010 11111 00010 00010", "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110", "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110", "9": "01110 10001 10001 01111 00001 00010 01100",
    " ": "00000 00000 00000 00000 00000 00000 00000", "-": "00000 00000 00000 11111 00000 00000 00000",
    ":": "00000 01100 01100 00000 01100 01100 00000", ".": "00000 00000 00000 00000 00000 01100 01100",
    "(": "00010 00100 01000 01000 01000 00100 00010", ")": "01000 00100 00010 00010 00010 00100 01000",
    "/": "00000 00001 00010 00100 01000 10000 00000", "=": "00000 00000 11111 00000 11111 00000 00000",
    ",": "00000 00000 00000 00000 01100 00100 01000", "?": "01110 10001 00001 00010 00100 00000 00100",
    "!": "00100 00100 00100 00100 00100 00000 00100", "'": "00100 00100 01000 00000 00000 00000 00000",
}


def text(img, x, y, s, colour, scale=1, bold=False):
    """Draws s in the 5 x 7 preview font; returns the x after it."""
    for ch in s.upper():
        rows = FONT.get(ch, FONT["?"]).split()
        for j, row in enumerate(rows):
            for i, bit in enumerate(row):
                if bit == "1":
                    for b in range(2 if bold else 1):
                        img.fill(x + (i + b) * scale, y + j * scale, scale, scale, colour)
        x += (6 + (1 if bold else 0)) * scale
    return x


def text_width(s, scale=1, bold=False):
    return len(s) * (6 + (1 if bold else 0)) * scale


def ruled(w, h, phase=0):
    img = Image(w, h)
    for y in range(h):
        img.fill(0, y, w, 1, lined(y, phase))
    return img


def mock_button(faces, state, label, enabled=True):
    """A push button as the control renders it: 10-pixel ends, stretched middle."""
    width = text_width(label, bold=True) + 28
    col = {"normal": 0, "released": 30, "pressed": 60, "disabled": 90}[state]
    colour = {"normal": NAVY, "released": NAVY, "pressed": BLUE, "disabled": DISABLED_TEXT}[state]
    img = Image(width, 22)
    img.blit(faces, col, 0, 10, 22, 0, 0)
    img.stretch(faces, col + 10, 0, 10, 22, 10, 0, width - 20, 22)
    img.blit(faces, col + 20, 0, 10, 22, width - 10, 0)
    tx, ty = (15, 8) if state == "pressed" else (14, 7)
    text(img, tx, ty, label, colour, bold=True)
    return img


def mock_fixed_button(faces, state, width):
    col = {"normal": 0, "released": 30, "pressed": 60, "disabled": 90}[state]
    img = Image(width, 22)
    img.blit(faces, col, 0, 10, 22, 0, 0)
    img.stretch(faces, col + 10, 0, 10, 22, 10, 0, width - 20, 22)
    img.blit(faces, col + 20, 0, 10, 22, width - 10, 0)
    return img


def mock_popup(art, width, height, title, caption_state, close_state, picture=None, lines=(), buttons=()):
    """A pop-up window: ruled ground, caption strip, title, icon, close box, border."""
    img = Image(width, height)
    for y in range(20, height):
        img.fill(2, y, width - 4, 1, lined(y - 20))
    strip, close, icon = art["ag"][810], art["ag"][820], art["ag"][850]
    img.blit(strip, 2, 0, 5, 20, 2, 0)
    img.stretch(strip, 5, 0, 1, 20, 5, 0, width - 9, 20)
    img.blit(strip, 3, 0, 4, 20, width - 6, 0)
    colour = {0: CAPTION_GREY, 1: BLUE, 2: BRIGHT}[caption_state]
    text(img, 22, 7, title, colour)
    img.blit(icon, 0 if caption_state == 0 else 12, 0, 12, 12, 5, 5)
    img.blit(close, 19 * close_state, 0, 19, 14, width - 25, 4)
    for x in range(width):
        img.set(x, 0, BLUE)
        img.set(x, height - 1, BLUE)
    for y in range(height):
        img.set(0, y, BLUE)
        img.set(width - 1, y, BLUE)
    for x in range(1, width - 1):
        img.set(x, 1, WHITE)
        img.set(x, height - 2, WHITE)
    for y in range(1, height - 1):
        img.set(1, y, WHITE)
        img.set(width - 2, y, WHITE)
    if picture is not None:
        img.paste(picture, 12, 30)
    for i, line in enumerate(lines):
        text(img, 56, 28 + 11 * i, line, NAVY, bold=True)
    for x, b in buttons:
        img.paste(b, x, (height + 1) // 2 * 2 - 31)
    return img


def mock_titled_frame(pieces, width, height, title):
    """The titled frame on its ruled parent, clipped to its border band as the
    control's window region clips it."""
    t = 6 if title else 0
    img = ruled(width, height + t)
    img.paste(pieces.crop(0, 0, 13, 13), 0, t)
    img.paste(pieces.crop(0, 14, 13, 13), width - 13, t)
    img.paste(pieces.crop(0, 28, 13, 13), 0, height - 13)
    img.paste(pieces.crop(0, 42, 13, 13), width - 13, height - 13)
    y = t + 13
    while y < height - 13:
        img.blit(pieces, 3, 56, 3, 2, 0, y)
        img.blit(pieces, 3, 56, 3, 2, width - 3, y)
        y += 2
    img.stretch(pieces, 0, 56, 1, 3, 13, t, width - 26, 3)
    img.stretch(pieces, 0, 56, 1, 3, 13, height - 3, width - 26, 3)
    if title:
        tw = text_width(title, bold=True) + 8
        for yy in range(12):
            img.fill(12, yy, tw, 1, lined(yy))
        text(img, 16, 3, title, NAVY, bold=True)
    out = img.crop(0, 0, width, height)
    # the hole of the region shows the parent: ruled ground and some text
    for yy in range(t + 10, height - 6):
        out.fill(6, yy, width - 12, 1, lined(yy))
    for i in range(3):
        text(out, 16, t + 16 + 11 * i, "SOME TEXT INSIDE THE FRAME"[: (width - 30) // 6], (0, 0, 168))
    return out


def mock_search_box(arrows, state):
    w, h = 144, 21
    img = Image(w, h, WHITE)
    for x in range(w):
        img.set(x, 0, SILVER)
        img.set(x, h - 1, SILVER)
    for y in range(h):
        img.set(0, y, SILVER)
        img.set(w - 1, y, SILVER)
    text(img, 5, 7, "WATER", BRIGHT, bold=True)
    img.blit(arrows, 16 * state, 0, 16, 15, w - 17, 4)
    return img


def mock_definition_pane(art, state):
    """Bottom right of the definition pane with the Previous and Next buttons."""
    img = Image(80, 30, WHITE)
    # the pane's rounded grey border, its right and bottom part
    for y in range(0, 20):
        img.set(75, y, (194, 194, 194))
    for x in range(0, 66):
        img.set(x, 29, (194, 194, 194))
    for i in range(10):
        a = math.radians(90 * i / 9.0)
        img.set(int(round(65 + 10 * math.sin(a))), int(round(19 + 10 * math.cos(a))), (194, 194, 194))
    img.blit(art["ag"][801], 18 * state, 0, 18, 15, 39, 10)
    img.blit(art["ag"][800], 18 * state, 0, 18, 15, 57, 10)
    return img


def make_preview(art, path):
    S = 3
    W = 800
    sheet = ruled(W, 3000)
    y = 8

    def label(x, yy, s):
        text(sheet, x, yy, s, NAVY, bold=True)

    # every bitmap at 3x
    label(10, y, "EVERY BITMAP AT 3X")
    y += 16
    x = 10
    row_h = 0
    for module in ("ag", "picmain"):
        for ident, img in art[module].items():
            big = img.scaled(S)
            name = "%s %d  %dX%d" % (module, ident, img.w, img.h)
            if x + max(big.w, text_width(name)) > W - 10:
                x, y = 10, y + row_h + 14
                row_h = 0
            text(sheet, x, y, name, (64, 64, 64))
            sheet.paste(big, x, y + 10)
            x += max(big.w, text_width(name)) + 24
            row_h = max(row_h, big.h + 10)
    y += row_h + 16

    # push buttons: 60 wide in every state, then with labels, at 3x
    faces = art["ag"][4]
    label(10, y, "PUSH BUTTON 60 WIDE, 3X: NORMAL, RELEASED, PRESSED, DISABLED")
    y += 14
    strip = ruled(4 * 64, 26, phase=0)
    for i, state in enumerate(("normal", "released", "pressed", "disabled")):
        strip.paste(mock_fixed_button(faces, state, 60), 2 + 64 * i, 3)
    sheet.paste(strip.scaled(S), 10, y)
    y += 26 * S + 10
    label(10, y, "PUSH BUTTONS WITH LABELS, 3X")
    y += 14
    strip = ruled(240, 26, phase=0)
    x = 2
    for state, lab in (("normal", "OK"), ("released", "YES"), ("pressed", "NO"), ("disabled", "SEARCH")):
        b = mock_button(faces, state, lab)
        strip.paste(b, x, 3)
        x += b.w + 4
    sheet.paste(strip.crop(0, 0, x, 26).scaled(S), 10, y)
    y += 26 * S + 10

    # caption strip stretched to 200 in a pop-up, caption states and close states
    label(10, y, "POP-UP CAPTION 200 WIDE, 2X: IDLE, LIT AND CLOSE OVER, PRESSED AND CLOSE PRESSED")
    y += 14
    for cs in range(3):
        pop = mock_popup(art, 200, 30, "JAPANESE DICTIONARY", cs, cs)
        sheet.paste(pop.scaled(2), 10, y)
        y += 30 * 2 + 6
    y += 6

    # message boxes at 1x and 2x
    label(10, y, "MESSAGE BOXES, 1X AND 2X")
    y += 14
    yes = mock_button(faces, "released", " YES ")
    no = mock_button(faces, "released", " NO ")
    ok = mock_button(faces, "released", " OK ")
    box1 = mock_popup(art, 210, 95, "JAPANESE DICTIONARY", 0, 0, art["picmain"][13465],
                      ["THE SCREEN IS NOT", "240 X 320. GO ON?"], [(45, yes), (115, no)])
    box2 = mock_popup(art, 210, 95, "JAPANESE DICTIONARY", 1, 0, art["picmain"][13466],
                      ["NO JAPANESE FONT", "WAS FOUND."], [(80, ok)])
    sheet.paste(box1, 10, y)
    sheet.paste(box2, 10, y + 105)
    sheet.paste(box1.scaled(2), 240, y)
    sheet.paste(box2.scaled(2), 240, y + 2 * 95 + 10)
    y1 = y + 2 * 105 + 10
    # search box in its three arrow states, and the picture buttons on the pane
    label(10, y1, "SEARCH BOX, ARROW 0 1 2")
    y1 += 12
    for s in range(3):
        sheet.paste(mock_search_box(art["ag"][7200], s), 10, y1)
        y1 += 26
    label(10, y1, "PREV/NEXT ON THE PANE, 2X:")
    label(10, y1 + 10, "NORMAL, HOT, PRESSED, DISABLED")
    y1 += 24
    for s in range(4):
        sheet.paste(mock_definition_pane(art, s).scaled(2), 10, y1)
        y1 += 30 * 2 + 4
    y = max(y1, y + 4 * 95 + 30) + 10

    # titled frame assembled, with and without title
    label(10, y, "TITLED FRAME 220 X 231 WITH TITLE, 1X. 120 X 60 WITHOUT TITLE, 2X. CORNERS, 4X")
    y += 14
    fr = mock_titled_frame(art["ag"][7000], 220, 231, "QVDICT DICTIONARY")
    sheet.paste(fr, 10, y)
    small = mock_titled_frame(art["ag"][7000], 120, 60, None)
    sheet.paste(small.scaled(2), 250, y)
    sheet.paste(fr.crop(0, 0, 40, 30).scaled(4), 250, y + 126)
    sheet.paste(fr.crop(180, 201, 40, 30).scaled(4), 420, y + 126)
    y += 256

    write_png(path, sheet.crop(0, 0, W, y))


# ---------------------------------------------------------------------------

def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=os.path.join(root, "resources", "art"),
                    help="folder to write <module>/<id>.png under (default: resources/art)")
    ap.add_argument("--preview", metavar="FILE", help="also write a 3x preview sheet to FILE")
    ap.add_argument("--no-art", action="store_true", help="only write the preview")
    args = ap.parse_args()

    art = {m: {i: f() for i, f in table.items()} for m, table in ART.items()}
    if not args.no_art:
        for module, table in art.items():
            for ident, img in table.items():
                write_png(os.path.join(args.out, module, "%d.png" % ident), img)
    if args.preview:
        make_preview(art, args.preview)
    return 0


if __name__ == "__main__":
    sys.exit(main())
