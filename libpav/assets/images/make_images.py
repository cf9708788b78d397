#!/usr/bin/env python3
"""Draws the application's image files: avatars, message states, tab and action icons, group icons,
file-type icons, chat and call marks. Flat pictures from a few shapes (circles, boxes, strokes,
polygons), anti-aliased through signed distances; only the standard library.

usage: make_images.py [--check | --photo FILE | --app-icons FOLDER]
Writes every picture below this folder, and the platform's system icons the application names as
"file:///usr/share/icons/..." below platform/sysroot/usr/share/icons of the checkout. The output is the
same at every run; --check writes nothing and fails when a file differs from what it would write.
--photo FILE writes only a landscape photo (a lake under hills, 480 x 360 PNG) for the tour to share.
--app-icons FOLDER writes only the icons of the applications the tour installs, 96 x 96 PNG:
lakewords.png (a word game: a book on a lake-blue tile) and games.png (the platform's games: a
gamepad on an orange tile).
"""

import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SYSTEM_ICONS = os.path.join(HERE, "..", "..", "..", "platform", "sysroot", "usr", "share", "icons")

INK = (74, 74, 74)
GREY = (158, 158, 158)
LIGHT = (224, 224, 224)
WHITE = (255, 255, 255)
BLUE = (31, 111, 209)
GREEN = (46, 160, 67)
RED = (211, 47, 47)
ORANGE = (245, 124, 0)
YELLOW = (251, 192, 45)
PURPLE = (123, 77, 181)
TEAL = (0, 137, 123)
BROWN = (141, 98, 72)
PINK = (216, 67, 131)
SKY = (66, 165, 245)
SLATE = (96, 125, 139)
# Cuts through what is below: a glyph's holes on a transparent icon.
HOLE = None
PAGE = (250, 250, 250)


# ---- drawing -------------------------------------------------------------------------------------

class Canvas:
    """RGBA pixels, straight alpha, 0..1 floats; shapes are given in units of the side (0..1)."""

    def __init__(self, width, height=None):
        self.w = width
        self.h = height or width
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(self.w * self.h)]
        self.ox, self.oy, self.k = 0.0, 0.0, float(min(self.w, self.h))

    def view(self, x0, y0, x1, y1):
        """The same pixels with the unit square mapped onto the part (x0, y0)-(x1, y1) of this view."""
        part = Canvas.__new__(Canvas)
        part.w, part.h, part.px = self.w, self.h, self.px
        side = min(x1 - x0, y1 - y0)
        part.ox = self.ox + self.k * (x0 + (x1 - x0 - side) / 2)
        part.oy = self.oy + self.k * (y0 + (y1 - y0 - side) / 2)
        part.k = self.k * side
        return part

    def shape(self, distance, box, color, alpha=1.0):
        """Paints where distance(x, y) (in pixels, negative inside) says, within box (x0, y0, x1, y1)."""
        erase = color is None
        r, g, b = (0.0, 0.0, 0.0) if erase else (c / 255.0 for c in color)
        x0, y0, x1, y1 = box
        for y in range(max(0, int(y0) - 1), min(self.h, int(math.ceil(y1)) + 2)):
            row = y * self.w
            for x in range(max(0, int(x0) - 1), min(self.w, int(math.ceil(x1)) + 2)):
                cover = 0.5 - distance(x + 0.5, y + 0.5)
                if cover <= 0:
                    continue
                a = min(cover, 1.0) * alpha
                p = self.px[row + x]
                if erase:
                    p[3] *= 1 - a
                    continue
                out = a + p[3] * (1 - a)
                if out <= 0:
                    continue
                for i, c in enumerate((r, g, b)):
                    p[i] = (c * a + p[i] * p[3] * (1 - a)) / out
                p[3] = out

    def s(self, v):
        return v * self.k

    def sx(self, v):
        return self.ox + v * self.k

    def sy(self, v):
        return self.oy + v * self.k

    def circle(self, cx, cy, radius, color, alpha=1.0):
        cx, cy, rr = self.sx(cx), self.sy(cy), self.s(radius)
        self.shape(lambda x, y: math.hypot(x - cx, y - cy) - rr, (cx - rr, cy - rr, cx + rr, cy + rr), color, alpha)

    def ring(self, cx, cy, radius, width, color, start=None, end=None):
        """A circle's outline; with start and end (degrees, clockwise from 3 o'clock) an arc."""
        cx, cy, rr, half = self.sx(cx), self.sy(cy), self.s(radius), self.s(width) / 2

        def distance(x, y):
            d = abs(math.hypot(x - cx, y - cy) - rr) - half
            if start is None:
                return d
            angle = math.degrees(math.atan2(y - cy, x - cx)) % 360
            if (angle - start) % 360 <= (end - start) % 360:
                return d
            ends = [(cx + rr * math.cos(math.radians(a)), cy + rr * math.sin(math.radians(a))) for a in (start, end)]
            return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - half

        self.shape(distance, (cx - rr - half, cy - rr - half, cx + rr + half, cy + rr + half), color)

    def box(self, x0, y0, x1, y1, color, radius=0.0, alpha=1.0):
        x0, y0, x1, y1, rr = self.sx(x0), self.sy(y0), self.sx(x1), self.sy(y1), self.s(radius)
        cx, cy, hw, hh = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - rr, (y1 - y0) / 2 - rr

        def distance(x, y):
            qx, qy = abs(x - cx) - hw, abs(y - cy) - hh
            return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - rr

        self.shape(distance, (x0, y0, x1, y1), color, alpha)

    def frame(self, x0, y0, x1, y1, width, color, radius=0.0):
        """A box's outline, centred on its edges."""
        x0, y0, x1, y1, rr, half = self.sx(x0), self.sy(y0), self.sx(x1), self.sy(y1), self.s(radius), self.s(width) / 2
        cx, cy, hw, hh = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - rr, (y1 - y0) / 2 - rr

        def distance(x, y):
            qx, qy = abs(x - cx) - hw, abs(y - cy) - hh
            return abs(math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - rr) - half

        self.shape(distance, (x0 - half, y0 - half, x1 + half, y1 + half), color)

    def line(self, points, width, color):
        """A stroke through the points, round caps and joins."""
        pts = [(self.sx(x), self.sy(y)) for x, y in points]
        half = self.s(width) / 2
        segments = list(zip(pts, pts[1:]))

        def distance(x, y):
            best = float("inf")
            for (ax, ay), (bx, by) in segments:
                dx, dy = bx - ax, by - ay
                t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy or 1)))
                best = min(best, math.hypot(x - ax - t * dx, y - ay - t * dy))
            return best - half

        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        self.shape(distance, (min(xs) - half, min(ys) - half, max(xs) + half, max(ys) + half), color)

    def polygon(self, points, color, alpha=1.0):
        pts = [(self.sx(x), self.sy(y)) for x, y in points]
        edges = list(zip(pts, pts[1:] + pts[:1]))

        def distance(x, y):
            best, inside = float("inf"), False
            for (ax, ay), (bx, by) in edges:
                dx, dy = bx - ax, by - ay
                t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy or 1)))
                best = min(best, math.hypot(x - ax - t * dx, y - ay - t * dy))
                if (ay > y) != (by > y) and x < ax + (y - ay) * dx / (dy or 1e-9):
                    inside = not inside
            return -best if inside else best

        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        self.shape(distance, (min(xs), min(ys), max(xs), max(ys)), color, alpha)

    def fill(self, color, alpha=1.0):
        self.shape(lambda x, y: -1.0, (0, 0, self.w, self.h), color, alpha)

    def png(self):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for p in self.px[y * self.w:(y + 1) * self.w]:
                raw.extend(int(round(max(0.0, min(1.0, v)) * 255)) for v in p)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + \
            chunk(b"IEND", b"")


# ---- glyphs: each draws into the unit square with a colour ---------------------------------------

STROKE = 0.075


def person(c, color, cx=0.5, top=0.18, size=1.0):
    c.circle(cx, top + 0.15 * size, 0.15 * size, color)
    c.polygon(arc_points(cx, top + 0.62 * size, 0.3 * size, 180, 360, 16) + [(cx + 0.3 * size, top + 0.66 * size),
                                                                            (cx - 0.3 * size, top + 0.66 * size)], color)


def arc_points(cx, cy, r, start, end, steps):
    return [(cx + r * math.cos(math.radians(start + (end - start) * i / steps)),
             cy + r * math.sin(math.radians(start + (end - start) * i / steps))) for i in range(steps + 1)]


def people(c, color, hole=HOLE):
    person(c, color, 0.26, 0.28, 0.62)
    person(c, color, 0.74, 0.28, 0.62)
    # The one in front stands out from the two behind.
    c.circle(0.5, 0.34, 0.19, hole)
    c.polygon(arc_points(0.5, 0.8, 0.36, 180, 360, 16) + [(0.86, 0.88), (0.14, 0.88)], hole)
    person(c, color, 0.5, 0.2, 0.8)


def bubble(c, color, x0=0.14, y0=0.18, x1=0.86, y1=0.68, filled=True):
    if filled:
        c.box(x0, y0, x1, y1, color, radius=0.12)
        c.polygon([(x0 + 0.12, y1 - 0.02), (x0 + 0.32, y1 - 0.02), (x0 + 0.1, y1 + 0.16)], color)
    else:
        c.frame(x0, y0, x1, y1, STROKE, color, radius=0.12)
        c.line([(x0 + 0.14, y1), (x0 + 0.08, y1 + 0.15), (x0 + 0.3, y1)], STROKE, color)


def check(c, color, width=STROKE * 1.3, scale=1.0, cx=0.5, cy=0.52):
    pts = [(-0.26, 0.0), (-0.08, 0.18), (0.28, -0.2)]
    c.line([(cx + x * scale, cy + y * scale) for x, y in pts], width, color)


def cross(c, color, size=0.22, width=STROKE * 1.2, cx=0.5, cy=0.5):
    c.line([(cx - size, cy - size), (cx + size, cy + size)], width, color)
    c.line([(cx + size, cy - size), (cx - size, cy + size)], width, color)


def plus(c, color, cx=0.5, cy=0.5, size=0.22, width=STROKE * 1.2):
    c.line([(cx - size, cy), (cx + size, cy)], width, color)
    c.line([(cx, cy - size), (cx, cy + size)], width, color)


def badge_plus(c, color):
    c.circle(0.76, 0.74, 0.18, color)
    plus(c, WHITE, 0.76, 0.74, 0.09, 0.06)


def with_badge_plus(glyph):
    """A glyph with a plus at its lower right, a gap around the plus."""
    def draw(c):
        glyph(c, INK)
        c.circle(0.76, 0.74, 0.24, HOLE)
        badge_plus(c, INK)
    return draw


def clock(c, color):
    c.ring(0.5, 0.5, 0.34, STROKE, color)
    c.line([(0.5, 0.28), (0.5, 0.5), (0.66, 0.6)], STROKE, color)


def envelope(c, color):
    c.frame(0.14, 0.26, 0.86, 0.74, STROKE, color, radius=0.04)
    c.line([(0.16, 0.3), (0.5, 0.54), (0.84, 0.3)], STROKE, color)


def bell(c, color):
    c.polygon(arc_points(0.5, 0.46, 0.24, 180, 360, 16) + [(0.74, 0.66), (0.82, 0.72), (0.18, 0.72), (0.26, 0.66)],
              color)
    c.circle(0.5, 0.8, 0.07, color)
    c.circle(0.5, 0.2, 0.04, color)


def tower(c, color):
    c.circle(0.5, 0.42, 0.07, color)
    c.line([(0.5, 0.46), (0.36, 0.86)], STROKE, color)
    c.line([(0.5, 0.46), (0.64, 0.86)], STROKE, color)
    c.ring(0.5, 0.42, 0.2, STROKE, color, 145, 215)
    c.ring(0.5, 0.42, 0.2, STROKE, color, 325, 35)
    c.ring(0.5, 0.42, 0.34, STROKE, color, 145, 215)
    c.ring(0.5, 0.42, 0.34, STROKE, color, 325, 35)


def pencil(c, color, hole=HOLE):
    c.line([(0.28, 0.72), (0.72, 0.28)], 0.15, color)
    c.polygon([(0.18, 0.82), (0.22, 0.66), (0.34, 0.78)], color)
    c.line([(0.66, 0.2), (0.8, 0.34)], 0.03, hole)


def camera(c, color):
    c.box(0.12, 0.3, 0.62, 0.7, color, radius=0.06)
    c.polygon([(0.64, 0.5), (0.88, 0.32), (0.88, 0.68)], color)


def handset(c, color, hole=WHITE):
    turn = -40.0

    def rot(x, y):
        a = math.radians(turn)
        dx, dy = x - 0.5, y - 0.5
        return 0.5 + dx * math.cos(a) - dy * math.sin(a), 0.5 + dx * math.sin(a) + dy * math.cos(a)

    cx, cy = rot(0.66, 0.5)
    c.ring(cx, cy, 0.34, 0.13, color, 130 + turn, 230 + turn)
    for angle in (122, 238):
        ex = 0.66 + 0.34 * math.cos(math.radians(angle))
        ey = 0.5 + 0.34 * math.sin(math.radians(angle))
        c.line([rot(ex, ey), rot(ex + 0.16, ey + (0.06 if angle < 180 else -0.06))], 0.2, color)


def arrow(c, color, x0, y0, x1, y1, width=STROKE):
    c.line([(x0, y0), (x1, y1)], width, color)
    angle = math.atan2(y1 - y0, x1 - x0)
    head = 0.16
    for side in (-1, 1):
        a = angle + math.pi - side * 0.6
        c.line([(x1, y1), (x1 + head * math.cos(a), y1 + head * math.sin(a))], width, color)


def circular_arrow(c, color):
    c.ring(0.5, 0.5, 0.28, STROKE, color, 300, 240)
    end = (0.5 + 0.28 * math.cos(math.radians(240)), 0.5 + 0.28 * math.sin(math.radians(240)))
    c.polygon([(end[0] - 0.12, end[1] - 0.04), (end[0] + 0.1, end[1] - 0.12), (end[0] + 0.04, end[1] + 0.12)], color)


def document(c, color, hole=HOLE, fold=True, x0=0.22, x1=0.78):
    c.polygon([(x0, 0.12), (x1 - 0.16, 0.12), (x1, 0.28), (x1, 0.88), (x0, 0.88)], color)
    if fold:
        c.polygon([(x1 - 0.16, 0.12), (x1 - 0.16, 0.28), (x1, 0.28)], hole, 0.6)


def text_lines(c, color, x0=0.32, x1=0.68, y0=0.42, count=3):
    for i in range(count):
        c.line([(x0, y0 + i * 0.13), (x1 - (0.1 if i == count - 1 else 0), y0 + i * 0.13)], 0.05, color)


def heart(c, color):
    c.circle(0.36, 0.4, 0.16, color)
    c.circle(0.64, 0.4, 0.16, color)
    c.polygon([(0.21, 0.46), (0.79, 0.46), (0.5, 0.8)], color)


def flag(c, color):
    c.line([(0.28, 0.14), (0.28, 0.88)], STROKE, color)
    c.polygon([(0.3, 0.16), (0.78, 0.26), (0.3, 0.52)], color)


def trash(c, color, hole=HOLE):
    c.polygon([(0.26, 0.3), (0.74, 0.3), (0.68, 0.86), (0.32, 0.86)], color)
    c.line([(0.2, 0.24), (0.8, 0.24)], STROKE, color)
    c.line([(0.42, 0.2), (0.58, 0.2)], STROKE, color)
    for x in (0.42, 0.58):
        c.line([(x, 0.4), (x, 0.76)], 0.04, hole)


def picture(c, color, hole=HOLE, x0=0.14, y0=0.22, x1=0.86, y1=0.78):
    c.frame(x0, y0, x1, y1, STROKE, color, radius=0.04)
    c.polygon([(x0 + 0.06, y1 - 0.06), (x0 + 0.26, y1 - 0.3), (x0 + 0.4, y1 - 0.16), (x0 + 0.5, y1 - 0.24),
               (x1 - 0.06, y1 - 0.06)], color)
    c.circle(x1 - 0.18, y0 + 0.16, 0.06, color)


def gear(c, color, hole=HOLE):
    c.circle(0.5, 0.5, 0.27, color)
    for i in range(8):
        a = math.radians(i * 45)
        tooth = []
        for r, spread in ((0.24, 14), (0.4, 9), (0.4, -9), (0.24, -14)):
            b = a + math.radians(spread)
            tooth.append((0.5 + r * math.cos(b), 0.5 + r * math.sin(b)))
        c.polygon(tooth, color)
    c.circle(0.5, 0.5, 0.11, hole)


def checklist(c, color):
    for y in (0.26, 0.5, 0.74):
        c.frame(0.14, y - 0.07, 0.28, y + 0.07, 0.05, color)
        c.line([(0.4, y), (0.84, y)], STROKE, color)


def calendar(c, color):
    c.frame(0.16, 0.22, 0.84, 0.84, STROKE, color, radius=0.05)
    c.box(0.16, 0.22, 0.84, 0.38, color)
    for x in (0.34, 0.66):
        c.line([(x, 0.14), (x, 0.28)], STROKE, color)
    for row in range(2):
        for col in range(3):
            c.box(0.27 + col * 0.17, 0.48 + row * 0.15, 0.37 + col * 0.17, 0.56 + row * 0.15, color)


def pin(c, color, hole=HOLE):
    c.circle(0.5, 0.38, 0.22, color)
    c.polygon([(0.31, 0.48), (0.69, 0.48), (0.5, 0.88)], color)
    c.circle(0.5, 0.38, 0.09, hole)


def note(c, color):
    c.circle(0.36, 0.72, 0.12, color)
    c.circle(0.7, 0.64, 0.12, color)
    c.line([(0.46, 0.72), (0.46, 0.22), (0.8, 0.14), (0.8, 0.64)], STROKE, color)
    c.line([(0.46, 0.32), (0.8, 0.24)], STROKE * 1.4, color)


def paperclip(c, color):
    c.line([(0.6, 0.3), (0.6, 0.68)], STROKE, color)
    c.ring(0.5, 0.68, 0.1, STROKE, color, 0, 180)
    c.line([(0.4, 0.68), (0.4, 0.24)], STROKE, color)
    c.ring(0.52, 0.24, 0.12, STROKE, color, 180, 360)
    c.line([(0.64, 0.24), (0.64, 0.74)], STROKE, color)
    c.ring(0.5, 0.74, 0.14, STROKE, color, 0, 180)
    c.line([(0.36, 0.74), (0.36, 0.4)], STROKE, color)


def send_arrow(c, color):
    c.polygon([(0.16, 0.2), (0.86, 0.5), (0.16, 0.8), (0.26, 0.5)], color)


def megaphone(c, color):
    c.polygon([(0.18, 0.4), (0.36, 0.4), (0.72, 0.2), (0.72, 0.8), (0.36, 0.6), (0.18, 0.6)], color)
    c.line([(0.34, 0.62), (0.4, 0.82)], STROKE, color)
    c.ring(0.72, 0.5, 0.14, STROKE, color, 300, 60)


def mic(c, color):
    c.box(0.38, 0.14, 0.62, 0.56, color, radius=0.12)
    c.ring(0.5, 0.46, 0.2, STROKE, color, 0, 180)
    c.line([(0.5, 0.66), (0.5, 0.82)], STROKE, color)
    c.line([(0.36, 0.84), (0.64, 0.84)], STROKE, color)


def eye(c, color, hole=HOLE):
    c.polygon(arc_points(0.5, 0.86, 0.5, 232, 308, 12) + arc_points(0.5, 0.14, 0.5, 52, 128, 12), color)
    c.circle(0.5, 0.5, 0.15, hole)
    c.circle(0.5, 0.5, 0.08, color)


def slash(c, color, hole=HOLE):
    c.line([(0.2, 0.2), (0.8, 0.8)], STROKE * 1.2, hole)
    c.line([(0.22, 0.18), (0.82, 0.78)], STROKE, color)


def no_entry(c, color):
    c.ring(0.5, 0.5, 0.32, STROKE, color)
    c.line([(0.28, 0.28), (0.72, 0.72)], STROKE, color)


def download(c, color):
    arrow(c, color, 0.5, 0.14, 0.5, 0.62)
    c.line([(0.18, 0.62), (0.18, 0.84), (0.82, 0.84), (0.82, 0.62)], STROKE, color)


def share(c, color):
    for x, y in ((0.3, 0.5), (0.72, 0.26), (0.72, 0.74)):
        c.circle(x, y, 0.1, color)
    c.line([(0.3, 0.5), (0.72, 0.26)], 0.05, color)
    c.line([(0.3, 0.5), (0.72, 0.74)], 0.05, color)


def qr(c, color):
    for x, y in ((0.14, 0.14), (0.58, 0.14), (0.14, 0.58)):
        c.frame(x + 0.04, y + 0.04, x + 0.24, y + 0.24, 0.06, color)
        c.box(x + 0.1, y + 0.1, x + 0.18, y + 0.18, color)
    for x, y in ((0.6, 0.6), (0.74, 0.6), (0.6, 0.74), (0.8, 0.8), (0.46, 0.46), (0.46, 0.2), (0.2, 0.46),
                 (0.74, 0.46)):
        c.box(x, y, x + 0.08, y + 0.08, color)


def tag(c, color, hole=HOLE):
    c.polygon([(0.16, 0.2), (0.5, 0.2), (0.84, 0.54), (0.52, 0.86), (0.16, 0.52)], color)
    c.circle(0.32, 0.36, 0.06, hole)


def key(c, color):
    c.ring(0.32, 0.5, 0.14, STROKE, color)
    c.line([(0.46, 0.5), (0.84, 0.5), (0.84, 0.64)], STROKE, color)
    c.line([(0.7, 0.5), (0.7, 0.62)], STROKE, color)


def box_out(c, color):
    c.line([(0.46, 0.2), (0.2, 0.2), (0.2, 0.8), (0.8, 0.8), (0.8, 0.54)], STROKE, color)
    arrow(c, color, 0.46, 0.54, 0.8, 0.2)


def door_out(c, color):
    c.line([(0.5, 0.16), (0.2, 0.16), (0.2, 0.84), (0.5, 0.84)], STROKE, color)
    arrow(c, color, 0.4, 0.5, 0.84, 0.5)


def smiley(c, color):
    c.ring(0.5, 0.5, 0.34, STROKE, color)
    c.circle(0.38, 0.42, 0.05, color)
    c.circle(0.62, 0.42, 0.05, color)
    c.ring(0.5, 0.5, 0.2, STROKE, color, 30, 150)


def keyboard(c, color):
    c.frame(0.1, 0.26, 0.9, 0.74, STROKE, color, radius=0.06)
    for row, (x0, count) in enumerate(((0.2, 5), (0.24, 4))):
        for i in range(count):
            x = x0 + i * 0.13
            c.box(x, 0.36 + row * 0.12, x + 0.07, 0.42 + row * 0.12, color)
    c.box(0.3, 0.6, 0.7, 0.65, color)


def cross_circle(c, color):
    c.ring(0.5, 0.5, 0.34, STROKE, color)
    cross(c, color, 0.14, STROKE)


def minus_circle(c, color):
    c.ring(0.5, 0.5, 0.32, STROKE, color)
    c.line([(0.34, 0.5), (0.66, 0.5)], STROKE, color)


def floppy(c, color, hole=HOLE):
    c.polygon([(0.16, 0.16), (0.72, 0.16), (0.84, 0.28), (0.84, 0.84), (0.16, 0.84)], color)
    c.box(0.3, 0.16, 0.62, 0.36, hole)
    c.box(0.28, 0.54, 0.72, 0.84, hole)


def warning(c, color, hole=HOLE):
    c.polygon([(0.5, 0.12), (0.9, 0.84), (0.1, 0.84)], color)
    c.line([(0.5, 0.38), (0.5, 0.6)], STROKE, hole)
    c.circle(0.5, 0.72, 0.045, hole)


def hourglass(c, color):
    c.line([(0.28, 0.16), (0.72, 0.16)], STROKE, color)
    c.line([(0.28, 0.84), (0.72, 0.84)], STROKE, color)
    c.polygon([(0.32, 0.18), (0.68, 0.18), (0.5, 0.5)], color)
    c.polygon([(0.5, 0.5), (0.68, 0.82), (0.32, 0.82)], color)


def chevron(c, color, down):
    y0, y1 = (0.38, 0.62) if down else (0.62, 0.38)
    c.line([(0.26, y0), (0.5, y1), (0.74, y0)], STROKE * 1.2, color)


def grid_app(c, color, hole=HOLE):
    c.box(0.1, 0.1, 0.9, 0.9, color, radius=0.18)
    for row in range(2):
        for col in range(2):
            c.box(0.26 + col * 0.26, 0.26 + row * 0.26, 0.46 + col * 0.26, 0.46 + row * 0.26, hole, radius=0.04)


def star(c, color, cx=0.5, cy=0.52, r=0.36):
    points = []
    for i in range(10):
        radius = r if i % 2 == 0 else r * 0.42
        angle = math.radians(-90 + i * 36)
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    c.polygon(points, color)


def house(c, color, hole=HOLE):
    c.polygon([(0.5, 0.16), (0.86, 0.48), (0.14, 0.48)], color)
    c.box(0.24, 0.46, 0.76, 0.84, color)
    c.box(0.44, 0.6, 0.56, 0.84, hole)


def sun(c, color):
    c.circle(0.5, 0.5, 0.2, color)
    for i in range(8):
        a = math.radians(i * 45)
        c.line([(0.5 + 0.3 * math.cos(a), 0.5 + 0.3 * math.sin(a)), (0.5 + 0.4 * math.cos(a), 0.5 + 0.4 * math.sin(a))],
               STROKE, color)


def book(c, color):
    c.polygon([(0.14, 0.22), (0.48, 0.28), (0.48, 0.84), (0.14, 0.78)], color)
    c.polygon([(0.52, 0.28), (0.86, 0.22), (0.86, 0.78), (0.52, 0.84)], color)


def briefcase(c, color, hole=HOLE):
    c.box(0.14, 0.32, 0.86, 0.8, color, radius=0.06)
    c.frame(0.38, 0.2, 0.62, 0.32, STROKE, color, radius=0.04)
    c.line([(0.14, 0.52), (0.86, 0.52)], 0.04, hole)


def plane(c, color):
    c.polygon([(0.5, 0.1), (0.56, 0.2), (0.56, 0.42), (0.88, 0.6), (0.88, 0.68), (0.56, 0.58), (0.56, 0.76),
               (0.66, 0.84), (0.66, 0.9), (0.5, 0.86), (0.34, 0.9), (0.34, 0.84), (0.44, 0.76), (0.44, 0.58),
               (0.12, 0.68), (0.12, 0.6), (0.44, 0.42), (0.44, 0.2)], color)


def cup(c, color):
    c.polygon([(0.18, 0.34), (0.68, 0.34), (0.62, 0.8), (0.24, 0.8)], color)
    c.ring(0.7, 0.5, 0.1, STROKE, color, 270, 90)
    for x in (0.34, 0.5):
        c.line([(x, 0.14), (x + 0.04, 0.24)], 0.05, color)


def paw(c, color):
    c.circle(0.5, 0.64, 0.18, color)
    for x, y in ((0.26, 0.42), (0.4, 0.26), (0.6, 0.26), (0.74, 0.42)):
        c.circle(x, y, 0.08, color)


def tree(c, color):
    c.polygon([(0.5, 0.1), (0.78, 0.46), (0.64, 0.46), (0.86, 0.72), (0.14, 0.72), (0.36, 0.46), (0.22, 0.46)],
              color)
    c.box(0.44, 0.7, 0.56, 0.88, color)


def gamepad(c, color, hole=HOLE):
    c.box(0.1, 0.32, 0.9, 0.72, color, radius=0.18)
    plus(c, hole, 0.3, 0.52, 0.08, 0.05)
    c.circle(0.66, 0.46, 0.05, hole)
    c.circle(0.76, 0.56, 0.05, hole)


def cake(c, color, hole=HOLE):
    c.box(0.18, 0.48, 0.82, 0.84, color, radius=0.04)
    c.line([(0.18, 0.62), (0.82, 0.62)], 0.04, hole)
    for x in (0.34, 0.5, 0.66):
        c.line([(x, 0.28), (x, 0.44)], 0.05, color)
        c.circle(x, 0.22, 0.04, color)


def graduation(c, color):
    c.polygon([(0.5, 0.2), (0.9, 0.38), (0.5, 0.56), (0.1, 0.38)], color)
    c.polygon([(0.28, 0.48), (0.72, 0.48), (0.72, 0.7), (0.5, 0.78), (0.28, 0.7)], color)
    c.line([(0.84, 0.4), (0.84, 0.66)], 0.04, color)


def cart(c, color):
    c.line([(0.1, 0.2), (0.24, 0.2), (0.34, 0.64), (0.78, 0.64), (0.86, 0.32), (0.28, 0.32)], STROKE, color)
    c.circle(0.38, 0.78, 0.06, color)
    c.circle(0.74, 0.78, 0.06, color)


# ---- pictures ------------------------------------------------------------------------------------

def icon(glyph, color=INK, *args):
    """A glyph on a transparent square: action, tab and small marks."""
    return lambda c: glyph(c, color, *args)


def tile(background, glyph, color=WHITE, radius=0.16):
    """A glyph on a coloured rounded square: group icons, file types, pictures that stand alone."""
    def draw(c):
        c.box(0.02, 0.02, 0.98, 0.98, background, radius=radius)
        part = c.view(0.18, 0.18, 0.82, 0.82)
        try:
            glyph(part, color, hole=background)
        except TypeError:
            glyph(part, color)
    return draw


def avatar(background=(176, 190, 197), figure=(236, 239, 241)):
    def draw(c):
        c.fill(background)
        c.circle(0.5, 0.38, 0.19, figure)
        c.polygon(arc_points(0.5, 0.98, 0.38, 180, 360, 24) + [(0.88, 1.0), (0.12, 1.0)], figure)
    return draw


def document_type(band, label_glyph=None):
    """A page with a coloured band and a small glyph: file types."""
    def draw(c):
        c.polygon([(0.18, 0.06), (0.64, 0.06), (0.82, 0.24), (0.82, 0.94), (0.18, 0.94)], PAGE)
        c.line([(0.18, 0.06), (0.64, 0.06), (0.82, 0.24), (0.82, 0.94), (0.18, 0.94), (0.18, 0.06)], 0.03, GREY)
        c.polygon([(0.64, 0.06), (0.64, 0.24), (0.82, 0.24)], LIGHT)
        c.box(0.18, 0.62, 0.82, 0.8, band)
        if label_glyph:
            part = c.view(0.3, 0.2, 0.7, 0.6)
            try:
                label_glyph(part, band, hole=PAGE)
            except TypeError:
                label_glyph(part, band)
    return draw


def solid(color, alpha=1.0):
    return lambda c: c.fill(color, alpha)


def pellet(color):
    return lambda c: c.circle(0.5, 0.5, 0.28, color)


def checks(color, double):
    def draw(c):
        if double:
            check(c, color, STROKE * 1.4, 0.8, 0.4, 0.54)
            check(c, color, STROKE * 1.4, 0.8, 0.62, 0.54)
        else:
            check(c, color, STROKE * 1.5, 1.0)
    return draw


def failed(c):
    c.circle(0.5, 0.5, 0.38, RED)
    c.line([(0.5, 0.28), (0.5, 0.56)], 0.1, WHITE)
    c.circle(0.5, 0.7, 0.06, WHITE)


def busy(c):
    c.circle(0.5, 0.5, 0.36, RED)
    c.line([(0.3, 0.5), (0.7, 0.5)], 0.12, WHITE)


def call_event(glyph, color, outgoing, missed=False):
    def draw(c):
        glyph(c, INK)
        if missed:
            c.line([(0.58, 0.14), (0.7, 0.3), (0.9, 0.1)], 0.07, color)
        elif outgoing:
            arrow(c, color, 0.62, 0.36, 0.88, 0.1, 0.07)
        else:
            arrow(c, color, 0.88, 0.1, 0.62, 0.36, 0.07)
    return draw


def chat_state(glyph, background):
    """Video and voice chat buttons: white glyph on a round state colour."""
    def draw(c):
        c.circle(0.5, 0.5, 0.48, background)
        glyph(c.view(0.2, 0.2, 0.8, 0.8), WHITE)
    return draw


def disabled(glyph):
    def draw(c):
        glyph(c, GREY)
        slash(c, GREY)
    return draw


def check_box(checked):
    """A check box: an empty frame, or a filled one with a white tick."""
    def draw(c):
        if checked:
            c.box(0.14, 0.14, 0.86, 0.86, BLUE, radius=0.12)
            check(c, WHITE, STROKE * 1.4, 0.8)
        else:
            c.box(0.14, 0.14, 0.86, 0.86, WHITE, radius=0.12)
            c.frame(0.14, 0.14, 0.86, 0.86, STROKE * 0.8, GREY, radius=0.12)
    return draw


def splat(c):
    star(c, ORANGE, 0.5, 0.5, 0.46)
    c.circle(0.5, 0.5, 0.2, YELLOW)


def dashes(color, count=16):
    """Upright stripes across the square: squeezed to a line's height and stretched along it, a dashed
    line."""
    def draw(c):
        for i in range(count):
            c.box(i / count, 0.0, (i + 0.5) / count, 1.0, color)
    return draw


def liked_mark(c):
    """A liked picture's mark on its thumbnail: a white heart on a pink disc, ringed white to stand out on
    any picture."""
    c.circle(0.5, 0.5, 0.48, WHITE)
    c.circle(0.5, 0.5, 0.42, PINK)
    heart(c.view(0.2, 0.22, 0.8, 0.82), WHITE)


def no_map(c):
    c.fill((232, 234, 237))
    for i in range(1, 4):
        c.line([(0, i / 4), (1, i / 4)], 0.01, LIGHT)
        c.line([(i / 4, 0), (i / 4, 1)], 0.01, LIGHT)
    pin(c.view(0.3, 0.3, 0.7, 0.7), GREY)


def empty_chats(c):
    person(c, LIGHT, 0.36, 0.34, 0.9)
    bubble(c, GREY, 0.5, 0.12, 0.9, 0.4, filled=False)
    for x in (0.6, 0.7, 0.8):
        c.circle(x, 0.26, 0.025, GREY)


def live_tile_avatar(c):
    avatar((144, 164, 174), (236, 239, 241))(c)
    c.box(0.6, 0.62, 0.94, 0.9, BLUE, radius=0.06)
    c.polygon([(0.66, 0.88), (0.74, 0.88), (0.64, 0.96)], BLUE)


def live_tile(c):
    """A tile of a group's lobby: a light box with a thin edge and rounded corners, drawn stretched by its
    corners."""
    c.box(0.0, 0.0, 1.0, 1.0, (208, 208, 208), radius=0.25)
    c.box(0.04, 0.04, 0.96, 0.96, (246, 246, 246), radius=0.22)


def name_shadow(c):
    for y in range(c.h):
        for x in range(c.w):
            c.px[y * c.w + x] = [0.0, 0.0, 0.0, 0.6 * y / max(1, c.h - 1)]


def border(color):
    def draw(c):
        c.frame(0.02, 0.02, 0.98, 0.98, 0.04, color, radius=0.06)
    return draw


def titlebar_gradient(c):
    # Light, under dark texts (the profile banners).
    for y in range(c.h):
        shade = 0.97 - 0.07 * y / max(1, c.h - 1)
        for x in range(c.w):
            c.px[y * c.w + x] = [shade, shade, shade, 1.0]


def titlebar_overlay(c):
    for y in range(c.h):
        for x in range(c.w):
            c.px[y * c.w + x] = [1.0, 1.0, 1.0, 0.3 * (1 - y / max(1, c.h - 1))]


def bubble_slice(color, section):
    """A message bubble's background, drawn stretched by its corners (a third of the side each): a run of
    bubbles from one sender joins its top, middle and bottom pieces."""
    top = section in ("full", "top")
    bottom = section in ("full", "bottom")

    def draw(c):
        c.box(0.0, 0.0, 1.0, 1.0, color, radius=0.3)
        if not top:
            c.box(0.0, 0.0, 1.0, 0.5, color)
        if not bottom:
            c.box(0.0, 0.5, 1.0, 1.0, color)
    return draw


BUBBLE_COLORS = [("incoming", (230, 230, 230)), ("outgoing", (200, 230, 255))] + [
    ("color/%d" % i, rgb) for i, rgb in enumerate([
        (255, 205, 210), (248, 187, 208), (225, 190, 231), (209, 196, 233), (197, 202, 233), (187, 222, 251),
        (178, 235, 242), (200, 230, 201), (255, 249, 196), (255, 224, 178)])]

GROUP_ICONS = [
    (SLATE, people), (BLUE, star), (GREEN, house), (ORANGE, sun), (PINK, heart), (PURPLE, note), (TEAL, book),
    (BROWN, briefcase), (SKY, plane), (RED, cup), (YELLOW, paw), (GREEN, tree), (PURPLE, gamepad), (PINK, cake),
    (BLUE, graduation),
]

# (file below this folder, side in pixels, how it is drawn)
PICTURES = [
    ("defaultAvatar.png", 160, avatar()),
    ("defaultAvatar_large.png", 400, avatar()),
    ("LiveCovers/default_avatar.png", 160, avatar()),
    ("GroupLobbyPage/ChatLiveTileAvatar.png", 160, live_tile_avatar),
    ("GroupLobbyPage/tile.png.amd", 48, live_tile),
    ("Channels/defaultChannel.png", 160, tile(TEAL, tower)),
    ("defaultTpaIcon.png", 96, icon(grid_app, SLATE)),
    ("emptyTabs/no_chats_guy.png", 300, empty_chats),
    ("splat54x54.png", 54, splat),
    ("GroupsGeneral/liked54x54.png", 54, liked_mark),
    # Lines, drawn squeezed to their height across what they divide: a bubble's line over a
    # description, a list's line between rows.
    ("Bubble/dashed_line.png", 64, dashes(GREY)),
    ("listitem/separator.png", 8, solid(LIGHT)),
    # Under a picture's number and caption over the picture: light enough for dark text on any picture.
    ("GroupsGeneral/caption_shade.png", 8, solid(WHITE, 0.82)),
    ("Bubble/NoMapData.png", 320, no_map),
    ("RedBorder.png", 64, border(RED)),
    ("GreenBorder.png", 64, border(GREEN)),
    ("listitem/contact_grid_name_shadow.png", 64, name_shadow),
    ("title_bar/core_titlebar_gradient.png", 32, titlebar_gradient),
    ("title_bar/core_titlebar_gradient_overlay.png", 32, titlebar_overlay),
    # A selected row's: the row's texts turn white on it, so it is a deep blue.
    ("listitem/core_listitem_active_9slice.amd", 8, solid((0, 105, 170))),
    ("listitem/core_listitem_pressed_9slice.amd", 8, solid((0, 168, 223), 0.2)),
    ("listitem/core_gridlistitem_pressed_9slice.amd", 8, solid((0, 168, 223), 0.2)),
    ("title_bar/core_titlebar_button_inactive.amd", 8, solid(WHITE, 0.1)),
    ("title_bar/core_titlebar_button_pressed.amd", 8, solid(WHITE, 0.25)),
    ("title_bar/core_titlebar_button_disabled.amd", 8, solid(WHITE, 0.05)),
    # The tabs: drawn light on the dark tab bar, dark on the action bar.
    ("MainScreen/NavigationBar/contacts.png", 81, icon(person)),
    ("MainScreen/NavigationBar/groups.png", 81, icon(people)),
    ("GroupsGeneral/ic_create_group.png", 81, lambda c: (people(c, INK), badge_plus(c, GREEN))),
    ("MainScreen/NavigationBar/invites.png", 81, icon(envelope)),
    ("MainScreen/NavigationBar/updates.png", 81, icon(bell)),
    ("MainScreen/NavigationBar/ic_pavchannels.png", 81, icon(tower)),
    # Message states, beside a chat's last message and under a bubble.
    ("message_states/sending.png", 32, icon(clock, GREY)),
    ("message_states/clock.png", 32, icon(clock, GREY)),
    ("message_states/sent.png", 32, checks(GREY, False)),
    ("message_states/delivered.png", 32, checks(GREY, True)),
    ("message_states/read.png", 32, checks(BLUE, True)),
    ("message_states/failed.png", 32, failed),
    ("message_states/draft.png", 32, icon(pencil, GREY)),
    ("message_states/ping.png", 32, icon(bell, RED)),
    ("message_states/file.png", 32, icon(paperclip, GREY)),
    ("message_states/broadcast_read.png", 32, icon(megaphone, GREY)),
    ("message_states/broadcast_unread.png", 32, icon(megaphone, BLUE)),
    ("message_states/grey_pellet.png", 32, pellet(GREY)),
    ("message_states/yellow_pellet.png", 32, pellet(YELLOW)),
    ("message_states/busy.png", 32, busy),
    ("message_states/50x50_busy.png", 50, busy),
    ("message_states/music.png", 32, icon(note, BLUE)),
    # The chat's input row and voice notes.
    ("MainScreen/ConversationPane/ConversationPaneAttach.png", 81, icon(paperclip)),
    ("MainScreen/ConversationPane/ConversationPanePing.png", 81, icon(bell)),
    ("MainScreen/ConversationPane/ConversationPaneSend.png", 81, icon(send_arrow, BLUE)),
    ("MainScreen/ConversationPane/fileTransferIcon.png", 81, icon(paperclip)),
    ("MainScreen/ConversationPane/emoticons.png", 81, icon(smiley)),
    ("MainScreen/ConversationPane/keyboard.png", 81, icon(keyboard)),
    ("MainScreen/ConversationPane/removeAttachment.png", 81, icon(cross_circle)),
    ("MainScreen/ConversationPane/voiceNote/Cancel.png", 81, icon(cross)),
    ("MainScreen/ConversationPane/voiceNote/Re-record.png", 81, icon(circular_arrow)),
    ("MainScreen/ConversationPane/voiceNote/Send.png", 81, icon(send_arrow, BLUE)),
    ("MainScreen/ConversationPane/voiceNote/play.png", 81,
     lambda c: (c.circle(0.5, 0.5, 0.42, BLUE), c.polygon([(0.4, 0.3), (0.72, 0.5), (0.4, 0.7)], WHITE))),
    ("MainScreen/ConversationPane/voiceNote/record.png", 81,
     lambda c: (c.circle(0.5, 0.5, 0.42, RED), mic(c, WHITE))),
    ("MainScreen/ConversationPane/voiceNote/stop.png", 81,
     lambda c: (c.circle(0.5, 0.5, 0.42, INK), c.box(0.34, 0.34, 0.66, 0.66, WHITE, radius=0.03))),
    # Overflow and context actions.
    ("MainScreen/overflow/broadcast.png", 81, icon(megaphone)),
    ("MainScreen/overflow/changeTpaPermissions.png", 81, icon(key)),
    ("MainScreen/overflow/downloadTpa.png", 81, icon(download)),
    ("MainScreen/overflow/email.png", 81, icon(envelope)),
    ("MainScreen/overflow/ic_add_caption.png", 81, lambda c: (text_lines(c, INK, 0.14, 0.66, 0.3), badge_plus(c, INK))),
    ("MainScreen/overflow/multichat.png", 81, lambda c: (people(c, INK), badge_plus(c, INK))),
    ("MainScreen/overflow/openTpa.png", 81, icon(box_out)),
    ("MainScreen/overflow/overflow_change_category.png", 81, icon(tag)),
    ("MainScreen/overflow/ic_new_category.png", 81, lambda c: category_with(c, badge_plus, GREEN)),
    ("MainScreen/overflow/ic_rename_category.png", 81,
     lambda c: category_with(c, lambda part, color: pencil(part.view(0.5, 0.5, 1.0, 1.0), color), INK)),
    ("MainScreen/overflow/voiceChat.png", 81, icon(handset)),
    ("MainScreen/overflow/voiceChat_disabled.png", 81, disabled(handset)),
    ("MainScreen/overflow/videoChat_disabled.png", 81, disabled(camera)),
    ("QRCode.png", 81, icon(qr)),
    # The replace picture page: its sample pictures and the buttons for a photo and a picture file.
    ("Avatars/avatar01.png", 48, lambda c: (c.fill(SKY), sun(c.view(0.16, 0.16, 0.84, 0.84), YELLOW))),
    ("Avatars/avatar02.png", 400, lambda c: (c.fill(ORANGE), paw(c.view(0.16, 0.16, 0.84, 0.84), WHITE))),
    ("ReplacePicture/take_photo.png", 81, icon(camera)),
    ("ReplacePicture/choose_file.png", 81, icon(picture)),
    ("ic_add.png", 81, icon(plus)),
    ("ic_add_caption.png", 81, lambda c: (text_lines(c, INK, 0.14, 0.66, 0.3), badge_plus(c, INK))),
    ("ic_copy.png", 81,
     lambda c: (c.frame(0.3, 0.3, 0.82, 0.86, STROKE, INK, 0.04), c.line([(0.18, 0.7), (0.18, 0.14), (0.64, 0.14)],
                                                                         STROKE, INK))),
    ("ic_ignore_user.png", 81, lambda c: (person(c, INK, 0.42, 0.16, 0.9), no_entry_badge(c))),
    ("ic_profile_pav.png", 81, lambda c: (c.ring(0.5, 0.5, 0.4, STROKE, INK), person(c, INK, 0.5, 0.2, 0.74))),
    ("ic_view_channel.png", 81, icon(tower)),
    ("ic_view_post.png", 81, lambda c: (c.frame(0.2, 0.12, 0.8, 0.88, STROKE, INK, 0.04),
                                        text_lines(c, INK, 0.32, 0.68, 0.32, 4))),
    ("bin.png", 81, icon(trash)),
    ("chevron_down_large.png", 81, lambda c: chevron(c, INK, True)),
    ("chevron_up_large.png", 81, lambda c: chevron(c, INK, False)),
    ("chevron_down_pressed_large.png", 81, lambda c: chevron(c, BLUE, True)),
    ("chevron_up_pressed_large.png", 81, lambda c: chevron(c, BLUE, False)),
    ("SentRequestActivity/actionCancel.png", 81, icon(cross)),
    ("GroupsGeneral/ic_add_friend.png", 81, lambda c: (person(c, INK, 0.42, 0.16, 0.9), badge_plus(c, INK))),
    ("GroupsGeneral/ic_chat_leave.png", 81, icon(door_out)),
    ("GroupsGeneral/ic_comments.png", 81,
     lambda c: (bubble(c, INK, 0.1, 0.14, 0.64, 0.52), bubble(c, GREY, 0.4, 0.42, 0.9, 0.74))),
    ("GroupsGeneral/ic_done.png", 81, icon(check)),
    ("GroupsGeneral/checkbox_unchecked.png", 64, check_box(False)),
    ("GroupsGeneral/checkbox_checked.png", 64, check_box(True)),
    ("GroupsGeneral/ic_ignore.png", 81, icon(no_entry)),
    ("GroupsGeneral/ic_like.png", 81, icon(heart)),
    ("GroupsGeneral/ic_unlike.png", 81, lambda c: (heart(c, GREY), slash(c, INK))),
    ("GroupsGeneral/ic_mark_as_outstanding.png", 81, icon(flag, ORANGE)),
    # A list item of low priority, at the end of its row (one of high priority shows a "!").
    ("GroupsGeneral/low_priority.png", 40, lambda c: arrow(c, BLUE, 0.5, 0.16, 0.5, 0.84, STROKE * 1.4)),
    ("GroupsGeneral/ic_remove.png", 81, icon(minus_circle)),
    ("GroupsGeneral/ic_save.png", 81, icon(floppy)),
    ("GroupsGeneral/ic_view_image.png", 81, icon(picture)),
    ("GroupsGeneral/ic_chat_history.png", 81, icon(clock)),
    ("GroupsGeneral/ic_clear_chat.png", 81,
     lambda c: (bubble(c, INK, filled=False), c.circle(0.76, 0.74, 0.24, HOLE), c.circle(0.76, 0.74, 0.18, INK),
                c.line([(0.67, 0.74), (0.85, 0.74)], 0.06, WHITE))),
    # The group lobby's actions.
    ("GroupLobbyPage/ic_add_list.png", 81, with_badge_plus(checklist)),
    ("GroupLobbyPage/ic_add_event.png", 81, with_badge_plus(calendar)),
    ("GroupLobbyPage/ic_group_profile.png", 81,
     lambda c: (c.ring(0.5, 0.5, 0.42, STROKE, INK), people(c.view(0.2, 0.16, 0.8, 0.76), INK))),
    ("GroupLobbyPage/ic_group_settings.png", 81, icon(gear)),
    ("GroupsGeneral/Retry.png", 81, icon(circular_arrow, BLUE)),
    ("GroupsGeneral/Unrecoverable.png", 81, icon(warning, RED)),
    ("GroupsGeneral/Restore-in-progress.png", 81, icon(hourglass, BLUE)),
    ("Channels/ca_reload.png", 81, icon(circular_arrow)),
    ("Channels/ic_compose.png", 81, lambda c: (c.frame(0.14, 0.2, 0.7, 0.86, STROKE, INK, 0.04), pencil_small(c))),
    ("Channels/ic_edit.png", 81, icon(pencil)),
    ("Channels/ic_flag.png", 81, icon(flag)),
    ("Channels/ic_location.png", 81, icon(pin)),
    ("Channels/ic_join.png", 81, lambda c: (tower(c, INK), badge_plus(c, BLUE))),
    ("Channels/ic_attach_picture.png", 81, lambda c: (picture(c, INK, x1=0.74, y1=0.7), badge_plus(c, INK))),
    ("Channels/ic_remove_picture.png", 81, icon(cross_circle)),
    ("Bubble/ic_add_to_contacts.png", 81, lambda c: (person(c, INK, 0.42, 0.16, 0.9), badge_plus(c, INK))),
    ("Bubble/ic_open_calendar.png", 81, icon(calendar)),
    ("Bubble/ic_profile.png", 81, icon(person)),
    ("Bubble/ic_request_high_quality.png", 81, lambda c: (picture(c, INK), star(c, ORANGE, 0.76, 0.24, 0.2))),
    ("Bubble/ic_save_image.png", 81, icon(download)),
    ("Bubble/ic_share_image.png", 81, icon(share)),
    # Video and voice chat buttons in their states, on rows and on the chat's banner.
    ("VideoVoiceChat/Videochat_Online.png", 81, chat_state(camera, GREEN)),
    ("VideoVoiceChat/Videochat_Offline.png", 81, chat_state(camera, GREY)),
    ("VideoVoiceChat/Videochat_Pressed.png", 81, chat_state(camera, BLUE)),
    ("VideoVoiceChat/VoiceChat_Online.png", 81, chat_state(handset, GREEN)),
    ("VideoVoiceChat/VoiceChat_Offline.png", 81, chat_state(handset, GREY)),
    ("VideoVoiceChat/VoiceChat_Pressed.png", 81, chat_state(handset, BLUE)),
    ("VideoVoiceChat/Videochat_Online_ChatBanner.png", 64, chat_state(camera, GREEN)),
    ("VideoVoiceChat/Videochat_Offline_ChatBanner.png", 64, chat_state(camera, GREY)),
    ("VideoVoiceChat/Videochat_Pressed_ChatBanner.png", 64, chat_state(camera, BLUE)),
    ("VideoVoiceChat/VoiceChat_Online_ChatBanner.png", 64, chat_state(handset, GREEN)),
    ("VideoVoiceChat/VoiceChat_Offline_ChatBanner.png", 64, chat_state(handset, GREY)),
    ("VideoVoiceChat/VoiceChat_Pressed_ChatBanner.png", 64, chat_state(handset, BLUE)),
    ("VideoVoiceChat/videochat_switch_idle.png", 81, lambda c: (camera(c, INK), arrows_round(c, INK))),
    ("VideoVoiceChat/videochat_switch_pressed.png", 81, lambda c: (camera(c, BLUE), arrows_round(c, BLUE))),
    ("VideoVoiceChat/videochat_switch_disabled.png", 81, lambda c: (camera(c, GREY), arrows_round(c, GREY))),
    # Call events in a chat.
    ("voice_incoming.png", 48, call_event(handset, GREEN, False)),
    ("voice_outgoing.png", 48, call_event(handset, BLUE, True)),
    ("voice_missed.png", 48, call_event(handset, RED, False, True)),
    ("voice_attempted.png", 48, call_event(handset, GREY, True)),
    ("video_incoming.png", 48, call_event(camera, GREEN, False)),
    ("video_outgoing.png", 48, call_event(camera, BLUE, True)),
    ("video_missed.png", 48, call_event(camera, RED, False, True)),
    ("video_attempted.png", 48, call_event(camera, GREY, True)),
    # File types.
    ("file/generic_81x81.png", 81, document_type(SLATE)),
    ("file/cal_81x81.png", 81, document_type(RED, calendar)),
    ("file/location_81x81.png", 81, document_type(GREEN, pin)),
    ("file/pic_81x81.png", 81, document_type(SKY, picture)),
    ("file/vcf_81x81.png", 81, document_type(BLUE, person)),
    ("file/voicenote_81x81.png", 81, document_type(ORANGE, mic)),
    ("file/generic_160x160.png", 160, document_type(SLATE)),
    ("file/pic_160x160.png", 160, document_type(SKY, picture)),
    ("file/vcf_160x160.png", 160, document_type(BLUE, person)),
    ("file/vcs_160x160.png", 160, document_type(RED, calendar)),
    ("file/music_160x160.png", 160, document_type(PURPLE, note)),
    ("file/video_160x160.png", 160, document_type(PINK, camera)),
    ("file/doc_160x160.png", 160, document_type(BLUE, lambda c, col: text_lines(c, col, 0.2, 0.8, 0.3, 4))),
    ("file/xls_160x160.png", 160, document_type(GREEN, lambda c, col: grid_lines(c, col))),
    ("file/ppt_160x160.png", 160, document_type(ORANGE, lambda c, col: bars(c, col))),
    ("file/pdf_160x160.png", 160, document_type(RED, lambda c, col: text_lines(c, col, 0.2, 0.8, 0.3, 4))),
] + [("GroupsIcons/%02d.png" % i, 160, tile(background, glyph)) for i, (background, glyph) in enumerate(GROUP_ICONS)] + [
    ("Bubble/%s/%s.png.amd" % (folder, section), 48, bubble_slice(rgb, section))
    for folder, rgb in BUBBLE_COLORS for section in ("full", "top", "middle", "bottom")]

# The platform's system icons ("file:///usr/share/icons/NAME"), drawn in the same hand.
SYSTEM = [
    ("ic_start_pav_chat.png", 81, icon(bubble)),
    ("ic_open_contacts.png", 81, lambda c: (c.frame(0.12, 0.2, 0.88, 0.8, STROKE, INK, 0.06),
                                            person(c, INK, 0.34, 0.3, 0.5), text_lines(c, INK, 0.54, 0.8, 0.42, 3))),
    ("ic_invite_to_pav.png", 81, lambda c: (person(c, INK, 0.42, 0.16, 0.9), badge_plus(c, INK))),
    ("ic_invite_to_pav_group.png", 81, lambda c: (people(c, INK), badge_plus(c, BLUE))),
    ("ic_accept.png", 81, icon(check, GREEN)),
    ("ic_chat_video.png", 81, icon(camera)),
    ("ic_edit.png", 81, icon(pencil)),
    ("success_checkmark.png", 81, lambda c: (c.circle(0.5, 0.5, 0.42, GREEN), check(c, WHITE))),
]


def no_entry_badge(c):
    c.circle(0.74, 0.74, 0.2, WHITE)
    c.ring(0.74, 0.74, 0.15, 0.06, RED)
    c.line([(0.64, 0.64), (0.84, 0.84)], 0.06, RED)


def category_with(c, badge, color):
    """A smaller category tag with a mark at its lower right, a gap around the mark."""
    tag(c.view(0.0, 0.0, 0.8, 0.8), INK)
    c.circle(0.75, 0.75, 0.26, HOLE)
    badge(c, color)


def pencil_small(c):
    c.line([(0.46, 0.62), (0.8, 0.28)], 0.1, INK)
    c.polygon([(0.4, 0.7), (0.42, 0.58), (0.5, 0.66)], INK)


def arrows_round(c, color):
    c.ring(0.37, 0.5, 0.12, 0.04, WHITE, 200, 340)
    c.ring(0.37, 0.5, 0.12, 0.04, WHITE, 20, 160)


def grid_lines(c, color):
    c.frame(0.16, 0.2, 0.84, 0.8, 0.05, color)
    for i in (1, 2):
        c.line([(0.16, 0.2 + i * 0.2), (0.84, 0.2 + i * 0.2)], 0.04, color)
        c.line([(0.16 + i * 0.227, 0.2), (0.16 + i * 0.227, 0.8)], 0.04, color)


def bars(c, color):
    for i, h in enumerate((0.3, 0.5, 0.7)):
        c.box(0.2 + i * 0.22, 0.84 - h, 0.36 + i * 0.22, 0.84, color)


# The icons of the applications the tour installs on its phones.
APP_ICONS = [("lakewords.png", tile(SKY, book)), ("games.png", tile(ORANGE, gamepad))]


def lake_photo():
    c = Canvas(480, 360)
    # Units of the height: x runs to 4/3.
    c.fill(SKY)
    c.circle(1.0, 0.2, 0.09, YELLOW)
    c.polygon([(0.0, 0.64), (0.3, 0.3), (0.62, 0.62), (0.95, 0.36), (1.34, 0.64)], SLATE)
    c.polygon([(0.0, 0.66), (0.22, 0.5), (0.48, 0.66)], GREEN)
    c.box(0.0, 0.63, 1.34, 1.0, BLUE)
    for y in (0.72, 0.8, 0.9):
        c.line([(0.3 + y / 2, y), (0.6 + y / 2, y)], 0.012, WHITE)
    return c.png()


def render(size, draw):
    c = Canvas(size)
    draw(c)
    return c.png()


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--photo":
        with open(sys.argv[2], "wb") as out:
            out.write(lake_photo())
        return 0
    if len(sys.argv) == 3 and sys.argv[1] == "--app-icons":
        for name, draw in APP_ICONS:
            with open(os.path.join(sys.argv[2], name), "wb") as out:
                out.write(render(96, draw))
        return 0
    check_only = sys.argv[1:] == ["--check"]
    if sys.argv[1:] and not check_only:
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    stale = []
    for folder, pictures in ((HERE, PICTURES), (os.path.normpath(SYSTEM_ICONS), SYSTEM)):
        for name, size, draw in pictures:
            path = os.path.join(folder, name)
            data = render(size, draw)
            old = open(path, "rb").read() if os.path.exists(path) else None
            if old == data:
                continue
            stale.append(path)
            if not check_only:
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "wb") as out:
                    out.write(data)
    for path in stale:
        print(("differs: " if check_only else "wrote: ") + os.path.relpath(path))
    return 1 if check_only and stale else 0


if __name__ == "__main__":
    sys.exit(main())
