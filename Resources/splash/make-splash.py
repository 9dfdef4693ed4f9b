#!/usr/bin/env python3
"""Draws the start-up splash picture, splash.jpg, beside this script.

Only the standard library draws: the picture is computed at three times its
size, averaged down for smooth edges, written as a PPM and handed to cjpeg
(Debian package libjpeg-turbo-progs). The program lays three lines of black
text over the picture at (8, 90), so that area stays plain and light.

    python3 Resources/splash/make-splash.py
"""
import os
import subprocess
import sys
import tempfile

WIDTH, HEIGHT = 480, 270
SS = 3  # supersampling factor

# A 5 by 7 pixel font, enough for the names drawn here.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    " ": ["00000"] * 7,
}


class Canvas:
    def __init__(self, width, height):
        self.w = width * SS
        self.h = height * SS
        self.px = bytearray(self.w * self.h * 3)

    def blend(self, x, y, colour, alpha=1.0):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 3
            for c in range(3):
                self.px[i + c] = int(self.px[i + c] * (1 - alpha) + colour[c] * alpha + 0.5)

    def rect(self, x0, y0, x1, y1, colour, alpha=1.0):
        """Fills [x0, x1) x [y0, y1), given in picture pixels."""
        for y in range(int(y0 * SS), int(y1 * SS)):
            for x in range(int(x0 * SS), int(x1 * SS)):
                self.blend(x, y, colour, alpha)

    def gradient(self, y0, y1, top, bottom):
        for y in range(int(y0 * SS), int(y1 * SS)):
            t = (y - y0 * SS) / max(1, (y1 - y0) * SS - 1)
            colour = [int(top[c] + (bottom[c] - top[c]) * t) for c in range(3)]
            row = bytes(colour) * self.w
            self.px[y * self.w * 3:(y + 1) * self.w * 3] = row

    def rounded(self, x0, y0, x1, y1, r, colour, alpha=1.0):
        sx0, sy0, sx1, sy1, sr = (int(v * SS) for v in (x0, y0, x1, y1, r))
        for y in range(sy0, sy1):
            for x in range(sx0, sx1):
                dx = max(sx0 + sr - x, 0, x - (sx1 - 1 - sr))
                dy = max(sy0 + sr - y, 0, y - (sy1 - 1 - sr))
                if dx * dx + dy * dy <= sr * sr:
                    self.blend(x, y, colour, alpha)

    def text(self, x, y, text, scale, colour, spacing=1):
        """Draws text with the pixel font; each font pixel a softened square."""
        for ch in text:
            glyph = FONT[ch]
            for gy, row in enumerate(glyph):
                for gx, bit in enumerate(row):
                    if bit == "1":
                        px = x + gx * scale
                        py = y + gy * scale
                        self.rounded(px, py, px + scale, py + scale, scale * 0.12, colour)
            x += (5 + spacing) * scale

    def segment_digit(self, x, y, w, h, segments, on, off):
        """A seven-segment digit; segments is a string of lit letters a-g."""
        t = w * 0.2
        bars = {
            "a": (x + t, y, x + w - t, y + t),
            "b": (x + w - t, y + t, x + w, y + h / 2 - t / 2),
            "c": (x + w - t, y + h / 2 + t / 2, x + w, y + h - t),
            "d": (x + t, y + h - t, x + w - t, y + h),
            "e": (x, y + h / 2 + t / 2, x + t, y + h - t),
            "f": (x, y + t, x + t, y + h / 2 - t / 2),
            "g": (x + t, y + h / 2 - t / 2, x + w - t, y + h / 2 + t / 2),
        }
        for name, (x0, y0, x1, y1) in bars.items():
            self.rounded(x0, y0, x1, y1, t * 0.45, on if name in segments else off)

    def wave(self, y_mid, amplitude, colour, thickness):
        """A loop-like waveform across the picture: decaying bursts on a beat."""
        import math
        beat = self.w / 8.0
        for x in range(self.w):
            phase = (x % beat) / beat
            env = math.exp(-4.0 * phase)
            v = env * math.sin(2 * math.pi * x / (SS * 5.0)) * amplitude * SS
            cy = y_mid * SS + v
            half = thickness * SS / 2
            for y in range(int(cy - half), int(cy + half) + 1):
                self.blend(x, y, colour, 0.85)

    def downsampled(self):
        out = bytearray(WIDTH * HEIGHT * 3)
        n = SS * SS
        for y in range(HEIGHT):
            for x in range(WIDTH):
                for c in range(3):
                    total = 0
                    for sy in range(SS):
                        base = ((y * SS + sy) * self.w + x * SS) * 3 + c
                        for sx in range(SS):
                            total += self.px[base + sx * 3]
                    out[(y * WIDTH + x) * 3 + c] = (total + n // 2) // n
        return out


def draw():
    navy_top, navy_bottom = (18, 30, 46), (40, 66, 92)
    orange = (247, 148, 29)
    white = (255, 255, 255)
    red_on, red_off = (255, 48, 40), (52, 18, 20)

    cv = Canvas(WIDTH, HEIGHT)
    cv.gradient(0, HEIGHT, (255, 255, 255), (232, 237, 242))
    # Title band.
    cv.gradient(0, 80, navy_top, navy_bottom)
    cv.rect(0, 80, WIDTH, 83, orange)
    cv.text(16, 12, "VORTEL PRO", 5, white)
    cv.text(18, 56, "ARRANGER", 2, orange, spacing=2)
    # The unit's program display, showing "-01".
    cv.rounded(360, 14, 464, 66, 6, (10, 10, 12))
    cv.segment_digit(372, 22, 20, 36, "g", red_on, red_off)
    cv.segment_digit(400, 22, 20, 36, "abcdef", red_on, red_off)
    cv.segment_digit(428, 22, 20, 36, "bc", red_on, red_off)
    # The six loop pads, to the right of the text area.
    pads = [(58, 132, 201), (63, 168, 120), (247, 148, 29),
            (214, 69, 65), (142, 90, 184), (40, 170, 180)]
    for i, (letter, colour) in enumerate(zip("ABCDEF", pads)):
        px = 316 + (i % 3) * 52
        py = 96 + (i // 3) * 52
        cv.rounded(px + 2, py + 3, px + 46, py + 47, 7, (0, 0, 0), 0.18)
        cv.rounded(px, py, px + 44, py + 44, 7, colour)
        cv.rounded(px + 3, py + 3, px + 41, py + 20, 6, white, 0.18)
        cv.text(px + 15, py + 12, letter, 3, white)
    # A loop running along the bottom, then the maker.
    cv.wave(222, 16, (58, 132, 201), 2.2)
    cv.rect(0, 250, WIDTH, HEIGHT, navy_top)
    cv.text(WIDTH - 12 - 9 * 12, 254, "ZANTSOUND", 2, white)
    return cv.downsampled()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    pixels = draw()
    with tempfile.TemporaryDirectory() as work:
        ppm = os.path.join(work, "splash.ppm")
        with open(ppm, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (WIDTH, HEIGHT))
            f.write(pixels)
        out = os.path.join(here, "splash.jpg")
        with open(out, "wb") as f:
            subprocess.run(["cjpeg", "-quality", "92", "-optimize", ppm], stdout=f, check=True)
    print(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
