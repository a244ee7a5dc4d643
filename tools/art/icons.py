"""Icon shapes in a 100 x 100 box. An icon is a list of elements
(kind, data, colour) with kind 'fill' (a path filled) or ('stroke', width) (a path stroked);
draw_icon paints them with a dark outline under a coloured (default white) pass."""
import math
from svgkit import OUT, fmt, smooth_closed, rrect_path, star_pts, circle_pts

W = "#ffffff"


def circ(cx, cy, r):
    return (f"M{fmt(cx - r)},{fmt(cy)} A{fmt(r)},{fmt(r)} 0 1 0 {fmt(cx + r)},{fmt(cy)} "
            f"A{fmt(r)},{fmt(r)} 0 1 0 {fmt(cx - r)},{fmt(cy)} Z")


def poly(pts):
    return "M" + " L".join(f"{fmt(float(x))},{fmt(float(y))}" for x, y in pts) + " Z"


def draw_icon(s, elems, x, y, size, ow=6, outline=True, shadow=True):
    """Icon of 'size' px centred at (x, y) in the svg's design units. ow: outline width in icon units."""
    k = size / 100
    s.g(transform=f"translate({fmt(x - size / 2)} {fmt(y - size / 2)}) scale({fmt(k)})")
    passes = []
    if shadow:
        passes.append("shadow")
    if outline:
        passes.append("outline")
    passes.append("colour")
    for p in passes:
        if p == "shadow":
            s.g(transform="translate(0 5)", opacity=0.3)
        for kind, d, col in elems:
            if p in ("outline", "shadow"):
                c = "#000000" if p == "shadow" else OUT
                if kind == "fill":
                    s.path(d, fill=c, stroke=c, sw=ow * 2)
                elif kind in ("hole", "line"):
                    continue
                else:
                    s.path(d, stroke=c, sw=kind[1] + ow * 2)
            else:
                if kind == "fill":
                    s.path(d, fill=col or W)
                elif kind == "hole":
                    s.path(d, fill=col, stroke=OUT, sw=ow)
                elif kind == "line":
                    s.path(d, stroke=col, sw=ow * 0.9)
                else:
                    s.path(d, stroke=col or W, sw=kind[1])
        if p == "shadow":
            s.end()
    s.end()


def play():
    # A plain triangle: the thick round-joined outline rounds its corners. Smoothing the corner
    # points into curves made cusps that nanosvg's stroker drew as dark spikes.
    return [("fill", "M36,21 L80,50 L36,79 Z", None)]


def pause():
    return [("fill", rrect_path(24, 20, 18, 60, 6), None), ("fill", rrect_path(58, 20, 18, 60, 6), None)]


def arrow_right():
    return [(("stroke", 20), "M36,18 L68,50 L36,82", None)]


def arrow_left():
    return [(("stroke", 20), "M64,18 L32,50 L64,82", None)]


def back():
    return [(("stroke", 16), "M30,44 L64,44 C84,44 86,80 64,80 L46,80", None),
            ("fill", poly([(14, 44), (40, 22), (40, 66)]), None)]


def restart():
    th0, th1 = 130, 400
    pts = [(50 + 28 * math.cos(math.radians(t)), 52 + 28 * math.sin(math.radians(t))) for t in range(th0, th1 + 1, 15)]
    ex, ey = pts[-1]
    t = math.radians(th1)
    dx, dy = -math.sin(t), math.cos(t)  # direction of travel at the end
    nx, ny = -dy, dx
    head = [(ex + dx * 20, ey + dy * 20), (ex + nx * 17 - dx * 4, ey + ny * 17 - dy * 4),
            (ex - nx * 17 - dx * 4, ey - ny * 17 - dy * 4)]
    return [(("stroke", 14), "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in pts[:-1]), None), ("fill", poly(head), None)]


def home():
    return [("fill", poly([(50, 14), (88, 48), (78, 48), (78, 84), (58, 84), (58, 62), (42, 62), (42, 84), (22, 84), (22, 48), (12, 48)]), None)]


def shop():
    return [(("stroke", 9), "M8,22 L22,22 L32,64 L78,64", None),
            ("fill", poly([(24, 30), (88, 30), (80, 58), (31, 58)]), None),
            ("line", "M40,38 L43,52 M55,38 L55,52 M70,38 L67,52", "#c8307a"),
            ("fill", circ(38, 78, 8), None), ("fill", circ(72, 78, 8), None)]


def trophy():
    return [(("stroke", 9), "M30,28 C12,28 12,52 34,54 M70,28 C88,28 88,52 66,54", None),
            ("fill", "M26,18 L74,18 L72,40 C70,58 60,64 50,64 C40,64 30,58 28,40 Z", None),
            ("fill", rrect_path(44, 62, 12, 14, 2), None), ("fill", rrect_path(30, 74, 40, 12, 4), None)]


def leaderboard():
    return [("fill", rrect_path(12, 52, 26, 34, 4), None), ("fill", rrect_path(37, 36, 26, 50, 4), None),
            ("fill", rrect_path(62, 62, 26, 24, 4), None),
            ("fill", poly(star_pts(50, 18, 13, 6)), "#ffd21f")]


def gear():
    pts = []
    for i in range(8):
        a0 = i * 45
        for da, r in ((-14, 30), (-9, 42), (9, 42), (14, 30)):
            a = math.radians(a0 + da)
            pts.append((50 + r * math.cos(a), 50 + r * math.sin(a)))
    return [("fill", poly(pts), None), ("hole", circ(50, 50, 12), "#8e98ab")]


def close():
    return [(("stroke", 18), "M28,28 L72,72 M72,28 L28,72", None)]


def video():
    return [("fill", rrect_path(10, 24, 62, 52, 10), None), ("fill", poly([(66, 44), (90, 30), (90, 70), (66, 56)]), None),
            ("hole", poly([(32, 38), (52, 50), (32, 62)]), "#2fbf71")]


def engine():
    return [("fill", poly([(58, 8), (24, 56), (46, 56), (38, 92), (76, 40), (54, 40), (64, 8)]), None)]


def mass():
    return [(("stroke", 9), "M36,34 C34,14 66,14 64,34", None),
            ("fill", smooth_closed([(30, 32), (70, 32), (84, 82), (16, 82)], k=0.2), None),
            ("line", "M32,44 L27,68", "#ffffff")]


def stats():
    return [("fill", rrect_path(14, 56, 18, 30, 4), None), ("fill", rrect_path(41, 34, 18, 52, 4), None),
            ("fill", rrect_path(68, 16, 18, 70, 4), None)]


def speaker():
    return [("fill", poly([(12, 38), (30, 38), (52, 18), (52, 82), (30, 62), (12, 62)]), None)]


def sound_on():
    return speaker() + [(("stroke", 8), "M64,36 C72,42 72,58 64,64", None), (("stroke", 8), "M74,24 C90,38 90,62 74,76", None)]


def sound_off():
    return speaker() + [(("stroke", 9), "M64,36 L88,64 M88,36 L64,64", "#ff5a5a")]


def info():
    return [("fill", circ(50, 22, 10), None), ("fill", rrect_path(40, 38, 20, 48, 6), None)]


def power():
    return [(("stroke", 12), "M34,30 A28,28 0 1 0 66,30", None), (("stroke", 12), "M50,14 L50,48", None)]


def plus():
    return [(("stroke", 18), "M50,22 L50,78 M22,50 L78,50", None)]


def check():
    return [(("stroke", 18), "M22,52 L42,72 L78,30", None)]


def lock():
    return [(("stroke", 11), "M32,46 L32,34 C32,12 68,12 68,34 L68,46", "#d9dde6"),
            ("fill", rrect_path(20, 42, 60, 46, 10), "#ffc21f"), ("hole", "M50,56 L50,72", "#a86b00")]


def star():
    return [("fill", smooth_closed(star_pts(50, 53, 44, 20), k=0.25), "#ffd21f")]


def heart():
    return [("fill", "M50,86 C20,64 8,46 14,30 C20,14 42,12 50,30 C58,12 80,14 86,30 C92,46 80,64 50,86 Z", None)]


def question():
    return [(("stroke", 14), "M34,34 C34,14 68,12 68,32 C68,46 50,48 50,62", None), ("fill", circ(50, 82, 8), None)]


def exclaim():
    return [(("stroke", 16), "M50,18 L50,58", None), ("fill", circ(50, 80, 9), None)]


def credits():
    return info()


ICONS = {
    "play": play, "pause": pause, "next": arrow_right, "previous": arrow_left, "back": back, "restart": restart,
    "home": home, "shop": shop, "trophy": trophy, "leaderboard": leaderboard, "options": gear, "close": close,
    "video": video, "engine": engine, "mass": mass, "statistics": stats, "soundOn": sound_on, "soundOff": sound_off,
    "info": info, "quit": power, "plus": plus, "check": check,
}
