#!/usr/bin/env python3
"""Draws the particle sprites of the effect layers and completion effects (assets/LayerFXPrefabs/Sprites).

Soft-edged shapes with anti-aliased borders, white unless the shape has its own colours (the
rainbow), so the emitters tint them. Pure Python and zlib: run it from the repository root;
two runs write the same bytes.
"""
import math
import os
import struct
import zlib

OUT = os.path.join("assets", "LayerFXPrefabs", "Sprites")


def write_png(path, width, height, pixels):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            r, g, b, a = pixels[(height - 1 - y) * width + x]
            rows += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def clamp(v, lo=0.0, hi=1.0):
    return max(lo, min(hi, v))


def draw(name, width, height, coverage, colour=lambda u, v: (1.0, 1.0, 1.0)):
    """coverage(u, v) in 0..1 with u, v in -1..1 (v up); 4x4 samples a pixel."""
    pixels = []
    for y in range(height):
        for x in range(width):
            total = 0.0
            for sy in range(4):
                for sx in range(4):
                    u = ((x + (sx + 0.5) / 4) / width) * 2 - 1
                    v = ((y + (sy + 0.5) / 4) / height) * 2 - 1
                    total += coverage(u, v)
            a = clamp(total / 16)
            cu = ((x + 0.5) / width) * 2 - 1
            cv = ((y + 0.5) / height) * 2 - 1
            r, g, b = colour(cu, cv)
            pixels.append((round(clamp(r) * 255), round(clamp(g) * 255), round(clamp(b) * 255), round(a * 255)))
    write_png(os.path.join(OUT, name + ".png"), width, height, pixels)


def glow(u, v):
    d = math.hypot(u, v)
    return clamp(1 - d) ** 2


def star(u, v, points=5, inner=0.42):
    d = math.hypot(u, v)
    angle = math.atan2(u, v)
    sector = 2 * math.pi / points
    t = abs(((angle % sector) / sector) * 2 - 1)  # 1 at a tip, 0 between tips
    edge = inner + (0.95 - inner) * t ** 1.6
    body = clamp((edge - d) * 12)
    return max(body, 0.45 * glow(u, v))


def sparkle(u, v):
    # Four thin rays and a bright core.
    ray = max(clamp(1 - abs(u) * 14) * clamp(1 - abs(v)), clamp(1 - abs(v) * 14) * clamp(1 - abs(u)))
    return clamp(ray + glow(u * 1.6, v * 1.6))


def petal(u, v):
    # A teardrop: round at the top, pointed at the stem, with a soft rim.
    y = (v + 1) / 2
    half = 0.78 * math.sin(math.pi * y ** 0.8) * (0.6 + 0.4 * y)
    return clamp((half - abs(u)) * 10) * clamp((0.98 - abs(v)) * 10)


def petal_colour(u, v):
    shade = 0.82 + 0.18 * (v + 1) / 2
    return (1.0, shade, shade + 0.04 * (1 - abs(u)))


def drop(u, v):
    # A thin streak, brightest at its lower end.
    along = (v + 1) / 2
    return clamp(1 - abs(u) * 2.2) ** 1.5 * clamp(1.15 - along) * clamp((1 - abs(v)) * 8)


def streak(u, v):
    across = clamp(1 - abs(v) * 1.6) ** 2
    return across * clamp(1 - abs(u)) ** 0.7 * clamp((1 - abs(u)) * 6)


def snowflake(u, v):
    d = math.hypot(u, v)
    best = 0.0
    for k in range(6):
        a = k * math.pi / 3
        cu, cv = math.sin(a), math.cos(a)
        along = u * cu + v * cv
        across = abs(-u * cv + v * cu)
        if 0 <= along <= 0.92:
            best = max(best, clamp((0.07 - across) * 30))
            # Side branches two thirds out.
            for at in (0.45, 0.68):
                bu = u - cu * at
                bv = v - cv * at
                for side in (1, -1):
                    ba = a + side * math.pi / 4
                    su, sv = math.sin(ba), math.cos(ba)
                    bal = bu * su + bv * sv
                    bac = abs(-bu * sv + bv * su)
                    if 0 <= bal <= 0.24:
                        best = max(best, clamp((0.05 - bac) * 30))
    return clamp(best + 0.5 * clamp(0.2 - d) * 5)


RAINBOW = [(0.95, 0.30, 0.35), (1.0, 0.62, 0.25), (1.0, 0.88, 0.35), (0.45, 0.85, 0.45), (0.35, 0.7, 1.0),
           (0.55, 0.45, 0.95)]


def rainbow(u, v):
    r = math.hypot(u, v + 1)  # centred below the sprite's bottom edge
    inner, outer = 1.2, 1.95
    band = clamp((r - inner) * 20) * clamp((outer - r) * 20)
    fade = clamp((v + 1) * 1.5)  # feet fade out
    return band * fade * 0.85


def rainbow_colour(u, v):
    r = math.hypot(u, v + 1)
    t = clamp((1.95 - r) / 0.75, 0, 0.999)
    i = t * (len(RAINBOW) - 1)
    a, b = RAINBOW[int(i)], RAINBOW[min(int(i) + 1, len(RAINBOW) - 1)]
    f = i - int(i)
    return tuple(a[k] + (b[k] - a[k]) * f for k in range(3))


def beam(u, v):
    # A cone of light opening downwards from the top centre.
    depth = (1 - v) / 2  # 0 at the top, 1 at the bottom
    half = 0.08 + 0.9 * depth
    return clamp((half - abs(u)) / max(half, 1e-3) * 2.5) ** 1.5 * (0.75 - 0.45 * depth) * clamp((1 - v) * 6)


def confetti(u, v):
    # A small rounded strip.
    return clamp((0.92 - abs(u)) * 12) * clamp((0.45 - abs(v)) * 12)


def main():
    os.makedirs(OUT, exist_ok=True)
    draw("fx_confetti", 32, 32, confetti)
    draw("fx_glow", 64, 64, glow)
    draw("fx_star", 64, 64, star)
    draw("fx_sparkle", 64, 64, sparkle)
    draw("fx_petal", 48, 64, petal, petal_colour)
    draw("fx_drop", 16, 64, drop)
    draw("fx_streak", 128, 16, streak)
    draw("fx_snowflake", 64, 64, snowflake)
    draw("fx_rainbow", 256, 128, rainbow, rainbow_colour)
    draw("fx_beam", 128, 256, beam)


if __name__ == "__main__":
    main()
