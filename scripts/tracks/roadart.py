"""Paints the road itself: outline, edge band, surface, surface detail, start line, grid.

The road is drawn as strokes of the exact centre line, so its edges fall on the barrier
chains of the track data: the band straddles the wall the riders bump into.
"""

import math

import svgkit as k
import trackgeom as g

U = g.PX_PER_UNIT


def paint_road(svg, track, style, rng):
    w = track.width
    d = k.centre_path(track)
    # Soft drop shadow, outline, band, surface.
    svg.group("translate(5,7)")
    svg.path(d, stroke="#000000", sw=(w + 0.3) * U, opacity=0.16)
    svg.end()
    svg.path(d, stroke=k.OUTLINE, sw=(w + 0.26) * U)
    svg.path(d, stroke=style["band"], sw=(w + 0.14) * U)
    if style.get("band_stripe"):
        paint_band_stripes(svg, track, style["band_stripe"], style.get("stripe_len", 0.2))
    svg.path(d, stroke=k.OUTLINE, sw=(w - 0.1) * U, opacity=0.55)
    svg.path(d, stroke=style["surface"], sw=(w - 0.14) * U)
    if style.get("surface_centre"):
        svg.path(d, stroke=style["surface_centre"], sw=(w - 0.5) * U, opacity=0.55)
    style["detail"](svg, track, rng)
    paint_start_line(svg, track)
    paint_grid(svg, track, style.get("grid_colour", "#ffffff"))


def paint_band_stripes(svg, track, colour, seg):
    w = track.width
    n = int(round(track.L / seg))
    step = track.L / n
    for side in (1, -1):
        inner, outer = side * (w / 2 - 0.07), side * (w / 2 + 0.07)
        for i in range(0, n, 2):
            q = k.road_quad(track, i * step, (i + 1) * step, inner, outer)
            svg.poly(q, fill=colour)


def paint_start_line(svg, track):
    w = track.width - 0.14
    cells = int(round(w / 0.11))
    size = w / cells
    half = track.width / 2 - 0.07
    for row in range(2):
        for c in range(cells):
            o0 = half - c * size
            o1 = half - (c + 1) * size
            s0 = -size + row * size
            col = "#ffffff" if (row + c) % 2 == 0 else "#2a1b3d"
            svg.poly(k.road_quad(track, s0, s0 + size, o0, o1), fill=col)
    svg.path(k.piece_path(track, -size, size, half + 0.0) + " " + k.piece_path(track, size, -size, -half), stroke=k.OUTLINE, sw=2, opacity=0.5)


def paint_grid(svg, track, colour):
    """A painted bracket behind every starting place, open towards the start line."""
    for gp in track.grid:
        a = math.radians(gp["rotation"])
        ca, sa = math.cos(a), math.sin(a)

        def loc(x, y):
            p = (gp["position"][0] + x * ca - y * sa, gp["position"][1] + x * sa + y * ca)
            return g.to_px(*p)

        pts = [loc(-0.19, 0.12), loc(-0.19, -0.28), loc(0.19, -0.28), loc(0.19, 0.12)]
        svg.poly(pts, closed=False, stroke=colour, sw=5, opacity=0.85)


def road_points(track, rng, count, margin=0.12):
    """Random (s, lateral offset) points on the road surface, with the frame at each."""
    out = []
    half = track.width / 2 - margin
    for _ in range(count):
        s = rng.uniform(0, track.L)
        o = rng.uniform(-half, half)
        p, t, n, _ = track.frame(s)
        out.append((g.add(p, g.mul(n, o)), t, n, s, o))
    return out


# ---------------------------------------------------------------- surface details
def sand_detail(svg, track, rng):
    """Wind ripples and a few pebbles in the sand road."""
    for p, t, n, s, o in road_points(track, rng, 150, 0.16):
        x, y = g.to_px(*p)
        ang = -math.degrees(math.atan2(n[1], n[0])) + rng.uniform(-20, 20)
        L = rng.uniform(10, 22)
        svg.group("translate(%s,%s) rotate(%s)" % (k.f(x), k.f(y), k.f(ang)))
        svg.path("M%s,0 Q0,%s %s,0" % (k.f(-L / 2), k.f(rng.uniform(-5, -3)), k.f(L / 2)), stroke="#dcc497", sw=2.0, opacity=0.55)
        svg.end()
    for p, t, n, s, o in road_points(track, rng, 60, 0.2):
        x, y = g.to_px(*p)
        svg.circle(x, y, rng.uniform(1.5, 3.0), fill=rng.choice(["#d4b483", "#fff6dc", "#c9a46c"]))


def plank_detail(svg, track, rng):
    """Boards laid across the road, with seams, grain and nail heads."""
    w = track.width
    half = w / 2 - 0.07
    step = 0.2
    n = int(round(track.L / step))
    step = track.L / n
    tints = ["#f0d3a0", "#e7c48c", "#ecca95"]
    for i in range(n):
        s0, s1 = i * step, (i + 1) * step
        q = k.road_quad(track, s0, s1, half, -half)
        svg.poly(q, fill=tints[i % 3])
    for i in range(n):
        s0 = i * step
        a = k.road_quad(track, s0, s0, half, -half)
        svg.line(a[0][0], a[0][1], a[3][0], a[3][1], stroke="#b88a55", sw=2.6, cap="butt")
        # Nails near both ends of the board.
        for o in (half - 0.08, -half + 0.08):
            p, t, nn, _ = track.frame(s0 + step / 2)
            x, y = g.to_px(*g.add(p, g.mul(nn, o)))
            svg.circle(x, y, 2.2, fill="#8a6a45")
    for p, t, nn, s, o in road_points(track, rng, 220, 0.16):
        a = g.to_px(*g.sub(p, g.mul(nn, 0.05)))
        b = g.to_px(*g.add(p, g.mul(nn, 0.05)))
        svg.line(a[0], a[1], b[0], b[1], stroke="#c9a06b", sw=1.6, opacity=0.8)


def stone_detail(svg, track, rng):
    """Cracked flagstones and pebbles on the cave road."""
    half = track.width / 2 - 0.08
    s = 0.0
    while s < track.L:
        step = rng.uniform(0.3, 0.45)
        s += step
        pts = []
        m = 6
        for j in range(m + 1):
            o = half - 2 * half * j / m
            p, t, nn, _ = track.frame(s + rng.uniform(-0.05, 0.05))
            pts.append(g.to_px(*g.add(p, g.mul(nn, o))))
        svg.poly(pts, closed=False, stroke="#a79cbc", sw=2.4)
        # A lengthwise joint between two of the crack lines, now and then.
        if rng.random() < 0.6:
            o = rng.uniform(-half * 0.6, half * 0.6)
            a = track.frame(s)
            b = track.frame(s + step * 0.9)
            pa = g.to_px(*g.add(a[0], g.mul(a[2], o)))
            pb = g.to_px(*g.add(b[0], g.mul(b[2], o)))
            svg.line(pa[0], pa[1], pb[0], pb[1], stroke="#b3a9c7", sw=2.0)
    for p, t, nn, s2, o in road_points(track, rng, 90, 0.18):
        x, y = g.to_px(*p)
        svg.ellipse(x, y, rng.uniform(2, 4), rng.uniform(1.5, 3), fill=rng.choice(["#c4bad6", "#efe9f7", "#b1a6c6"]))
