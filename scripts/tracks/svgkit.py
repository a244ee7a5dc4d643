"""A small SVG writer limited to what nanosvg (SDL2_image's SVG loader) draws.

Only paths, basic shapes, linear and radial gradients, group transforms, fill/stroke and
opacity: no text, filters, masks, clip paths, <use> or CSS.
"""

import math

import trackgeom as g

OUTLINE = "#2a1b3d"  # the outline colour of all the game's art


def f(v):
    return ("%.1f" % v).rstrip("0").rstrip(".") if abs(v) < 1e6 else str(v)


def px(p):
    x, y = g.to_px(p[0], p[1])
    return "%s,%s" % (f(x), f(y))


def attrs(fill=None, stroke=None, sw=None, opacity=None, join="round", cap="round", extra=""):
    out = []
    out.append('fill="%s"' % (fill if fill else "none"))
    if stroke:
        out.append('stroke="%s"' % stroke)
        if sw is not None:
            out.append('stroke-width="%s"' % f(sw))
        out.append('stroke-linejoin="%s"' % join)
        out.append('stroke-linecap="%s"' % cap)
    if opacity is not None:
        out.append('opacity="%s"' % ("%.2f" % opacity).rstrip("0").rstrip("."))
    if extra:
        out.append(extra)
    return " ".join(out)


class Svg:
    """Collects elements in pixel coordinates of a picture of the given size."""

    def __init__(self, width, height):
        self.w = width
        self.h = height
        self.defs = []
        self.body = []
        self._ids = 0

    def uid(self, prefix):
        self._ids += 1
        return "%s%d" % (prefix, self._ids)

    # Gradients -----------------------------------------------------------
    def linear(self, stops, x1, y1, x2, y2, user=True):
        gid = self.uid("lg")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        s = ['<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>' % (gid, f(x1), f(y1), f(x2), f(y2), units)]
        for off, col, *op in stops:
            o = ' stop-opacity="%s"' % f(op[0]) if op else ""
            s.append('<stop offset="%s" stop-color="%s"%s/>' % (f(off), col, o))
        s.append("</linearGradient>")
        self.defs.append("".join(s))
        return "url(#%s)" % gid

    def radial(self, stops, cx, cy, r, user=True):
        gid = self.uid("rg")
        if user:
            head = '<radialGradient id="%s" cx="%s" cy="%s" r="%s" gradientUnits="userSpaceOnUse">' % (gid, f(cx), f(cy), f(r))
        else:
            head = '<radialGradient id="%s" cx="%s" cy="%s" r="%s">' % (gid, f(cx), f(cy), f(r))
        s = [head]
        for off, col, *op in stops:
            o = ' stop-opacity="%s"' % f(op[0]) if op else ""
            s.append('<stop offset="%s" stop-color="%s"%s/>' % (f(off), col, o))
        s.append("</radialGradient>")
        self.defs.append("".join(s))
        return "url(#%s)" % gid

    # Shapes in pixels --------------------------------------------------------
    def add(self, text):
        self.body.append(text)

    def rect(self, x, y, w, h, rx=0, **kw):
        r = ' rx="%s" ry="%s"' % (f(rx), f(rx)) if rx else ""
        self.add('<rect x="%s" y="%s" width="%s" height="%s"%s %s/>' % (f(x), f(y), f(w), f(h), r, attrs(**kw)))

    def circle(self, cx, cy, r, **kw):
        self.add('<circle cx="%s" cy="%s" r="%s" %s/>' % (f(cx), f(cy), f(r), attrs(**kw)))

    def ellipse(self, cx, cy, rx, ry, **kw):
        self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (f(cx), f(cy), f(rx), f(ry), attrs(**kw)))

    def path(self, d, **kw):
        self.add('<path d="%s" %s/>' % (d, attrs(**kw)))

    def poly(self, pts, closed=True, **kw):
        tag = "polygon" if closed else "polyline"
        self.add('<%s points="%s" %s/>' % (tag, " ".join("%s,%s" % (f(x), f(y)) for x, y in pts), attrs(**kw)))

    def line(self, x1, y1, x2, y2, **kw):
        self.add('<line x1="%s" y1="%s" x2="%s" y2="%s" %s/>' % (f(x1), f(y1), f(x2), f(y2), attrs(**kw)))

    def group(self, transform):
        self.add('<g transform="%s">' % transform)

    def end(self):
        self.add("</g>")

    def text(self):
        head = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (self.w, self.h, self.w, self.h)
        defs = "<defs>" + "".join(self.defs) + "</defs>" if self.defs else ""
        return "\n".join([head, defs] + self.body + ["</svg>", ""])


def smooth_closed(points):
    """Closed path through the points, rounded with quadratic curves between midpoints."""
    n = len(points)
    mids = [((points[i][0] + points[(i + 1) % n][0]) / 2, (points[i][1] + points[(i + 1) % n][1]) / 2) for i in range(n)]
    d = ["M%s,%s" % (f(mids[-1][0]), f(mids[-1][1]))]
    for i in range(n):
        d.append("Q%s,%s %s,%s" % (f(points[i][0]), f(points[i][1]), f(mids[i][0]), f(mids[i][1])))
    d.append("Z")
    return " ".join(d)


def blob(cx, cy, r, rng, lumps=9, wobble=0.18, ry=None):
    """Points of an irregular round shape (pixels)."""
    ry = ry if ry is not None else r
    pts = []
    phase = rng.random() * math.tau
    for i in range(lumps):
        a = phase + math.tau * i / lumps
        k = 1.0 + rng.uniform(-wobble, wobble)
        pts.append((cx + math.cos(a) * r * k, cy + math.sin(a) * ry * k))
    return pts


def centre_path(track, offset=0.0):
    """SVG path data of the centre line (or an offset of it), exact arcs, in pixels."""
    parts = []
    pieces = track.line.pieces
    first = True
    for pc in pieces:
        if pc.kind == "line":
            p0 = pc.p0
            p1 = g.add(pc.p0, g.mul(pc.d, pc.length))
            n = g.left_normal(pc.d)
            a, b = g.add(p0, g.mul(n, offset)), g.add(p1, g.mul(n, offset))
            if first:
                parts.append("M" + px(a))
                first = False
            parts.append("L" + px(b))
        else:
            p0, t0, _ = pc.at(0.0)
            p1, t1, _ = pc.at(pc.length)
            a = g.add(p0, g.mul(g.left_normal(t0), offset))
            b = g.add(p1, g.mul(g.left_normal(t1), offset))
            r = (pc.r - pc.sign * offset) * g.PX_PER_UNIT
            if first:
                parts.append("M" + px(a))
                first = False
            large = 1 if pc.length / pc.r > math.pi else 0
            # World y points up, so a left turn runs against SVG's positive (clockwise) sweep.
            sweep = 0 if pc.sign > 0 else 1
            parts.append("A%s,%s 0 %d,%d %s" % (f(r), f(r), large, sweep, px(b)))
    parts.append("Z")
    return " ".join(parts)


def piece_path(track, s0, s1, offset=0.0, step=0.05):
    """Polyline path data along the lap from s0 to s1 at a lateral offset (pixels)."""
    pts = []
    n = max(2, int(math.ceil(abs(s1 - s0) / step)) + 1)
    for i in range(n):
        s = s0 + (s1 - s0) * i / (n - 1)
        p, t, nn, _ = track.frame(s)
        pts.append(px(g.add(p, g.mul(nn, offset))))
    return "M" + " L".join(pts)


def road_quad(track, s0, s1, o0, o1):
    """Pixel corners of the road patch between lap positions s0..s1 and offsets o0..o1."""
    out = []
    for s, o in ((s0, o0), (s1, o0), (s1, o1), (s0, o1)):
        p, t, n, _ = track.frame(s)
        out.append(g.to_px(*g.add(p, g.mul(n, o))))
    return out
