"""Small helpers for writing nanosvg-friendly SVG by hand.

Only features that SDL2_image's nanosvg rasterises are produced: paths and basic shapes,
linear and radial gradients, fill/stroke/opacity attributes, transforms and groups.
No text, filters, masks, clip paths, <use>, CSS or images.
"""
import math
import os

OUT = "#2a1b3d"  # the one outline colour of the whole game


def fmt(v):
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return "0" if s == "-0" else s
    return str(v)


def hex2rgb(c):
    c = c.lstrip("#")
    if len(c) == 3:
        c = "".join(ch * 2 for ch in c)
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgb2hex(r, g, b):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in (r, g, b))


def mix(c1, c2, t):
    a, b = hex2rgb(c1), hex2rgb(c2)
    return rgb2hex(*(a[i] + (b[i] - a[i]) * t for i in range(3)))


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#000000", t)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append(f'{k}="{fmt(v)}"')
    return " ".join(out)


class SVG:
    """One SVG file: width/height in pixels, drawn in a design box (vw x vh) of its own."""

    def __init__(self, w, h, vw=None, vh=None):
        self.w, self.h = w, h
        self.vw, self.vh = (vw or w), (vh or h)
        self.defs = []
        self.body = []
        self._gid = 0

    # ---- gradients -------------------------------------------------------------------
    def _stops(self, stops):
        out = []
        for st in stops:
            off, col = st[0], st[1]
            op = st[2] if len(st) > 2 else None
            out.append(f'<stop offset="{fmt(off)}" stop-color="{col}"'
                       + (f' stop-opacity="{fmt(op)}"' if op is not None else "") + "/>")
        return "".join(out)

    @staticmethod
    def _coord(user):
        # SDL2_image's nanosvg reads unitless bounding-box fractions as user units (the
        # gradient then collapses to its last stop): write them as percentages.
        if user:
            return fmt
        return lambda v: fmt(float(v) * 100) + "%"

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        self._gid += 1
        gid = f"g{self._gid}"
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        c = self._coord(user)
        self.defs.append(f'<linearGradient id="{gid}" x1="{c(x1)}" y1="{c(y1)}" '
                         f'x2="{c(x2)}" y2="{c(y2)}"{units}>{self._stops(stops)}</linearGradient>')
        return f"url(#{gid})"

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        self._gid += 1
        gid = f"g{self._gid}"
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        c = self._coord(user)
        f = ""
        if fx is not None:
            f = f' fx="{c(fx)}" fy="{c(fy)}"'
        self.defs.append(f'<radialGradient id="{gid}" cx="{c(cx)}" cy="{c(cy)}" r="{c(r)}"{f}{units}>'
                         f'{self._stops(stops)}</radialGradient>')
        return f"url(#{gid})"

    # ---- shapes ----------------------------------------------------------------------
    def add(self, s):
        self.body.append(s)

    def g(self, transform=None, opacity=None):
        self.body.append("<g " + attrs(transform=transform, opacity=opacity) + ">")

    def end(self):
        self.body.append("</g>")

    def path(self, d, fill="none", stroke=None, sw=None, **kw):
        kw.setdefault("stroke_linejoin", "round" if stroke else None)
        kw.setdefault("stroke_linecap", "round" if stroke else None)
        self.add(f'<path d="{d}" ' + attrs(fill=fill, stroke=stroke, stroke_width=sw, **kw) + "/>")

    def rect(self, x, y, w, h, r=0, fill="none", stroke=None, sw=None, **kw):
        kw.setdefault("stroke_linejoin", "round" if stroke else None)
        self.add("<rect " + attrs(x=x, y=y, width=w, height=h, rx=r or None, ry=r or None,
                                  fill=fill, stroke=stroke, stroke_width=sw, **kw) + "/>")

    def circle(self, cx, cy, r, fill="none", stroke=None, sw=None, **kw):
        self.add("<circle " + attrs(cx=cx, cy=cy, r=r, fill=fill, stroke=stroke, stroke_width=sw, **kw) + "/>")

    def ellipse(self, cx, cy, rx, ry, fill="none", stroke=None, sw=None, **kw):
        self.add("<ellipse " + attrs(cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, stroke=stroke,
                                     stroke_width=sw, **kw) + "/>")

    def poly(self, pts, fill="none", stroke=None, sw=None, closed=True, **kw):
        tag = "polygon" if closed else "polyline"
        kw.setdefault("stroke_linejoin", "round" if stroke else None)
        kw.setdefault("stroke_linecap", "round" if stroke else None)
        p = " ".join(f"{fmt(float(x))},{fmt(float(y))}" for x, y in pts)
        self.add(f'<{tag} points="{p}" ' + attrs(fill=fill, stroke=stroke, stroke_width=sw, **kw) + "/>")

    def line(self, x1, y1, x2, y2, stroke=OUT, sw=2, **kw):
        kw.setdefault("stroke_linecap", "round")
        self.add("<line " + attrs(x1=x1, y1=y1, x2=x2, y2=y2, stroke=stroke, stroke_width=sw, **kw) + "/>")

    def embed(self, other, transform):
        """Draws another SVG's content here under 'transform' (its design units), keeping ids unique."""
        self._gid += 1
        tag = f"e{self._gid}"
        for d in other.defs:
            self.defs.append(d.replace('id="g', f'id="{tag}g').replace("url(#g", f"url(#{tag}g"))
        self.body.append(f'<g transform="{transform}">')
        for b in other.body:
            self.body.append(b.replace("url(#g", f"url(#{tag}g"))
        self.body.append("</g>")

    # ---- output ----------------------------------------------------------------------
    def text(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(self.w)}px" height="{fmt(self.h)}px" '
                f'viewBox="0 0 {fmt(self.vw)} {fmt(self.vh)}">')
        defs = ("<defs>" + "".join(self.defs) + "</defs>") if self.defs else ""
        return head + "\n" + defs + "\n" + "\n".join(self.body) + "\n</svg>\n"

    def save(self, root, sheet, name, registry=None, purpose=""):
        d = os.path.join(root, sheet)
        os.makedirs(d, exist_ok=True)
        with open(os.path.join(d, name + ".svg"), "w") as f:
            f.write(self.text())
        if registry is not None:
            registry.append((sheet, name, self.w, self.h, purpose))


# ---- geometry ------------------------------------------------------------------------
def smooth_closed(pts, k=1.0):
    """Closed Catmull-Rom spline through pts as a cubic Bezier path string."""
    n = len(pts)
    d = [f"M{fmt(float(pts[0][0]))},{fmt(float(pts[0][1]))}"]
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6 * k, p1[1] + (p2[1] - p0[1]) / 6 * k)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6 * k, p2[1] - (p3[1] - p1[1]) / 6 * k)
        d.append(f"C{fmt(c1[0])},{fmt(c1[1])} {fmt(c2[0])},{fmt(c2[1])} {fmt(float(p2[0]))},{fmt(float(p2[1]))}")
    return " ".join(d) + " Z"


def smooth_open(pts, k=1.0):
    n = len(pts)
    d = [f"M{fmt(float(pts[0][0]))},{fmt(float(pts[0][1]))}"]
    for i in range(n - 1):
        p0 = pts[i - 1] if i > 0 else pts[i]
        p1, p2 = pts[i], pts[i + 1]
        p3 = pts[i + 2] if i + 2 < n else pts[i + 1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6 * k, p1[1] + (p2[1] - p0[1]) / 6 * k)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6 * k, p2[1] - (p3[1] - p1[1]) / 6 * k)
        d.append(f"C{fmt(c1[0])},{fmt(c1[1])} {fmt(c2[0])},{fmt(c2[1])} {fmt(float(p2[0]))},{fmt(float(p2[1]))}")
    return " ".join(d)


def star_pts(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rounded_star_path(cx, cy, r_out, r_in, n=5, rot=-90):
    return smooth_closed(star_pts(cx, cy, r_out, r_in, n, rot), k=0.35)


def circle_pts(cx, cy, r, n, rot=0):
    return [(cx + r * math.cos(math.radians(rot + i * 360 / n)),
             cy + r * math.sin(math.radians(rot + i * 360 / n))) for i in range(n)]


def rrect_path(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return (f"M{fmt(x + r)},{fmt(y)} H{fmt(x + w - r)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + w)},{fmt(y + r)} "
            f"V{fmt(y + h - r)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + w - r)},{fmt(y + h)} H{fmt(x + r)} "
            f"A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x)},{fmt(y + h - r)} V{fmt(y + r)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + r)},{fmt(y)} Z")
