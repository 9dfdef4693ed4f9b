#!/usr/bin/env python3
"""Draws every compiled-in picture of VTProArranger and writes it as XPM.

Run from anywhere: python3 Resources/generate_images.py
The output lands beside this script (toolbar/, icons/, bitmaps/, textures/)
and is committed, so the build never needs Python. Only the standard
library is used; every shape is drawn here, nothing is taken from elsewhere.
The drawing is deterministic (seeded noise), so rerunning gives the same
files.
"""

import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))

# Characters for colour keys: printable, not quote or backslash (C string),
# not '?' (trigraph-like pairs) and not space (kept for readability).
KEY_CHARS = [chr(c) for c in range(33, 127) if chr(c) not in '"\\?']


class Canvas:
    """RGBA floating-point picture with anti-aliased shape filling."""

    def __init__(self, w, h, bg=None):
        self.w, self.h = w, h
        base = (bg[0], bg[1], bg[2], 1.0) if bg else (0.0, 0.0, 0.0, 0.0)
        self.px = [[list(base) for _ in range(w)] for _ in range(h)]

    def blend(self, x, y, rgb, cov):
        if cov <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        p = self.px[y][x]
        a = p[3] + cov * (1 - p[3])
        for i in range(3):
            p[i] = (rgb[i] * cov + p[i] * p[3] * (1 - cov)) / a if a > 0 else 0
        p[3] = a

    def fill(self, inside, color, box=None, ss=4):
        """inside(x, y) -> bool in pixel coordinates; color is an RGB tuple
        or a function (x, y) -> RGB."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        x0, y0 = max(0, int(math.floor(x0))), max(0, int(math.floor(y0)))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = 0
                for sy in range(ss):
                    for sx in range(ss):
                        if inside(x + (sx + 0.5) / ss, y + (sy + 0.5) / ss):
                            hits += 1
                if hits:
                    c = color(x + 0.5, y + 0.5) if callable(color) else color
                    self.blend(x, y, c, hits / (ss * ss))

    # Shapes -------------------------------------------------------------
    def circle(self, cx, cy, r, color):
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, color,
                  (cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1))

    def ring(self, cx, cy, r0, r1, color):
        def inside(x, y):
            d = (x - cx) ** 2 + (y - cy) ** 2
            return r0 * r0 <= d <= r1 * r1
        self.fill(inside, color, (cx - r1 - 1, cy - r1 - 1, cx + r1 + 1, cy + r1 + 1))

    def rrect(self, x0, y0, x1, y1, r, color):
        def inside(x, y):
            if not (x0 <= x <= x1 and y0 <= y <= y1):
                return False
            dx = max(x0 + r - x, 0, x - (x1 - r))
            dy = max(y0 + r - y, 0, y - (y1 - r))
            return dx * dx + dy * dy <= r * r
        self.fill(inside, color, (x0 - 1, y0 - 1, x1 + 1, y1 + 1))

    def polygon(self, pts, color):
        def inside(x, y):
            c = False
            n = len(pts)
            for i in range(n):
                (ax, ay), (bx, by) = pts[i], pts[(i + 1) % n]
                if (ay > y) != (by > y):
                    if x < (bx - ax) * (y - ay) / (by - ay) + ax:
                        c = not c
            return c
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        self.fill(inside, color, (min(xs) - 1, min(ys) - 1, max(xs) + 1, max(ys) + 1))

    def stroke(self, paths, width, color):
        """Polylines drawn with a round pen of the given width."""
        segs = []
        for path in paths:
            if len(path) == 1:
                segs.append((path[0], path[0]))
            segs += list(zip(path, path[1:]))
        r = width / 2.0

        def inside(x, y):
            for (ax, ay), (bx, by) in segs:
                dx, dy = bx - ax, by - ay
                ll = dx * dx + dy * dy
                t = 0 if ll == 0 else max(0, min(1, ((x - ax) * dx + (y - ay) * dy) / ll))
                px, py = ax + t * dx - x, ay + t * dy - y
                if px * px + py * py <= r * r:
                    return True
            return False
        xs = [p[0] for s in segs for p in s]
        ys = [p[1] for s in segs for p in s]
        self.fill(inside, color, (min(xs) - r - 1, min(ys) - r - 1, max(xs) + r + 1, max(ys) + r + 1))

    def paste(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                p = other.px[y][x]
                self.blend(x + ox, y + oy, p[:3], p[3])


def arc(cx, cy, rx, ry, a0, a1, steps=24):
    """Points of an elliptic arc, angles in degrees, 0 = east, 90 = south."""
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / steps)))
            for i in range(steps + 1)]


def vgrad(top, bottom, y0, y1):
    def color(x, y):
        t = max(0.0, min(1.0, (y - y0) / float(y1 - y0)))
        return tuple(top[i] + (bottom[i] - top[i]) * t for i in range(3))
    return color


def rgb(hexstr):
    return tuple(int(hexstr[i:i + 2], 16) / 255.0 for i in (1, 3, 5))


# Stroke lettering -------------------------------------------------------
# Glyphs in a box one unit high (0 = cap line, 1 = baseline); x-height at
# 0.42. Each glyph is (advance, list of polylines).
XH = 0.42


def glyph(ch):
    o = arc(0.27, 1 - (1 - XH) / 2, 0.27, (1 - XH) / 2, 0, 360)
    cy = 1 - (1 - XH) / 2
    ry = (1 - XH) / 2
    table = {
        'V': (0.78, [[(0, 0), (0.36, 1), (0.72, 0)]]),
        'P': (0.62, [[(0, 1), (0, 0), (0.32, 0)] + arc(0.32, 0.25, 0.25, 0.25, -90, 90)
                     + [(0.32, 0.5), (0, 0.5)]]),
        'o': (0.64, [o]),
        'r': (0.42, [[(0, XH), (0, 1)], [(0, 0.68)] + arc(0.3, 0.68, 0.3, 0.68 - XH, 180, 270, 8)
                                         + [(0.38, XH)]]),
        't': (0.40, [[(0.13, 0.12), (0.13, 0.9)] + arc(0.26, 0.9, 0.13, 0.1, 180, 90, 6)
                     + [(0.36, 1.0)], [(0, XH), (0.33, XH)]]),
        'e': (0.62, [[(0.02, cy), (0.54, cy)] + arc(0.28, cy, 0.26, ry, 0, -300, 28)]),
        'l': (0.22, [[(0.06, 0), (0.06, 1)]]),
        '?': (0.55, [arc(0.26, 0.24, 0.24, 0.22, 180, 405, 18) + [(0.26, 0.62)], [(0.26, 0.95)]]),
        ' ': (0.32, []),
    }
    return table[ch]


def text_paths(text, x, y, size, slant=0.0, spacing=0.12):
    """Polylines of a text with its cap line at y; returns (paths, width)."""
    paths = []
    pen = 0.0
    for ch in text:
        adv, strokes = glyph(ch)
        for s in strokes:
            paths.append([(x + (pen + px + (1 - py) * slant) * size, y + py * size) for px, py in s])
        pen += adv + spacing
    return paths, (pen - spacing) * size


# Writing XPM ------------------------------------------------------------
def quantize(c, step):
    return tuple(min(255, int(round(v * 255 / step)) * step) for v in c)


def write_xpm(canvas, relpath):
    name = os.path.basename(relpath).replace('.', '_')
    # Coarser colour steps until the palette fits one key character; a
    # picture that still needs more colours uses two characters a pixel.
    for step in (4, 8, 16):
        rows, colours = palette(canvas, step)
        if len(colours) <= len(KEY_CHARS):
            break
    _write(canvas, relpath, name, rows, colours)


def palette(canvas, step):
    rows = []
    colours = {}
    for y in range(canvas.h):
        row = []
        for x in range(canvas.w):
            p = canvas.px[y][x]
            key = None if p[3] < 0.5 else quantize(p[:3], step)
            colours.setdefault(key, len(colours))
            row.append(key)
        rows.append(row)
    return rows, colours


def _write(canvas, relpath, name, rows, colours):
    cpp = 1 if len(colours) <= len(KEY_CHARS) else 2
    keys = {}
    for colour, index in sorted(colours.items(), key=lambda kv: kv[1]):
        if cpp == 1:
            keys[colour] = KEY_CHARS[index]
        else:
            keys[colour] = KEY_CHARS[index // len(KEY_CHARS)] + KEY_CHARS[index % len(KEY_CHARS)]
    out = ['/* XPM */', 'static const char* const %s[] = {' % name,
           '"%d %d %d %d",' % (canvas.w, canvas.h, len(colours), cpp)]
    for colour, key in keys.items():
        spec = 'None' if colour is None else '#%02X%02X%02X' % colour
        out.append('"%s c %s",' % (key, spec))
    for i, row in enumerate(rows):
        out.append('"%s"%s' % (''.join(keys[c] for c in row), ',' if i + 1 < len(rows) else ''))
    out.append('};')
    path = os.path.join(HERE, relpath)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write('\n'.join(out) + '\n')


# Toolbar pictures (24 x 24) ---------------------------------------------
OUTLINE = rgb('#1E2430')


def tb_new(c):
    c.polygon([(4, 2), (15, 2), (20, 7), (20, 22), (4, 22)], OUTLINE)
    c.polygon([(5, 3), (14.5, 3), (19, 7.5), (19, 21), (5, 21)], vgrad(rgb('#FFFFFF'), rgb('#D8DEE8'), 3, 21))
    c.polygon([(14, 2.5), (14, 8), (19.5, 8)], rgb('#9AA4B4'))
    for y in (11, 14, 17):
        c.stroke([[(7.5, y), (15, y)]], 1.0, rgb('#8A96A8'))
    c.circle(17.5, 17.5, 5.5, OUTLINE)
    c.circle(17.5, 17.5, 4.6, vgrad(rgb('#7EE07A'), rgb('#2C9A3A'), 13, 22))
    c.stroke([[(17.5, 15), (17.5, 20)], [(15, 17.5), (20, 17.5)]], 1.6, rgb('#FFFFFF'))


def tb_save(c):
    c.rrect(2.5, 2.5, 21.5, 21.5, 2.5, OUTLINE)
    c.rrect(3.5, 3.5, 20.5, 20.5, 1.8, vgrad(rgb('#5A8FE0'), rgb('#234E9C'), 3, 21))
    c.rrect(6.5, 3.5, 17.5, 10, 0.8, vgrad(rgb('#F4F6FA'), rgb('#C8D0DC'), 3, 10))
    c.rrect(13.5, 4.5, 15.8, 9, 0.5, rgb('#3A4A66'))
    c.rrect(6, 13.5, 18, 20.5, 1.0, rgb('#1E2F55'))
    c.stroke([[(8, 16), (16, 16)], [(8, 18.5), (14, 18.5)]], 0.9, rgb('#8FB2EE'))


def pads(c, x0, y0, pad, gap, color):
    for row in range(3):
        for col in range(2):
            x = x0 + col * (pad + gap)
            y = y0 + row * (pad + gap)
            c.rrect(x - 0.6, y - 0.6, x + pad + 0.6, y + pad + 0.6, 1.4, OUTLINE)
            c.rrect(x, y, x + pad, y + pad, 1.0, color)


def tb_group_edit(c):
    pads(c, 2.5, 2.5, 5.2, 1.8, vgrad(rgb('#FFB347'), rgb('#E06A10'), 2, 22))
    c.stroke([[(11, 21), (21, 11)]], 4.6, OUTLINE)
    c.stroke([[(12, 20), (20.5, 11.5)]], 3.0, vgrad(rgb('#FFE070'), rgb('#D9A21B'), 10, 21))
    c.polygon([(9.5, 22.5), (10.8, 18.3), (13.7, 21.2)], rgb('#F1D7B0'))
    c.polygon([(9.5, 22.5), (10.1, 20.6), (11.4, 21.9)], OUTLINE)


def tb_group_reset(c):
    pads(c, 2.5, 2.5, 5.2, 1.8, vgrad(rgb('#FFB347'), rgb('#E06A10'), 2, 22))
    reset_arrow(c, 16.5, 16.5, 5.0, rgb('#3FBF4A'))


def reset_arrow(c, cx, cy, r, color):
    c.circle(cx, cy, r + 2.2, OUTLINE)
    c.circle(cx, cy, r + 1.3, rgb('#F4F6FA'))
    pts = arc(cx, cy, r - 1.6, r - 1.6, -60, 220, 20)
    c.stroke([pts], 1.8, color)
    ex, ey = pts[-1]
    c.polygon([(ex - 2.4, ey - 1.0), (ex + 1.8, ey - 2.2), (ex + 0.6, ey + 2.0)], color)


def padlock(c, closed, body_top, body_bottom):
    if closed:
        shackle = arc(12, 10, 5.0, 5.5, 180, 360, 16)
        shackle = [(7, 12)] + shackle + [(17, 12)]
    else:
        shackle = arc(16.5, 7.5, 4.5, 5.0, 180, 360, 16)
        shackle = [(12, 8.5)] + shackle + [(21, 11)]
        shackle = [(12, 12)] + shackle[1:]
    c.stroke([shackle], 4.2, OUTLINE)
    c.stroke([shackle], 2.4, vgrad(rgb('#F2F4F8'), rgb('#9AA2B0'), 2, 12))
    c.rrect(3.5, 10.5, 20.5, 22.5, 2.2, OUTLINE)
    c.rrect(4.5, 11.5, 19.5, 21.5, 1.6, vgrad(body_top, body_bottom, 11, 22))
    c.circle(12, 15.3, 1.9, OUTLINE)
    c.polygon([(11.1, 16), (12.9, 16), (13.3, 19.5), (10.7, 19.5)], OUTLINE)


def tb_protect(c):
    padlock(c, True, rgb('#FF8A70'), rgb('#B3261E'))


def tb_unprotect(c):
    padlock(c, False, rgb('#FFE27A'), rgb('#C98F12'))


def tb_delete(c):
    c.stroke([[(5, 5), (19, 19)], [(19, 5), (5, 19)]], 6.0, OUTLINE)
    c.stroke([[(5, 5), (19, 19)], [(19, 5), (5, 19)]], 4.0, vgrad(rgb('#FF7A6A'), rgb('#C0241A'), 4, 20))


def tb_stop(c):
    c.rrect(3.5, 3.5, 20.5, 20.5, 3.0, OUTLINE)
    c.rrect(4.5, 4.5, 19.5, 19.5, 2.4, vgrad(rgb('#6FA8FF'), rgb('#214FA8'), 4, 20))
    c.rrect(8.5, 8.5, 15.5, 15.5, 1.0, rgb('#F4F6FA'))


def tb_play(c):
    c.polygon([(5, 2.5), (21.5, 12), (5, 21.5)], OUTLINE)
    c.polygon([(6.2, 4.6), (19.4, 12), (6.2, 19.4)], vgrad(rgb('#8CF08A'), rgb('#22963A'), 4, 20))


def tb_noloop(c):
    c.stroke([[(3, 12), (17, 12)]], 5.0, OUTLINE)
    c.polygon([(14, 5), (22.5, 12), (14, 19)], OUTLINE)
    c.stroke([[(3.5, 12), (17, 12)]], 3.0, rgb('#8A96A8'))
    c.polygon([(15.2, 7.4), (20.8, 12), (15.2, 16.6)], rgb('#8A96A8'))


def circular_arrow(c, cx, cy, r, a0, a1, width, fill):
    pts = arc(cx, cy, r, r, a0, a1, 24)
    c.stroke([pts], width + 2, OUTLINE)
    ex, ey = pts[-1]
    ang = math.radians(a1)
    tx, ty = -math.sin(ang), math.cos(ang)
    nx, ny = math.cos(ang), math.sin(ang)
    head = [(ex + nx * 4.2, ey + ny * 4.2), (ex - nx * 4.2, ey - ny * 4.2), (ex + tx * 5.0, ey + ty * 5.0)]
    c.polygon([(ex + nx * 5.0, ey + ny * 5.0), (ex - nx * 5.0, ey - ny * 5.0), (ex + tx * 6.4, ey + ty * 6.4)], OUTLINE)
    c.stroke([pts], width, fill)
    c.polygon(head, fill)


def tb_loop(c):
    circular_arrow(c, 12, 12, 7.0, 200, 470, 2.6, vgrad(rgb('#FFC15A'), rgb('#E06A10'), 3, 21))


def tb_refresh(c):
    g = vgrad(rgb('#7EE07A'), rgb('#22963A'), 3, 21)
    circular_arrow(c, 12, 12, 7.0, 200, 330, 2.4, g)
    circular_arrow(c, 12, 12, 7.0, 20, 150, 2.4, g)


def tb_help(c):
    c.circle(12, 12, 10.5, OUTLINE)
    c.circle(12, 12, 9.5, vgrad(rgb('#6FA8FF'), rgb('#1E4AA0'), 2, 22))
    paths, _ = text_paths('?', 8.6, 5.0, 13.0)
    c.stroke(paths, 2.4, rgb('#FFFFFF'))


TOOLS = {
    'zs_new': tb_new, 'zs_save': tb_save, 'zs_group_edit': tb_group_edit,
    'zs_group_reset': tb_group_reset, 'zs_unprotect': tb_unprotect,
    'zs_delete': tb_delete, 'zs_stop': tb_stop, 'zs_noloop': tb_noloop,
    'zs_refresh': tb_refresh, 'zs_help': tb_help, 'zs_protect': tb_protect,
    'zs_play': tb_play, 'zs_loop': tb_loop,
}


def disabled(canvas):
    """The greyed, flattened twin a disabled tool shows."""
    out = Canvas(canvas.w, canvas.h)
    for y in range(canvas.h):
        for x in range(canvas.w):
            r, g, b, a = canvas.px[y][x]
            lum = 0.3 * r + 0.59 * g + 0.11 * b
            v = 0.55 + lum * 0.35
            out.px[y][x] = [v, v, v, a]
    return out


# Program icon (16 x 16) ---------------------------------------------------
def program_icon():
    c = Canvas(16, 16)
    c.rrect(0.5, 0.5, 15.5, 15.5, 3.0, rgb('#0A0C12'))
    c.rrect(1.5, 1.5, 14.5, 14.5, 2.4, vgrad(rgb('#3A4150'), rgb('#14171E'), 1, 15))
    paths, _ = text_paths('V', 3.4, 3.2, 8.6)
    c.stroke(paths, 3.4, rgb('#003399'))
    c.stroke(paths, 1.8, rgb('#33B0FF'))
    c.stroke(paths, 0.8, rgb('#DDFFFF'))
    c.circle(12.6, 12.6, 1.3, rgb('#FF3B2F'))
    return c


# Loop group programmer ------------------------------------------------------
def loop_pad():
    c = Canvas(66, 47)
    c.rrect(0.5, 0.5, 65.5, 46.5, 6, vgrad(rgb('#5A5E66'), rgb('#1E2026'), 0, 47))
    c.rrect(2.5, 2.5, 63.5, 44.5, 5, rgb('#15171B'))
    face = vgrad(rgb('#7B8089'), rgb('#3E424A'), 3, 44)
    c.rrect(3.5, 3.5, 62.5, 43.5, 4.5, face)
    # Soft sheen on the rubber near its top edge.
    c.rrect(6, 4.5, 60, 12, 3.5, lambda x, y: (0.62, 0.65, 0.70) if y < 8 else (0.55, 0.58, 0.62))
    # Fine grip ridges in the middle of the pad.
    for i in range(5):
        x = 26 + i * 3.5
        c.stroke([[(x, 33.5), (x, 39.5)]], 1.0, rgb('#33363C'))
    return c


def state_led(lit):
    c = Canvas(9, 20, bg=(0.1, 0.1, 0.11))
    c.rrect(0.0, 0.0, 9.0, 20.0, 2.0, rgb('#2A2C30'))
    if lit:
        c.rrect(1.5, 1.5, 7.5, 18.5, 2.0, rgb('#1F7A1F'))
        c.rrect(2.0, 2.0, 7.0, 18.0, 1.8, vgrad(rgb('#9CFF8A'), rgb('#2FD12F'), 2, 18))
        c.rrect(3.2, 3.5, 5.8, 10.0, 1.2, rgb('#E8FFE0'))
    else:
        c.rrect(1.5, 1.5, 7.5, 18.5, 2.0, rgb('#0D1A0D'))
        c.rrect(2.0, 2.0, 7.0, 18.0, 1.8, vgrad(rgb('#2E4A2E'), rgb('#162616'), 2, 18))
        c.rrect(3.4, 3.5, 5.6, 7.5, 1.0, rgb('#3C5A3C'))
    return c


def invalid_overlay():
    c = Canvas(20, 20)
    c.circle(10, 10, 9.6, rgb('#5A0A06'))
    c.ring(10, 10, 6.2, 8.8, rgb('#E8281E'))
    c.stroke([[(5.6, 5.6), (14.4, 14.4)]], 2.8, rgb('#E8281E'))
    return c


# Control strip ----------------------------------------------------------------
def lamp(kind):
    c = Canvas(30, 30)
    c.circle(15, 15, 14.6, vgrad(rgb('#F4F6FA'), rgb('#5E6470'), 0, 30))
    c.circle(15, 15, 12.4, vgrad(rgb('#4A4F58'), rgb('#D8DCE2'), 2, 28))
    c.circle(15, 15, 11.0, rgb('#1A1B1F'))
    if kind == 'active':
        c.circle(15, 15, 10.2, lambda x, y: glow(x, y, 15, 15, 10.2, rgb('#FFF2B0'), rgb('#FF3A1A'), rgb('#A01008')))
        c.circle(12, 11, 3.0, rgb('#FFF8E6'))
    elif kind == 'passive':
        c.circle(15, 15, 10.2, lambda x, y: glow(x, y, 15, 15, 10.2, rgb('#8A2A22'), rgb('#5A1410'), rgb('#2E0806')))
        c.circle(12, 11, 2.4, rgb('#B0706A'))
    else:
        c.circle(15, 15, 10.2, lambda x, y: glow(x, y, 15, 15, 10.2, rgb('#8C8E92'), rgb('#6A6C70'), rgb('#46484C')))
        c.circle(12, 11, 2.2, rgb('#A6A8AC'))
    return c


def glow(x, y, cx, cy, r, core, mid, edge):
    t = math.hypot(x - cx + 2, y - cy + 2) / r
    if t < 0.5:
        a, b, u = core, mid, t / 0.5
    else:
        a, b, u = mid, edge, min(1.0, (t - 0.5) / 0.5)
    return tuple(a[i] + (b[i] - a[i]) * u for i in range(3))


def transfer_icon():
    c = Canvas(16, 16)
    blue = rgb('#2F6FD6')
    c.stroke([[(2, 5), (12, 5)]], 2.2, blue)
    c.polygon([(10.5, 1.5), (15, 5), (10.5, 8.5)], blue)
    green = rgb('#2E9E3A')
    c.stroke([[(4, 11), (14, 11)]], 2.2, green)
    c.polygon([(5.5, 7.5), (1, 11), (5.5, 14.5)], green)
    return c


def memory_icon():
    c = Canvas(16, 16)
    for i in range(4):
        x = 4.5 + i * 2.3
        c.stroke([[(x, 1), (x, 15)]], 1.0, rgb('#B8A040'))
        y = 4.5 + i * 2.3
        c.stroke([[(1, y), (15, y)]], 1.0, rgb('#B8A040'))
    c.rrect(3, 3, 13, 13, 1.2, rgb('#15171B'))
    c.rrect(4, 4, 12, 12, 0.8, vgrad(rgb('#4A4F58'), rgb('#22252B'), 4, 12))
    c.circle(6, 6, 0.9, rgb('#9AA2B0'))
    return c


def metal_tile():
    w, h = 200, 50
    rnd = random.Random(2026)
    c = Canvas(w, h, bg=(0, 0, 0))
    # Brushing: a random level per row, plus streaks along each row whose
    # noise wraps around at the tile's width so tiles join seamlessly.
    row_level = [rnd.uniform(-0.035, 0.035) for _ in range(h)]
    for y in range(h):
        raw = [rnd.uniform(-1, 1) for _ in range(w)]
        k = 9
        streak = [sum(raw[(x + d) % w] for d in range(-k, k + 1)) / (2 * k + 1) for x in range(w)]
        for x in range(w):
            fine = rnd.uniform(-0.012, 0.012)
            v = 0.74 + row_level[y] + streak[x] * 0.09 + fine
            v += 0.02 * math.sin(2 * math.pi * x / w)
            c.px[y][x] = [v * 0.98, v * 0.99, v * 1.02, 1.0]
    return c


def logo():
    w, h = 243, 45
    c = Canvas(w, h)
    c.rrect(0.5, 0.5, w - 0.5, h - 0.5, 7, vgrad(rgb('#6E737C'), rgb('#202228'), 0, h))
    c.rrect(2, 2, w - 2, h - 2, 6, vgrad(rgb('#23262D'), rgb('#090A0D'), 2, h - 2))
    # A row of small program LEDs under the name, like the unit's front.
    for i in range(6):
        x = 193 + i * 8
        c.circle(x, 36.5, 2.0, rgb('#0A0B0E'))
        c.circle(x, 36.5, 1.4, rgb('#33B0FF') if i % 2 == 0 else rgb('#12304A'))
    size = 22.0
    name, width = text_paths('Vortel', 0, 0, size, slant=0.18)
    pro, pro_w = text_paths('Pro', 0, 0, size, slant=0.18)
    gap = 0.45 * size
    total = width + gap + pro_w
    x0 = (w - total) / 2.0 - 4
    y0 = 9.5
    name, _ = text_paths('Vortel', x0, y0, size, slant=0.18)
    pro, _ = text_paths('Pro', x0 + width + gap, y0, size, slant=0.18)
    c.stroke(name, 5.0, rgb('#2A2D33'))
    c.stroke(name, 3.2, vgrad(rgb('#FFFFFF'), rgb('#8E96A4'), y0, y0 + size))
    c.stroke(pro, 6.5, rgb('#003399'))
    c.stroke(pro, 4.2, rgb('#0099FF'))
    c.stroke(pro, 2.0, rgb('#CCFFFF'))
    return c


def main():
    for name, draw in TOOLS.items():
        canvas = Canvas(24, 24)
        draw(canvas)
        write_xpm(canvas, 'toolbar/%s.xpm' % name)
        write_xpm(disabled(canvas), 'toolbar/%s__off.xpm' % name)
    write_xpm(program_icon(), 'icons/ZSIcon.xpm')
    write_xpm(loop_pad(), 'bitmaps/looppad.xpm')
    write_xpm(state_led(True), 'bitmaps/playing.xpm')
    write_xpm(state_led(False), 'bitmaps/muted.xpm')
    write_xpm(invalid_overlay(), 'bitmaps/invalid.xpm')
    for kind in ('passive', 'active', 'off'):
        write_xpm(lamp(kind), 'bitmaps/circle_%s.xpm' % kind)
    write_xpm(transfer_icon(), 'bitmaps/zs_transfer.xpm')
    write_xpm(memory_icon(), 'bitmaps/zs_memory.xpm')
    write_xpm(metal_tile(), 'textures/metal_bg.xpm')
    write_xpm(logo(), 'bitmaps/VTProLogo.xpm')


if __name__ == '__main__':
    main()
