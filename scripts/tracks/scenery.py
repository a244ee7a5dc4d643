"""The scenery around each road: beach, forest river with giant logs, crystal cave.

Every piece of scenery is placed off the road (with a margin), off the fans' places, the
grandpa's place and the race screen's marker rooms, so the picture never puts a palm
where a rider drives or a fan stands.
"""

import math

import roadart
import svgkit as k
import trackgeom as g

U = g.PX_PER_UNIT
O = k.OUTLINE


class Placer:
    """Finds free spots for scenery: off the road and clear of reserved places."""

    def __init__(self, track, rng):
        self.t = track
        self.rng = rng
        self.items = []
        self.reserved = []  # (centre, radius) in world units
        for f in track.fans:
            self.reserved.append(((f["x"], f["y"]), 0.22 if f["size"] else 0.32))
        for name, m in track.markers.items():
            if m.get("room"):
                w, h = m["room"]
                self.reserved.append((m["position"], 0.5 * math.hypot(w, h) * 0.85))
        gp = track.desc.get("grandpa")
        if gp:
            self.reserved.append((gp["position"], 0.7))

    def road_clear(self, p, r, margin):
        return self.t.dist_to_road_centre(p) >= self.t.width / 2 + 0.1 + r + margin

    def free(self, p, r, margin=0.05, reserved=True, spacing=1.0):
        if not self.road_clear(p, r, margin):
            return False
        if reserved:
            for c, cr in self.reserved:
                if g.length(g.sub(p, c)) < cr + r * 0.8:
                    return False
        for c, cr in self.items:
            if g.length(g.sub(p, c)) < (cr + r) * spacing:
                return False
        return True

    def scatter(self, count, box, rmin, rmax, tries=60, margin=0.05, reserved=True, spacing=1.0, where=None):
        out = []
        x0, x1, y0, y1 = box
        for _ in range(count):
            for _ in range(tries):
                r = self.rng.uniform(rmin, rmax)
                p = (self.rng.uniform(x0, x1), self.rng.uniform(y0, y1))
                if where and not where(p):
                    continue
                if self.free(p, r, margin, reserved, spacing):
                    self.items.append((p, r))
                    out.append((p, r))
                    break
        return out

    def take(self, p, r):
        self.items.append((p, r))


def P(p):
    return g.to_px(p[0], p[1])


def g_world(q):
    """Pixel point of the road picture -> world point."""
    return (q[0] / U - g.WORLD_W / 2, g.WORLD_H / 2 - q[1] / U)


def shadow(svg, x, y, rx, ry=None, op=0.18):
    svg.ellipse(x + 5, y + 7, rx, ry if ry else rx, fill="#000000", opacity=op)


# ================================================================== beach
def palm(svg, p, r, rng):
    x, y = P(p)
    R = r * U
    shadow(svg, x + R * 0.25, y + R * 0.3, R * 0.95, R * 0.8, 0.16)
    n = rng.choice([6, 7, 8])
    a0 = rng.uniform(0, 360)
    for i in range(n):
        a = math.radians(a0 + 360.0 * i / n + rng.uniform(-10, 10))
        L = R * rng.uniform(0.85, 1.05)
        ca, sa = math.cos(a), math.sin(a)
        tip = (x + ca * L, y + sa * L)
        nx, ny = -sa, ca
        wdt = R * 0.32
        c1 = (x + ca * L * 0.5 + nx * wdt, y + sa * L * 0.5 + ny * wdt)
        c2 = (x + ca * L * 0.5 - nx * wdt * 0.6, y + sa * L * 0.5 - ny * wdt * 0.6)
        col = rng.choice(["#3fbf4a", "#34a844", "#4fcf55"])
        svg.path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
            k.f(x), k.f(y), k.f(c1[0]), k.f(c1[1]), k.f(tip[0]), k.f(tip[1]), k.f(c2[0]), k.f(c2[1]), k.f(x), k.f(y)),
            fill=col, stroke=O, sw=3.5)
        svg.path("M%s,%s Q%s,%s %s,%s" % (k.f(x), k.f(y), k.f((c1[0] + c2[0]) / 2), k.f((c1[1] + c2[1]) / 2), k.f(tip[0]), k.f(tip[1])),
                 stroke="#23803a", sw=2)
    for i in range(3):
        a = math.radians(a0 + 120 * i)
        svg.circle(x + math.cos(a) * R * 0.12, y + math.sin(a) * R * 0.12, R * 0.12, fill="#8a5a2b", stroke=O, sw=2.5)


def umbrella(svg, p, r, rng):
    x, y = P(p)
    R = r * U
    shadow(svg, x + R * 0.3, y + R * 0.35, R, R * 0.85, 0.2)
    cols = rng.choice([("#ff4d5e", "#ffffff"), ("#2f8cff", "#ffe14d"), ("#ff8a1f", "#ffffff"), ("#a24dff", "#5ff0d0"), ("#ff4fb0", "#fff27a")])
    n = 8
    a0 = rng.uniform(0, 45)
    for i in range(n):
        a1 = math.radians(a0 + 360.0 * i / n)
        a2 = math.radians(a0 + 360.0 * (i + 1) / n)
        svg.path("M%s,%s L%s,%s A%s,%s 0 0,1 %s,%s Z" % (
            k.f(x), k.f(y), k.f(x + math.cos(a1) * R), k.f(y + math.sin(a1) * R), k.f(R), k.f(R),
            k.f(x + math.cos(a2) * R), k.f(y + math.sin(a2) * R)), fill=cols[i % 2])
    svg.circle(x, y, R, stroke=O, sw=4)
    for i in range(n):
        a = math.radians(a0 + 360.0 * i / n)
        svg.line(x, y, x + math.cos(a) * R, y + math.sin(a) * R, stroke=O, sw=1.5, opacity=0.35)
    svg.circle(x, y, R * 0.12, fill="#ffffff", stroke=O, sw=2.5)


def towel(svg, p, rng):
    x, y = P(p)
    ang = rng.uniform(-40, 40)
    cols = rng.choice([("#ff6b8b", "#ffffff"), ("#38c6f4", "#ffffff"), ("#ffd23f", "#ff7a3d"), ("#7ee36b", "#ffffff")])
    svg.group("translate(%s,%s) rotate(%s)" % (k.f(x), k.f(y), k.f(ang)))
    svg.rect(-18, -30, 36, 60, rx=4, fill=cols[0], stroke=O, sw=3)
    for yy in (-18, -4, 10):
        svg.rect(-18, yy, 36, 6, fill=cols[1])
    svg.rect(-18, -30, 36, 60, rx=4, stroke=O, sw=3)
    svg.end()


def beach_ball(svg, p, rng):
    x, y = P(p)
    R = 10
    shadow(svg, x, y, R, R * 0.8, 0.2)
    cols = ["#ff4d5e", "#ffffff", "#2f8cff", "#ffffff", "#ffd23f", "#ffffff"]
    a0 = rng.uniform(0, 60)
    for i in range(6):
        a1 = math.radians(a0 + 60 * i)
        a2 = math.radians(a0 + 60 * (i + 1))
        svg.path("M%s,%s L%s,%s A%s,%s 0 0,1 %s,%s Z" % (k.f(x), k.f(y), k.f(x + math.cos(a1) * R), k.f(y + math.sin(a1) * R),
                                                      R, R, k.f(x + math.cos(a2) * R), k.f(y + math.sin(a2) * R)), fill=cols[i])
    svg.circle(x, y, R, stroke=O, sw=2.5)
    svg.circle(x - 3, y - 3, 2.5, fill="#ffffff", opacity=0.8)


def star(svg, p, r, col, rng, points=5, inner=0.45):
    x, y = P(p)
    R = r * U
    a0 = rng.uniform(0, 72)
    pts = []
    for i in range(points * 2):
        rr = R if i % 2 == 0 else R * inner
        a = math.radians(a0 + 180.0 * i / points)
        pts.append((x + math.cos(a) * rr, y + math.sin(a) * rr))
    svg.path("M" + " L".join("%s,%s" % (k.f(a), k.f(b)) for a, b in pts) + "Z", fill=col, stroke=O, sw=2.5)
    svg.circle(x, y, R * 0.18, fill="#ffffff", opacity=0.5)


def shell(svg, p, rng):
    x, y = P(p)
    ang = rng.uniform(0, 360)
    svg.group("translate(%s,%s) rotate(%s)" % (k.f(x), k.f(y), k.f(ang)))
    svg.path("M0,6 L-8,-3 Q0,-11 8,-3 Z", fill=rng.choice(["#ffb3c7", "#fff0d6", "#ffd0a8"]), stroke=O, sw=2)
    for dx in (-4, 0, 4):
        svg.line(0, 5, dx, -6, stroke=O, sw=1, opacity=0.5)
    svg.end()


def crab(svg, p, rng):
    x, y = P(p)
    ang = rng.uniform(-30, 30)
    svg.group("translate(%s,%s) rotate(%s)" % (k.f(x), k.f(y), k.f(ang)))
    for sx in (-1, 1):
        for dy in (-4, 0, 4):
            svg.line(sx * 8, dy, sx * 15, dy + 4, stroke=O, sw=2.5)
        svg.circle(sx * 14, -9, 5, fill="#ff5a36", stroke=O, sw=2)
    svg.ellipse(0, 0, 11, 8, fill="#ff5a36", stroke=O, sw=2.5)
    svg.circle(-4, -6, 2.5, fill="#ffffff", stroke=O, sw=1.2)
    svg.circle(4, -6, 2.5, fill="#ffffff", stroke=O, sw=1.2)
    svg.end()


def sandcastle(svg, p, rng):
    x, y = P(p)
    shadow(svg, x, y, 24, 20, 0.16)
    svg.rect(x - 17, y - 17, 34, 34, rx=4, fill="#e9c07a", stroke=O, sw=3)
    svg.rect(x - 9, y - 9, 18, 18, rx=3, fill="#f6dca3", stroke=O, sw=2.5)
    for dx, dy in ((-17, -17), (17, -17), (-17, 17), (17, 17)):
        svg.circle(x + dx, y + dy, 6, fill="#f1cf8c", stroke=O, sw=2.5)
    svg.poly([(x, y - 4), (x + 13, y - 9), (x, y - 14)], fill="#ff4d5e", stroke=O, sw=1.5)
    svg.line(x, y, x, y - 14, stroke=O, sw=2)


def surfboard(svg, p, rng):
    x, y = P(p)
    ang = rng.uniform(-60, 60)
    col = rng.choice(["#ff7a3d", "#38c6f4", "#ffd23f", "#ff4fb0"])
    svg.group("translate(%s,%s) rotate(%s)" % (k.f(x), k.f(y), k.f(ang)))
    shadow(svg, 0, 0, 12, 40, 0.16)
    svg.ellipse(0, 0, 11, 38, fill=col, stroke=O, sw=3)
    svg.rect(-2, -36, 4, 72, fill="#ffffff", opacity=0.9)
    svg.end()


def wavy_edge(x0, x1, y, amp, waves, rng, phase=None):
    phase = rng.uniform(0, math.tau) if phase is None else phase
    pts = []
    n = 48
    for i in range(n + 1):
        x = x0 + (x1 - x0) * i / n
        pts.append((x, y + amp * math.sin(phase + waves * math.tau * i / n)))
    return pts


def paint_beach(svg, track, rng):
    W, H = svg.w, svg.h
    svg.rect(0, 0, W, H, fill=svg.linear([(0, "#ffe6a6"), (1, "#f7cf7f")], 0, 0, 0, H))
    pl = Placer(track, rng)
    # Dunes: soft lighter and darker patches in the sand.
    for _ in range(26):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        col = rng.choice(["#fff1c9", "#f2c46e"])
        svg.path(k.smooth_closed(k.blob(x, y, rng.uniform(40, 90), rng, 8, 0.25, rng.uniform(25, 60))), fill=col, opacity=0.45)
    # The sea along the top, with wet sand and foam.
    shore = wavy_edge(-10, W + 10, 76, 7, 3.5, rng)
    top_sea = "M-10,-10 L%d,-10 " % (W + 10) + " ".join("L%s,%s" % (k.f(a), k.f(b)) for a, b in reversed(shore)) + " Z"
    wet = "M-10,-10 L%d,-10 " % (W + 10) + " ".join("L%s,%s" % (k.f(a), k.f(b + 12)) for a, b in reversed(shore)) + " Z"
    svg.path(wet, fill="#e8bd6e")
    svg.path(top_sea, fill=svg.linear([(0, "#1a8fd0"), (1, "#39cbe3")], 0, 0, 0, 90))
    svg.path("M" + " L".join("%s,%s" % (k.f(a), k.f(b)) for a, b in shore), stroke="#ffffff", sw=6)
    for i in range(9):
        x = rng.uniform(20, W - 20)
        y = rng.uniform(18, 55)
        svg.path("M%s,%s q10,-8 20,0 q10,-8 20,0" % (k.f(x), k.f(y)), stroke="#bff4ff", sw=3, opacity=0.8)
    # The cove on the right: the sea comes in where the kids leave a gap.
    cx, cy = P(track.desc["cove"]["centre"])
    cr = track.desc["cove"]["radius"] * U
    svg.path(k.smooth_closed(k.blob(cx, cy, cr + 16, rng, 14, 0.03)), fill="#e8bd6e")
    svg.path(k.smooth_closed(k.blob(cx, cy, cr, rng, 14, 0.025)), fill=svg.radial([(0, "#1582c4"), (0.7, "#27b3dc"), (1, "#4fd6ea")], cx, cy, cr),
             stroke="#ffffff", sw=6)
    for i in range(7):
        a = math.radians(rng.uniform(120, 240))
        rr = rng.uniform(0.35, 0.8) * cr
        x, y = cx + math.cos(a) * rr, cy + math.sin(a) * rr
        if x < W - 8:
            svg.path("M%s,%s q8,-7 16,0 q8,-7 16,0" % (k.f(x - 16), k.f(y)), stroke="#bff4ff", sw=3, opacity=0.85)
    # A little jetty into the cove.
    jx, jy = P(track.desc["cove"]["jetty"])
    svg.rect(jx - 6, jy - 14, 92, 28, fill="#c98e52", stroke=O, sw=3.5)
    for i in range(1, 6):
        svg.line(jx - 6 + i * 15, jy - 14, jx - 6 + i * 15, jy + 14, stroke="#8d5a2e", sw=2)
    for dx in (4, 40, 76):
        svg.circle(jx + dx, jy - 16, 5, fill="#8d5a2e", stroke=O, sw=2)
        svg.circle(jx + dx, jy + 16, 5, fill="#8d5a2e", stroke=O, sw=2)
    pl.take(track.desc["cove"]["centre"], track.desc["cove"]["radius"] + 0.1)
    # The stand along the bottom where the big fans cheer, with bunting.
    sy = P((0, -5.68))[1]
    svg.rect(-5, sy, W + 10, H - sy + 5, fill="#d69a5c", stroke=O, sw=5)
    for i in range(1, 5):
        yy = sy + i * (H - sy) / 5
        svg.line(0, yy, W, yy, stroke="#a86d38", sw=2.5)
    for i in range(0, 24):
        xx = i * 31 + 8
        svg.line(xx, sy, xx, H, stroke="#b97b42", sw=1.5, opacity=0.6)
    svg.rect(-5, sy - 8, W + 10, 10, fill="#ffffff", stroke=O, sw=3)
    cols = ["#ff4d5e", "#ffd23f", "#2f8cff", "#3fbf4a", "#ff8a1f", "#a24dff"]
    for i in range(30):
        xx = i * 25 + 4
        svg.poly([(xx, sy + 2), (xx + 20, sy + 2), (xx + 10, sy + 18)], fill=cols[i % len(cols)], stroke=O, sw=1.5)
    # Scenery on the sand: palms, umbrellas, towels, toys, shells.
    big_box = (-3.5, 3.5, -5.3, 5.2)
    for p, r in pl.scatter(9, big_box, 0.42, 0.55, spacing=1.1):
        palm(svg, p, r, rng)
    for p, r in pl.scatter(9, big_box, 0.3, 0.4, spacing=1.05):
        umbrella(svg, p, r, rng)
    for p, r in pl.scatter(7, big_box, 0.22, 0.24):
        towel(svg, p, rng)
    for p, r in pl.scatter(2, big_box, 0.3, 0.3):
        sandcastle(svg, p, rng)
    for p, r in pl.scatter(3, big_box, 0.28, 0.3):
        surfboard(svg, p, rng)
    for p, r in pl.scatter(5, big_box, 0.1, 0.1):
        beach_ball(svg, p, rng)
    for p, r in pl.scatter(8, big_box, 0.1, 0.1, reserved=False):
        star(svg, p, 0.09, rng.choice(["#ff8a3d", "#ff5a7a", "#ffc23d"]), rng)
    for p, r in pl.scatter(14, big_box, 0.06, 0.06, reserved=False):
        shell(svg, p, rng)
    for p, r in pl.scatter(3, big_box, 0.14, 0.14):
        crab(svg, p, rng)


BEACH_STYLE = {
    "band": "#ffffff",
    "band_stripe": "#ff4d5e",
    "surface": "#f6e8c8",
    "surface_centre": "#fbf1da",
    "detail": roadart.sand_detail,
}


# ================================================================== log
def tree(svg, p, r, rng):
    x, y = P(p)
    R = r * U
    shadow(svg, x + R * 0.2, y + R * 0.25, R, R * 0.9, 0.22)
    base = rng.choice(["#2f9e44", "#37a84a", "#2b8f3f"])
    svg.path(k.smooth_closed(k.blob(x, y, R, rng, 10, 0.12)), fill=base, stroke=O, sw=4)
    for i in range(4):
        a = rng.uniform(0, math.tau)
        rr = R * rng.uniform(0.2, 0.5)
        svg.path(k.smooth_closed(k.blob(x + math.cos(a) * R * 0.35, y + math.sin(a) * R * 0.35, rr, rng, 7, 0.15)),
                 fill="#5cc85a", opacity=0.8)
    svg.circle(x - R * 0.3, y - R * 0.3, R * 0.18, fill="#8fe27a", opacity=0.7)


def lily(svg, p, r, rng):
    x, y = P(p)
    R = r * U
    a = rng.uniform(0, 360)
    a1, a2 = math.radians(a), math.radians(a + 40)
    svg.path("M%s,%s L%s,%s A%s,%s 0 1,1 %s,%s Z" % (k.f(x), k.f(y), k.f(x + math.cos(a2) * R), k.f(y + math.sin(a2) * R),
                                                  k.f(R), k.f(R), k.f(x + math.cos(a1) * R), k.f(y + math.sin(a1) * R)),
             fill="#4cc25a", stroke=O, sw=2.5)
    svg.line(x, y, x + math.cos(a2 + 2.4) * R * 0.7, y + math.sin(a2 + 2.4) * R * 0.7, stroke="#2e8f3e", sw=1.5)
    if rng.random() < 0.4:
        for i in range(5):
            b = math.radians(72 * i)
            svg.circle(x + math.cos(b) * R * 0.22, y + math.sin(b) * R * 0.22, R * 0.2, fill="#ff8fc8", stroke=O, sw=1.5)
        svg.circle(x, y, R * 0.13, fill="#ffe14d")


def rock(svg, p, r, rng, base="#8f96a3", light="#c3c9d4"):
    x, y = P(p)
    R = r * U
    shadow(svg, x, y, R, R * 0.8, 0.2)
    svg.path(k.smooth_closed(k.blob(x, y, R, rng, 7, 0.22)), fill=base, stroke=O, sw=3)
    svg.path(k.smooth_closed(k.blob(x - R * 0.25, y - R * 0.3, R * 0.4, rng, 6, 0.2)), fill=light, opacity=0.8)


def stump(svg, c, r, rng):
    x, y = P(c)
    R = r * U
    shadow(svg, x, y, R + 4, R + 4, 0.2)
    svg.circle(x, y, R, fill="#7a4a24", stroke=O, sw=5)
    svg.circle(x, y, R - 12, fill=svg.radial([(0, "#f2c48a"), (1, "#d99a5c")], x, y, R))
    rr = R - 22
    while rr > 8:
        svg.circle(x, y, rr, stroke="#b8783e", sw=2.2, opacity=0.8)
        rr -= rng.uniform(12, 20)
    svg.circle(x, y, 5, fill="#b8783e")
    for _ in range(3):
        a = rng.uniform(0, math.tau)
        svg.line(x + math.cos(a) * R * 0.2, y + math.sin(a) * R * 0.2, x + math.cos(a) * (R - 14), y + math.sin(a) * (R - 14),
                 stroke="#9a6232", sw=2, opacity=0.7)


def log_body(svg, a, b, wdt, rng, moss=True):
    """A giant log lying from world point a to b, wdt units thick, seen from above."""
    ax, ay = P(a)
    bx, by = P(b)
    L = math.hypot(bx - ax, by - ay)
    ang = math.degrees(math.atan2(by - ay, bx - ax))
    W = wdt * U
    svg.group("translate(%s,%s) rotate(%s)" % (k.f(ax), k.f(ay), k.f(ang)))
    svg.rect(6, -W / 2 + 8, L, W, rx=W / 2, fill="#000000", opacity=0.18)
    svg.rect(0, -W / 2, L, W, rx=W / 2, fill=svg.linear([(0, "#a8693a"), (0.5, "#8a5530"), (1, "#6b3f1f")], 0, -W / 2, 0, W / 2),
             stroke=O, sw=4.5)
    x = W / 2
    while x < L - W / 2:
        yy = rng.uniform(-W * 0.38, W * 0.38)
        ll = rng.uniform(30, 70)
        svg.line(x, yy, min(x + ll, L - W / 2), yy, stroke="#5a3418", sw=2.2, opacity=0.7)
        x += rng.uniform(12, 30)
    if moss:
        for _ in range(max(1, int(L / 90))):
            mx = rng.uniform(W / 2, L - W / 2)
            my = rng.choice([-1, 1]) * W * 0.42
            svg.path(k.smooth_closed(k.blob(mx, my, rng.uniform(10, 22), rng, 7, 0.3, rng.uniform(6, 10))), fill="#5dbb46", stroke=O, sw=2)
    # Sawn ring ends.
    for ex in (W * 0.28, L - W * 0.28):
        svg.ellipse(ex, 0, W * 0.22, W * 0.46, fill="#e2ad6d", stroke=O, sw=3)
        svg.ellipse(ex, 0, W * 0.12, W * 0.28, stroke="#b8783e", sw=2)
    svg.end()


def reed(svg, p, rng):
    x, y = P(p)
    for i in range(rng.randint(3, 5)):
        dx = rng.uniform(-8, 8)
        h = rng.uniform(18, 28)
        svg.line(x + dx, y, x + dx * 1.4, y - h, stroke="#3f8f3a", sw=2.5)
        if rng.random() < 0.5:
            svg.ellipse(x + dx * 1.4, y - h, 3, 7, fill="#8a5a2b", stroke=O, sw=1.2)


def fish(svg, p, rng):
    x, y = P(p)
    ang = rng.uniform(0, 360)
    svg.group("translate(%s,%s) rotate(%s)" % (k.f(x), k.f(y), k.f(ang)))
    svg.path("M-10,0 Q0,-7 10,0 Q0,7 -10,0 Z M-10,0 L-17,-6 L-17,6 Z", fill="#ff9b3d", stroke=O, sw=1.8, opacity=0.85)
    svg.end()


def mushroom(svg, p, rng):
    x, y = P(p)
    svg.circle(x, y, 9, fill="#ff4d5e", stroke=O, sw=2.5)
    for dx, dy in ((-3, -3), (4, -1), (-1, 4)):
        svg.circle(x + dx, y + dy, 1.8, fill="#ffffff")


def paint_log(svg, track, rng):
    W, H = svg.w, svg.h
    svg.rect(0, 0, W, H, fill=svg.linear([(0, "#37b3e0"), (1, "#1f86c0")], 0, 0, 0, H))
    # The river's current: light streaks running downstream.
    for _ in range(70):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        L = rng.uniform(20, 45)
        svg.path("M%s,%s q6,%s 0,%s" % (k.f(x), k.f(y), k.f(L / 2), k.f(L)), stroke="#8fe0f7", sw=2.5, opacity=0.5)
    pl = Placer(track, rng)
    # Mossy banks: right edge, bottom edge, the left bank by the lowest hairpin.
    for (bx0, by0, bx1, by1) in track.desc["banks"]:
        a, b = P((bx0, by1)), P((bx1, by0))
        pts = []
        xs, ys = a[0], a[1]
        w_, h_ = b[0] - a[0], b[1] - a[1]
        for i in range(12):
            t = i / 12
            pts.append((xs + w_ * t, ys + rng.uniform(-6, 6)))
        for i in range(12):
            t = i / 12
            pts.append((xs + w_ + rng.uniform(-6, 6), ys + h_ * t))
        for i in range(12):
            t = i / 12
            pts.append((xs + w_ * (1 - t), ys + h_ + rng.uniform(-6, 6)))
        for i in range(12):
            t = i / 12
            pts.append((xs + rng.uniform(-6, 6), ys + h_ * (1 - t)))
        svg.path(k.smooth_closed(pts), fill="#6cc04a", stroke=O, sw=4.5)
        for _ in range(int(w_ * h_ / 2500) + 1):
            xx, yy = rng.uniform(xs, xs + w_), rng.uniform(ys, ys + h_)
            svg.path(k.smooth_closed(k.blob(xx, yy, rng.uniform(8, 20), rng, 7, 0.3)), fill="#86d35c", opacity=0.7)
    # Stumps inside the hairpins and corners, piles under the curved boardwalk, logs
    # under the straights.
    half = track.width / 2
    for pc in track.line.pieces:
        # A gentle sweep's centre lies far off: no stump that large.
        if pc.kind == "arc" and pc.r <= 2.0:
            stump(svg, pc.c, max(0.3, pc.r - half - 0.05), rng)
    for pc in track.line.pieces:
        if pc.kind == "arc":
            n = max(2, int(pc.length * (pc.r + half) / pc.r / 0.45))
            for i in range(n + 1):
                p, t, _ = pc.at(pc.length * i / n)
                outer = g.sub(p, g.mul(g.left_normal(t), pc.sign * (half + 0.13)))
                x, y = P(outer)
                svg.circle(x + 3, y + 4, 10, fill="#000000", opacity=0.2)
                svg.circle(x, y, 9, fill="#8a5530", stroke=O, sw=3)
                svg.circle(x, y, 4, fill="#d99a5c")
    for pc in track.line.pieces:
        if pc.kind == "line" and pc.length > 0.4:
            a = g.sub(pc.p0, g.mul(pc.d, 0.05))
            b = g.add(pc.p0, g.mul(pc.d, pc.length + 0.05))
            log_body(svg, a, b, track.width + 0.34, rng)
    # Floating logs carrying the fans in the water gaps, and the long log for the column.
    for a, b, wdt in track.desc["fan_logs"]:
        log_body(svg, a, b, wdt, rng)
        pl.take(g.lerp(a, b, 0.5), 0.1)
    # Water life, rocks, lily pads; trees and reeds on the banks.
    water = lambda p: not any(x0 <= p[0] <= x1 and y0 <= p[1] <= y1 for x0, y0, x1, y1 in track.desc["banks"])
    land = lambda p: not water(p)
    for p, r in pl.scatter(28, (-3.5, 3.5, -6.3, 6.3), 0.1, 0.18, where=water, margin=0.12):
        lily(svg, p, r, rng)
    for p, r in pl.scatter(7, (-3.5, 3.5, -6.3, 6.3), 0.1, 0.16, where=water, margin=0.12):
        rock(svg, p, r, rng)
    for p, r in pl.scatter(8, (-3.5, 3.5, -6.3, 6.3), 0.1, 0.1, where=water, margin=0.1, reserved=False):
        fish(svg, p, rng)
    for p, r in pl.scatter(12, (-3.6, 3.6, -6.4, 6.4), 0.1, 0.12, where=land):
        reed(svg, p, rng)
    for p, r in pl.scatter(8, (-3.6, 3.6, -6.4, 6.4), 0.09, 0.09, where=land):
        mushroom(svg, p, rng)
    for p, r in track.desc["trees"]:
        tree(svg, p, r, rng)


LOG_STYLE = {
    "band": "#7a4a24",
    "band_stripe": "#a8733f",
    "stripe_len": 0.3,
    "surface": "#ecca95",
    "detail": roadart.plank_detail,
}


# ================================================================== cave
def crystal_cluster(svg, p, r, rng, palette):
    x, y = P(p)
    R = r * U
    light, mid, dark = palette
    svg.circle(x, y, R * 2.2, fill=svg.radial([(0, mid, 0.55), (1, mid, 0.0)], x, y, R * 2.2))
    n = rng.randint(3, 5)
    base = rng.uniform(0, 360)
    for i in range(n):
        a = math.radians(base + rng.uniform(-70, 70))
        L = R * rng.uniform(0.7, 1.3)
        wdt = R * rng.uniform(0.22, 0.32)
        ca, sa = math.cos(a), math.sin(a)
        nx, ny = -sa, ca
        tip = (x + ca * L, y + sa * L)
        b1 = (x + nx * wdt, y + ny * wdt)
        b2 = (x - nx * wdt, y - ny * wdt)
        m1 = (x + ca * L * 0.7 + nx * wdt, y + sa * L * 0.7 + ny * wdt)
        m2 = (x + ca * L * 0.7 - nx * wdt, y + sa * L * 0.7 - ny * wdt)
        svg.poly([b1, m1, tip, m2, b2], fill=mid, stroke=O, sw=3)
        svg.poly([b1, m1, tip, (x + ca * L * 0.1, y + sa * L * 0.1)], fill=light, opacity=0.9)
        svg.line(x + ca * L * 0.15, y + sa * L * 0.15, tip[0], tip[1], stroke=dark, sw=1.5, opacity=0.6)
    svg.circle(x, y, R * 0.25, fill=dark, stroke=O, sw=2.5)


CRYSTALS = [("#c9fbff", "#45d8f0", "#1788b0"), ("#ffd1f4", "#ff5fcf", "#a82f8f"), ("#e0ffd8", "#6ff07f", "#23a04a"),
            ("#fff2b8", "#ffc93d", "#c58a12")]


def stalagmite(svg, p, r, rng):
    x, y = P(p)
    R = r * U
    shadow(svg, x, y, R, R, 0.3)
    svg.circle(x, y, R, fill="#5b4c75", stroke=O, sw=3.5)
    svg.circle(x - R * 0.1, y - R * 0.1, R * 0.66, fill="#7a6a96")
    svg.circle(x - R * 0.2, y - R * 0.2, R * 0.33, fill="#a596c4")


def boulder(svg, p, r, rng):
    x, y = P(p)
    R = r * U
    shadow(svg, x, y, R, R * 0.85, 0.3)
    svg.path(k.smooth_closed(k.blob(x, y, R, rng, 8, 0.2)), fill="#4f4266", stroke=O, sw=4)
    svg.path(k.smooth_closed(k.blob(x - R * 0.2, y - R * 0.25, R * 0.55, rng, 7, 0.2)), fill="#6a5b86", opacity=0.9)
    svg.path(k.smooth_closed(k.blob(x - R * 0.35, y - R * 0.4, R * 0.22, rng, 6, 0.2)), fill="#8c7dab", opacity=0.9)


def glow_mushroom(svg, p, rng):
    x, y = P(p)
    svg.circle(x, y, 18, fill=svg.radial([(0, "#7dfcff", 0.6), (1, "#7dfcff", 0)], x, y, 18))
    for dx, dy, rr in ((-5, 2, 6), (5, -3, 7), (2, 6, 4.5)):
        svg.circle(x + dx, y + dy, rr, fill="#6ff4ff", stroke=O, sw=2)
        svg.circle(x + dx - 1.5, y + dy - 1.5, rr * 0.35, fill="#ffffff", opacity=0.8)


def lava_pool(svg, p, r, rng, ry=None):
    x, y = P(p)
    R = r * U
    RY = (ry if ry else r) * U
    svg.ellipse(x, y, R * 1.5, RY * 1.5, fill=svg.radial([(0, "#ff8a1f", 0.55), (1, "#ff5a1f", 0)], x, y, max(R, RY) * 1.5))
    svg.path(k.smooth_closed(k.blob(x, y, R, rng, 10, 0.12, RY)), fill="#3a1c1c", stroke=O, sw=5)
    svg.path(k.smooth_closed(k.blob(x, y, R - 9, rng, 10, 0.1, RY - 9)), fill=svg.radial([(0, "#fff27a"), (0.45, "#ffb02e"), (1, "#ff5a1f")], x, y, max(R, RY)))
    for _ in range(int(R * RY / 700) + 2):
        a = rng.uniform(0, math.tau)
        rr = rng.uniform(0, 0.7)
        bx, by = x + math.cos(a) * R * rr, y + math.sin(a) * RY * rr
        if rng.random() < 0.5:
            svg.path(k.smooth_closed(k.blob(bx, by, rng.uniform(6, 14), rng, 6, 0.3)), fill="#c8421c", opacity=0.8)
        else:
            svg.circle(bx, by, rng.uniform(2.5, 5), fill="#fff8c0", stroke="#ff7a1f", sw=1.5)


def paint_cave(svg, track, rng):
    W, H = svg.w, svg.h
    svg.rect(0, 0, W, H, fill=svg.radial([(0, "#564474"), (0.7, "#3b2d55"), (1, "#281d3d")], W / 2, H / 2, H * 0.62))
    for _ in range(60):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        svg.path(k.smooth_closed(k.blob(x, y, rng.uniform(15, 45), rng, 7, 0.3)),
                 fill=rng.choice(["#2e2344", "#66548a"]), opacity=0.35)
    pl = Placer(track, rng)
    # Glowing cracks in the floor, fed by the lava below.
    cracks = 0
    for _ in range(80):
        if cracks >= 12:
            break
        x, y = rng.uniform(0, W), rng.uniform(60, H - 120)
        pts = [(x, y)]
        a = rng.uniform(0, math.tau)
        for _ in range(rng.randint(3, 6)):
            a += rng.uniform(-0.8, 0.8)
            L = rng.uniform(14, 30)
            pts.append((pts[-1][0] + math.cos(a) * L, pts[-1][1] + math.sin(a) * L))
        if all(track.dist_to_road_centre(g_world(q)) > track.width / 2 + 0.2 for q in pts):
            svg.poly(pts, closed=False, stroke="#ff7a1f", sw=8, opacity=0.35)
            svg.poly(pts, closed=False, stroke="#ffd23f", sw=2.5)
            cracks += 1
    # The lava river along the bottom, glowing up the rock.
    ly = P((0, -5.78))[1]
    edge = wavy_edge(-10, W + 10, ly, 6, 4.0, rng)
    svg.rect(0, ly - 70, W, 80, fill=svg.linear([(0, "#ff6a1f", 0), (1, "#ff6a1f", 0.5)], 0, ly - 70, 0, ly + 10))
    lava = "M-10,%d " % (H + 10) + " ".join("L%s,%s" % (k.f(a), k.f(b)) for a, b in edge) + " L%d,%d Z" % (W + 10, H + 10)
    svg.path(lava, fill=svg.linear([(0, "#fff27a"), (0.35, "#ffb02e"), (1, "#e0341c")], 0, ly, 0, H), stroke=O, sw=5)
    for _ in range(16):
        x = rng.uniform(0, W)
        y = rng.uniform(ly + 14, H - 8)
        if rng.random() < 0.6:
            svg.path(k.smooth_closed(k.blob(x, y, rng.uniform(10, 22), rng, 6, 0.3, rng.uniform(5, 10))), fill="#c8421c", opacity=0.85)
        else:
            svg.circle(x, y, rng.uniform(3, 6), fill="#fff8c0", stroke="#ff7a1f", sw=1.5)
    for p, r, ry in track.desc["lava_pools"]:
        lava_pool(svg, p, r, rng, ry)
        pl.take(p, max(r, ry) + 0.1)
    # Rock walls along the sides and the top.
    for p, r in track.desc["boulders"]:
        boulder(svg, p, r, rng)
        pl.take(p, r)
    # The grandpa's ledge.
    gp = track.desc.get("grandpa")
    if gp:
        x, y = P(gp["position"])
        svg.path(k.smooth_closed(k.blob(x, y + 20, 58, rng, 9, 0.1, 40)), fill="#6a5b86", stroke=O, sw=4)
        svg.path(k.smooth_closed(k.blob(x - 8, y + 12, 40, rng, 8, 0.1, 24)), fill="#8c7dab", opacity=0.7)
    for p, r, col in track.desc.get("crystals", []):
        crystal_cluster(svg, p, r, rng, CRYSTALS[col])
        pl.take(p, r)
    for i, (p, r) in enumerate(pl.scatter(10, (-3.5, 3.5, -5.6, 5.6), 0.18, 0.28, spacing=1.2)):
        crystal_cluster(svg, p, r, rng, CRYSTALS[i % len(CRYSTALS)])
    for p, r in pl.scatter(10, (-3.5, 3.5, -5.6, 5.6), 0.12, 0.2):
        stalagmite(svg, p, r, rng)
    for p, r in pl.scatter(7, (-3.5, 3.5, -5.6, 5.6), 0.16, 0.16):
        glow_mushroom(svg, p, rng)


CAVE_STYLE = {
    "band": "#8c8799",
    "band_stripe": "#5e5a6b",
    "stripe_len": 0.25,
    "surface": "#d9d1e6",
    "surface_centre": "#e6dff0",
    "detail": roadart.stone_detail,
    "grid_colour": "#fff7c2",
}


def paint_ramps(svg, track):
    """Raised walls along the bridge's ramps, outside the deck the cover picture draws."""
    c = track.crossing
    if not c:
        return
    cover = track.desc["cover"]
    a = cover["half_length"]
    half = track.width / 2
    for s0, s1 in ((c["s_upper"] - 1.5, c["s_upper"] - a + 0.02), (c["s_upper"] + a - 0.02, c["s_upper"] + 1.5)):
        for side in (1, -1):
            d = k.piece_path(track, s0, s1, side * half)
            svg.path(d, stroke=O, sw=20, cap="round")
            svg.path(d, stroke="#8c8799", sw=13, cap="round")
            svg.path(d, stroke="#c2bdd0", sw=3, cap="round")


def bridge_cover(track):
    """The bridge deck picture that riders under the bridge disappear beneath.

    Returns (svg text, centre (world), size (world)). The picture is world-aligned: its
    centre sits at the returned position and it needs no rotation.
    """
    c = track.crossing
    cover = track.desc["cover"]
    a = cover["half_length"]
    w = track.width
    s_up = c["s_upper"]
    p, t, n, _ = track.frame(s_up)
    deck_half = w / 2 + 0.16
    shade = cover.get("shadow", 0.28)
    # World corners of the deck, then of the shadow it casts on the road below.
    corners = [g.add(g.add(p, g.mul(t, sa * a)), g.mul(n, sb * deck_half)) for sa, sb in ((-1, 1), (1, 1), (1, -1), (-1, -1))]
    sh_off = (0.12, -0.18)
    grow = [g.add(g.add(p, g.mul(t, sa * (a + 0.06))), g.mul(n, sb * (deck_half + 0.1))) for sa, sb in ((-1, 1), (1, 1), (1, -1), (-1, -1))]
    sh = [g.add(q, sh_off) for q in grow]
    xs = [q[0] for q in corners + sh]
    ys = [q[1] for q in corners + sh]
    pad = 0.05
    x0, x1, y0, y1 = min(xs) - pad, max(xs) + pad, min(ys) - pad, max(ys) + pad
    Wpx = int(math.ceil((x1 - x0) * U))
    Hpx = int(math.ceil((y1 - y0) * U))
    x1 = x0 + Wpx / U
    y0 = y1 - Hpx / U
    svg = k.Svg(Wpx, Hpx)

    def L(q):
        return ((q[0] - x0) * U, (y1 - q[1]) * U)

    svg.poly([L(q) for q in sh], fill="#000000", opacity=shade)
    ang = -math.degrees(math.atan2(t[1], t[0]))
    cx, cy = L(p)
    A = a * U
    D = deck_half * U
    svg.group("translate(%s,%s) rotate(%s)" % (k.f(cx), k.f(cy), k.f(ang)))
    # Deck: wooden planks across the road on two dark beams, so it reads as a bridge.
    svg.rect(-A, -D, 2 * A, 2 * D, rx=6, fill="#5a3418", stroke=O, sw=5)
    road = (w - 0.1) * U / 2
    plank = 0.16 * U
    x = -A
    i = 0
    while x < A - 1:
        x2 = min(A, x + plank)
        svg.rect(x, -road, x2 - x, 2 * road, fill=("#e0a869", "#d39a5a", "#dba262")[i % 3])
        svg.line(x, -road, x, road, stroke="#8a5530", sw=2.5)
        for yy in (-road + 9, road - 9):
            svg.circle((x + x2) / 2, yy, 2.2, fill="#6b3f1f")
        x = x2
        i += 1
    # Parapets: the bridge's rails stand on the walls the riders on it bump into.
    for side in (-1, 1):
        y = side * (w / 2) * U
        svg.rect(-A, y - 8, 2 * A, 16, rx=5, fill="#8c8799", stroke=O, sw=4)
        svg.line(-A + 6, y - 3, A - 6, y - 3, stroke="#c2bdd0", sw=3)
        px_ = -A + 10
        while px_ <= A - 8:
            svg.rect(px_ - 7, y - 11, 14, 22, rx=3, fill="#5e5a6b", stroke=O, sw=3)
            px_ += (2 * A - 20) / 3
    # Crystal lamps at the four corners of the deck.
    for sx in (-1, 1):
        for sy in (-1, 1):
            lx, ly = sx * (A - 10), sy * (D - 6)
            svg.circle(lx, ly, 14, fill=svg.radial([(0, "#7dfcff", 0.8), (1, "#7dfcff", 0)], lx, ly, 14))
            svg.circle(lx, ly, 5, fill="#c9fbff", stroke=O, sw=2)
    svg.end()
    centre = ((x0 + x1) / 2, (y0 + y1) / 2)
    return svg.text(), centre, ((x1 - x0), (y1 - y0))
