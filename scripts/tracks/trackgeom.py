"""Centre-line geometry shared by the road pictures, the track data and the checks.

A track's road is described once, as a closed polygon of corner points with a fillet
radius at each corner: the centre line runs straight between the corners and round each
corner on a circular arc of that radius. Everything else (both road edges, the barrier
chains, the route sensors, the starting grid) is derived from that one centre line, so the
picture and the physics data cannot drift apart.

World units throughout: x to the right, y up, the screen from -3.6..3.6 by -6.4..6.4.
"""

import math

# One world unit is 100 pixels of the 720 x 1280 road picture.
PX_PER_UNIT = 100.0
WORLD_W = 7.2
WORLD_H = 12.8


def to_px(x, y):
    """World point -> road-picture pixel (origin top-left, y down)."""
    return (x + WORLD_W / 2) * PX_PER_UNIT, (WORLD_H / 2 - y) * PX_PER_UNIT


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def mul(a, s):
    return (a[0] * s, a[1] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1]


def cross(a, b):
    return a[0] * b[1] - a[1] * b[0]


def length(a):
    return math.hypot(a[0], a[1])


def norm(a):
    n = length(a)
    return (a[0] / n, a[1] / n)


def left_normal(d):
    return (-d[1], d[0])


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def heading_deg(d):
    return math.degrees(math.atan2(d[1], d[0]))


def wrap_deg(a):
    while a > 180.0:
        a -= 360.0
    while a <= -180.0:
        a += 360.0
    return a


class Piece:
    """A straight or a circular arc of the centre line, from arc length s0 to s0 + length."""

    def __init__(self, kind, s0, length_, **kw):
        self.kind = kind
        self.s0 = s0
        self.length = length_
        self.__dict__.update(kw)

    def at(self, u):
        """Point, unit tangent and signed curvature at distance u into the piece."""
        if self.kind == "line":
            return add(self.p0, mul(self.d, u)), self.d, 0.0
        # Arc: angle measured at the centre; turning left (ccw) when sign > 0.
        a = self.a0 + self.sign * u / self.r
        p = (self.c[0] + self.r * math.cos(a), self.c[1] + self.r * math.sin(a))
        t = (-math.sin(a) * self.sign, math.cos(a) * self.sign)
        return p, t, self.sign / self.r


class CentreLine:
    """Closed centre line built from fillet corners [(x, y, radius), ...] in driving order."""

    def __init__(self, corners):
        n = len(corners)
        pts = [(c[0], c[1]) for c in corners]
        radii = [c[2] for c in corners]
        tangents = []  # (T_in, T_out, centre, sign, turn) per corner
        for i in range(n):
            p_prev, p, p_next = pts[i - 1], pts[i], pts[(i + 1) % n]
            d_in = norm(sub(p, p_prev))
            d_out = norm(sub(p_next, p))
            turn = math.atan2(cross(d_in, d_out), dot(d_in, d_out))
            r = radii[i]
            t = r * math.tan(abs(turn) / 2)
            t_in = sub(p, mul(d_in, t))
            t_out = add(p, mul(d_out, t))
            sign = 1.0 if turn > 0 else -1.0
            centre = add(t_in, mul(left_normal(d_in), sign * r))
            tangents.append((t_in, t_out, centre, sign, turn, r))
        # Each straight must hold both tangent lengths of its corners.
        for i in range(n):
            a = tangents[i]
            b = tangents[(i + 1) % n]
            whole = length(sub(pts[(i + 1) % n], pts[i]))
            need = length(sub(pts[i], a[1])) + length(sub(pts[(i + 1) % n], b[0]))
            if need > whole + 1e-9:
                raise ValueError(
                    "corners %d and %d overlap: tangents %.2f > side %.2f" % (i, (i + 1) % n, need, whole)
                )
        self.pieces = []
        s = 0.0
        for i in range(n):
            t_in, t_out, c, sign, turn, r = tangents[i]
            arc_len = abs(turn) * r
            a0 = math.atan2(t_in[1] - c[1], t_in[0] - c[0])
            self.pieces.append(Piece("arc", s, arc_len, c=c, r=r, a0=a0, sign=sign))
            s += arc_len
            nxt = tangents[(i + 1) % n][0]
            seg = length(sub(nxt, t_out))
            if seg > 1e-9:
                self.pieces.append(Piece("line", s, seg, p0=t_out, d=norm(sub(nxt, t_out))))
                s += seg
        self.length = s
        self.offset = 0.0  # arc length of the start line on the raw parametrisation

    def set_start(self, point):
        """Moves s = 0 to the centre-line point nearest `point` (the start/finish line)."""
        self.offset = 0.0
        self.offset = self.nearest_s(point)

    def frame(self, s):
        """(point, tangent, left normal, curvature) at arc length s from the start line."""
        raw = (s + self.offset) % self.length
        for pc in self.pieces:
            if raw <= pc.s0 + pc.length + 1e-12:
                p, t, k = pc.at(raw - pc.s0)
                return p, t, left_normal(t), k
        pc = self.pieces[-1]
        p, t, k = pc.at(pc.length)
        return p, t, left_normal(t), k

    def nearest_s(self, point, step=0.01):
        best, best_s = 1e18, 0.0
        s = 0.0
        while s < self.length:
            p = self.frame(s)[0]
            d = length(sub(p, point))
            if d < best:
                best, best_s = d, s
            s += step
        return best_s

    def sample(self, max_step=0.1, max_angle_deg=6.0):
        """Arc-length samples along the lap: straights by their ends, arcs finely."""
        out = []
        for pc in self.pieces:
            if pc.kind == "line":
                m = 1
            else:
                m = max(1, int(math.ceil(math.degrees(pc.length / pc.r) / max_angle_deg)))
                m = max(m, int(math.ceil(pc.length / max_step)))
            for j in range(m):
                raw = pc.s0 + pc.length * j / m
                out.append((raw - self.offset) % self.length)
        out.sort()
        return out

    def min_radius(self):
        return min(pc.r for pc in self.pieces if pc.kind == "arc")


def seg_intersect(p1, p2, q1, q2):
    """Intersection parameters (t, u) of segments p1p2 and q1q2, or None."""
    r = sub(p2, p1)
    s = sub(q2, q1)
    den = cross(r, s)
    if abs(den) < 1e-12:
        return None
    qp = sub(q1, p1)
    t = cross(qp, s) / den
    u = cross(qp, r) / den
    if 0.0 <= t <= 1.0 and 0.0 <= u <= 1.0:
        return t, u
    return None


def point_seg_dist(p, a, b):
    ab = sub(b, a)
    L2 = dot(ab, ab)
    t = 0.0 if L2 == 0 else max(0.0, min(1.0, dot(sub(p, a), ab) / L2))
    return length(sub(p, add(a, mul(ab, t))))


def point_in_poly(p, poly):
    inside = False
    n = len(poly)
    for i in range(n):
        a, b = poly[i], poly[(i + 1) % n]
        if (a[1] > p[1]) != (b[1] > p[1]):
            x = a[0] + (p[1] - a[1]) * (b[0] - a[0]) / (b[1] - a[1])
            if x > p[0]:
                inside = not inside
    return inside


def rect_corners(centre, w, h, rot_deg=0.0):
    c, s = math.cos(math.radians(rot_deg)), math.sin(math.radians(rot_deg))
    out = []
    for dx, dy in ((-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)):
        out.append((centre[0] + dx * c - dy * s, centre[1] + dx * s + dy * c))
    return out
