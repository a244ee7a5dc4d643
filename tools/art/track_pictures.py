#!/usr/bin/env python3
"""The track pictures of the shop's track tiles and the level screen's track picker.

Each picture is the whole track as the race shows it, in miniature and portrait: the road drawn
from the track's own centre line, width and road colours (scripts/tracks, the same layouts the
track data and road pictures come from), on a simplified ground of its theme (the beach with its
cove, the river with its banks, the cave with its lava), in a rounded frame.

    python3 tools/art/track_pictures.py      (also run by make_sprites.py)

Writes assets/sprites/shop/track0N.svg and assets/sprites/ui/track0N.svg.
"""
import math
import os
import random
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "scripts", "tracks"))

import layouts  # noqa: E402
import scenery  # noqa: E402
import svgkit as k  # noqa: E402
import trackbuild  # noqa: E402
import trackgeom as g  # noqa: E402

U = g.PX_PER_UNIT
W, H = 720, 1280
OUT = "#2a1b3d"
#: Frame around the picture, in picture pixels (the picture is drawn at 720 x 1280).
MARGIN = 46
RADIUS = 70
#: Sizes on screen: the shop tile's picture and the level screen's picker.
SIZES = {"shop": (112, 176), "ui": (140, 220)}


def P(p):
    return g.to_px(*p)


def palm(svg, x, y, r, rng):
    svg.circle(x + r * 0.25, y + r * 0.3, r * 0.9, fill="#000000", opacity=0.14)
    for i in range(7):
        a = i * math.tau / 7 + rng.uniform(-0.2, 0.2)
        tip = (x + math.cos(a) * r, y + math.sin(a) * r)
        side = (math.cos(a + 1.5) * r * 0.28, math.sin(a + 1.5) * r * 0.28)
        mid = (x + math.cos(a) * r * 0.5, y + math.sin(a) * r * 0.5)
        svg.path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
            k.f(x), k.f(y), k.f(mid[0] + side[0]), k.f(mid[1] + side[1]), k.f(tip[0]), k.f(tip[1]),
            k.f(mid[0] - side[0]), k.f(mid[1] - side[1]), k.f(x), k.f(y)),
            fill="#3fae3a" if i % 2 else "#2f9a34", stroke=OUT, sw=5)
    svg.circle(x, y, r * 0.16, fill="#8a5a2b", stroke=OUT, sw=4)


def umbrella(svg, x, y, r, a, b):
    svg.circle(x + 8, y + 10, r, fill="#000000", opacity=0.14)
    for i in range(8):
        a0, a1 = i * math.tau / 8, (i + 1) * math.tau / 8
        svg.path("M%s,%s L%s,%s L%s,%s Z" % (k.f(x), k.f(y), k.f(x + math.cos(a0) * r), k.f(y + math.sin(a0) * r),
                                              k.f(x + math.cos(a1) * r), k.f(y + math.sin(a1) * r)),
                 fill=a if i % 2 else b)
    svg.circle(x, y, r, stroke=OUT, sw=5)
    svg.circle(x, y, 6, fill="#ffffff", stroke=OUT, sw=3)


def ground_beach(svg, track, rng):
    svg.rect(0, 0, W, H, fill=svg.linear([(0, "#ffe6a6"), (1, "#f7cf7f")], 0, 0, 0, H))
    for _ in range(10):
        x, y = rng.uniform(60, 660), rng.uniform(120, 1200)
        svg.path(k.smooth_closed(k.blob(x, y, rng.uniform(40, 80), rng, 8, 0.2)), fill="#fff1c9", opacity=0.5)
    svg.path("M0,0 H720 V70 Q600,96 480,74 Q360,52 240,78 Q120,100 0,72 Z",
             fill=svg.linear([(0, "#1a8fd0"), (1, "#39cbe3")], 0, 0, 0, 100))
    svg.path("M0,72 Q120,100 240,78 Q360,52 480,74 Q600,96 720,70", stroke="#ffffff", sw=10)
    cx, cy = P(track.desc["cove"]["centre"])
    cr = track.desc["cove"]["radius"] * U
    svg.circle(cx, cy, cr + 18, fill="#e8bd6e")
    svg.circle(cx, cy, cr, fill=svg.radial([(0, "#1582c4"), (0.7, "#27b3dc"), (1, "#4fd6ea")], cx, cy, cr),
               stroke="#ffffff", sw=10)
    jx, jy = P(track.desc["cove"]["jetty"])
    svg.rect(jx - 10, jy - 22, 160, 44, 8, fill="#b57a45", stroke=OUT, sw=6)
    for (x, y) in ((240, 400), (275, 540), (360, 600), (335, 750), (240, 930)):
        palm(svg, x, y, 62, rng)
    umbrella(svg, 485, 465, 44, "#e8333a", "#ffffff")
    umbrella(svg, 50, 690, 40, "#3b7cf2", "#ffd23f")
    umbrella(svg, 690, 1140, 40, "#ff8a2a", "#3b7cf2")


def ground_log(svg, track, rng):
    svg.rect(0, 0, W, H, fill=svg.linear([(0, "#37b3e0"), (1, "#1f86c0")], 0, 0, 0, H))
    for _ in range(26):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        svg.path("M%s,%s q10,30 0,60" % (k.f(x), k.f(y)), stroke="#8fe0f7", sw=6, opacity=0.6)
    for (bx0, by0, bx1, by1) in track.desc["banks"]:
        (x0, y1), (x1, y0) = P((bx0, by0)), P((bx1, by1))
        x0, x1 = max(x0, -60), min(x1, W + 60)
        y0, y1 = max(y0, -60), min(y1, H + 60)
        svg.rect(x0, y0, x1 - x0, y1 - y0, 40, fill="#6cc04a", stroke=OUT, sw=8)
    for (p, r) in track.desc["trees"]:
        x, y = P(p)
        x, y = min(max(x, 70), W - 70), min(max(y, 70), H - 70)
        R = r * U * 0.85
        svg.circle(x + 8, y + 10, R, fill="#000000", opacity=0.16)
        svg.circle(x, y, R, fill="#2f8f2a", stroke=OUT, sw=7)
        svg.circle(x - R * 0.3, y - R * 0.3, R * 0.45, fill="#5fcf4a")
    for (a, b, r) in track.desc["fan_logs"]:
        (x0, y0), (x1, y1) = P(a), P(b)
        svg.line(x0, y0, x1, y1, stroke=OUT, sw=r * U + 10)
        svg.line(x0, y0, x1, y1, stroke="#a86b3c", sw=r * U)


def ground_cave(svg, track, rng):
    svg.rect(0, 0, W, H, fill=svg.radial([(0, "#564474"), (0.7, "#3b2d55"), (1, "#281d3d")], W / 2, H / 2, H * 0.62))
    for _ in range(14):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        svg.path(k.smooth_closed(k.blob(x, y, rng.uniform(30, 70), rng, 7, 0.3)), fill="#2e2344", opacity=0.5)
    ly = P((0, -5.78))[1]
    svg.path("M-10,%d L-10,%d Q180,%d 360,%d Q540,%d 730,%d L730,%d Z" % (H + 10, ly, ly - 20, ly, ly + 20, ly, H + 10),
             fill=svg.linear([(0, "#fff27a"), (0.35, "#ffb02e"), (1, "#e0341c")], 0, ly, 0, H), stroke=OUT, sw=8)
    for (p, rx, ry) in track.desc["lava_pools"]:
        x, y = P(p)
        svg.ellipse(x, y, rx * U + 30, ry * U + 26, fill="#ff7a1f", opacity=0.35)
        svg.ellipse(x, y, rx * U, ry * U, fill=svg.radial([(0, "#fff07a"), (0.5, "#ff9a1f"), (1, "#e8333a")], x, y, rx * U),
                    stroke=OUT, sw=8)
    colours = ["#5ff2ff", "#ff6bd5", "#7cff6b", "#ffd23f"]
    for (p, r, c) in track.desc["crystals"]:
        x, y = P(p)
        x, y = min(max(x, 60), W - 60), min(max(y, 60), H - 60)
        R = r * U
        col = colours[c % len(colours)]
        svg.circle(x, y, R * 1.4, fill=col, opacity=0.2)
        svg.poly([(x - R * 0.5, y + R * 0.6), (x - R * 0.2, y - R), (x + R * 0.3, y - R * 0.7), (x + R * 0.5, y + R * 0.6)],
                 fill=col, stroke=OUT, sw=6)


GROUNDS = {"beach": ground_beach, "log": ground_log, "cave": ground_cave}
STYLES = {"beach": scenery.BEACH_STYLE, "log": scenery.LOG_STYLE, "cave": scenery.CAVE_STYLE}


def road(svg, track, style):
    w = track.width
    d = k.centre_path(track)
    svg.group("translate(10,14)")
    svg.path(d, stroke="#000000", sw=(w + 0.3) * U, opacity=0.2)
    svg.end()
    svg.path(d, stroke=OUT, sw=(w + 0.34) * U)
    svg.path(d, stroke=style["band"], sw=(w + 0.18) * U)
    if style.get("band_stripe"):
        seg = style.get("stripe_len", 0.2) * 2.0
        n = int(round(track.L / seg))
        step = track.L / n
        for side in (1, -1):
            inner, outer = side * (w / 2 - 0.05), side * (w / 2 + 0.09)
            for i in range(0, n, 2):
                svg.poly(k.road_quad(track, i * step, (i + 1) * step, inner, outer), fill=style["band_stripe"])
    svg.path(d, stroke=OUT, sw=(w - 0.06) * U, opacity=0.6)
    svg.path(d, stroke=style["surface"], sw=(w - 0.12) * U)
    if style.get("surface_centre"):
        svg.path(d, stroke=style["surface_centre"], sw=(w - 0.55) * U, opacity=0.6)
    cross = track.crossing
    if cross:
        # The bridge: the upper road crosses on a wooden deck between raised walls.
        half = track.desc["cover"]["half_length"]
        s = cross["s_upper"]
        deck = k.piece_path(track, s - half, s + half)
        svg.path(deck, stroke=OUT, sw=(w + 0.34) * U, cap="butt")
        svg.path(deck, stroke="#8c8799", sw=(w + 0.18) * U, cap="butt")
        svg.path(deck, stroke="#b57a45", sw=(w - 0.12) * U, cap="butt")
        for i in range(1, 8):
            t = s - half + 2 * half * i / 8
            q = k.road_quad(track, t - 0.02, t + 0.02, -(w / 2 - 0.06), w / 2 - 0.06)
            svg.poly(q, fill="#7b4a24")
    # The start line: two rows of big checks, readable at the picture's size.
    cells = 5
    size = (w - 0.12) / cells
    half = (w - 0.12) / 2
    for row in range(2):
        for c in range(cells):
            o0, o1 = half - c * size, half - (c + 1) * size
            s0 = -size + row * size
            svg.poly(k.road_quad(track, s0, s0 + size, o0, o1), fill="#ffffff" if (row + c) % 2 == 0 else OUT)


def picture(track):
    svg = k.Svg(W, H)
    rng = random.Random(3000 + track.index)
    GROUNDS[track.name](svg, track, rng)
    road(svg, track, STYLES[track.name])
    # The frame: a cream band with the dark outline, covering whatever the ground drew past the
    # picture's edge (no clip paths in the art).
    m = MARGIN
    outer = rounded(-m, -m, W + 2 * m, H + 2 * m, RADIUS + m * 0.6)
    inner = rounded(6, 6, W - 12, H - 12, RADIUS - 20)
    svg.path(outer + " " + inner, fill="#fff7e6", extra='fill-rule="evenodd"')
    svg.path(inner, stroke=OUT, sw=12)
    svg.path(outer, stroke=OUT, sw=14)
    svg.path(rounded(-m * 0.55, -m * 0.55, W + m * 1.1, H + m * 1.1, RADIUS + m * 0.3), stroke="#ffffff", sw=8, opacity=0.8)
    return svg


def rounded(x, y, w, h, r):
    return ("M%s,%s H%s A%s,%s 0 0 1 %s,%s V%s A%s,%s 0 0 1 %s,%s H%s A%s,%s 0 0 1 %s,%s V%s A%s,%s 0 0 1 %s,%s Z" % tuple(
        k.f(v) for v in (x + r, y, x + w - r, r, r, x + w, y + r, y + h - r, r, r, x + w - r, y + h,
                         x + r, r, r, x, y + h - r, y + r, r, r, x + r, y)))


def svg_text(svg, width, height):
    m = MARGIN + 8
    body = svg.text().split("\n", 1)[1]
    head = '<svg xmlns="http://www.w3.org/2000/svg" width="%dpx" height="%dpx" viewBox="%d %d %d %d">' % (
        width, height, -m, -m, W + 2 * m, H + 2 * m)
    return head + "\n" + body


def write_all(register=None):
    tracks = [trackbuild.Track(fn()) for fn in layouts.ALL]
    for t in tracks:
        svg = picture(t)
        for sheet, (w, h) in SIZES.items():
            name = "track%02d" % (t.index + 1)
            path = os.path.join(ROOT, "assets", "sprites", sheet, name + ".svg")
            with open(path, "w") as out:
                out.write(svg_text(svg, w, h))
            if register is not None:
                purpose = ("shop item: track %d (%s)" if sheet == "shop" else "track picker: track %d (%s)") % (
                    t.index + 1, t.name)
                register.append((sheet, name, w, h, purpose))


if __name__ == "__main__":
    write_all()
