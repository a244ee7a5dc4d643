"""The grandpa figure of the cave track: a body and separate eye parts.

All parts are drawn at 5 design units per pixel. Layout relative to the body's centre, in
world units (1 unit = 100 px): eye whites "eyeBckr" and the eyelid frames "brQ1".."brQ5" at
(0, 0.305); the eyes object at (0, 0.305) holding "eyeL" at (-0.09, 0) and "eyeR" at
(0.09, 0); eyebrows "brL" at (-0.09, 0.415) and "brR" at (0.09, 0.415)."""
import math
from svgkit import OUT, SVG, smooth_closed, mix, fmt
from bananas import banana_points, glove, shoe

SKIN = "#e9bd4c"
SKIN_LIGHT = "#fbe08a"
SKIN_DARK = "#a87a26"
K = 5  # design units per pixel
EYE_Y = 60 - 30.5  # px from the top of the body picture
EYE_DX = 9
ERX, ERY = 6.6, 7.4  # eye white radii, px


def body():
    s = SVG(100, 120, 500, 600)
    ow = 12
    # stool
    s.ellipse(250, 585, 150, 14, fill="#000000", opacity=0.25)
    for x1, x2 in ((160, 130), (340, 370), (250, 250)):
        s.path(f"M{x1},500 L{x2},585", stroke=OUT, sw=30)
        s.path(f"M{x1},500 L{x2},585", stroke="#9c6a3c", sw=14)
    s.rect(120, 478, 260, 40, 16, fill=s.lin([(0, "#c98c52"), (1, "#8a5a30")]), stroke=OUT, sw=ow)
    s.path("M140,490 L360,490", stroke="#e2ae74", sw=6, opacity=0.7)
    # cane (behind the right hand)
    s.path("M395,585 L380,330 Q378,290 350,292 Q328,296 334,320", stroke=OUT, sw=30)
    s.path("M395,585 L380,330 Q378,290 350,292 Q328,296 334,320", stroke="#7b4a26", sw=15)
    # legs dangling from the stool, slippers
    for sx in (-1, 1):
        fx = 250 + sx * 70
        s.path(f"M{250 + sx * 40},470 Q{250 + sx * 55},520 {fx},556", stroke=OUT, sw=20)
        shoe(s, fx, 556, 24, ow * 0.8, "#5b6fb8", flip=sx)
    pts, centre, normal, hw = banana_points(262, 56, 486, 128, bow=-58, tip_shift=30, bottom_shift=20,
                                            n=14, top_w=0.34, bot_w=0.3, peak=0.36)
    grad = s.lin([(0, SKIN_LIGHT), (0.35, SKIN), (0.75, SKIN), (1, SKIN_DARK)], 0, 0, 1, 0.25)
    s.path(smooth_closed(pts), fill=grad, stroke=OUT, sw=ow * 1.2)
    # age spots and wrinkles
    for (x, y, r) in ((170, 300, 14), (205, 380, 10), (300, 420, 12), (190, 230, 8), (315, 340, 9), (240, 450, 8)):
        s.ellipse(x, y, r, r * 0.8, fill="#8a5a24", opacity=0.55)
    s.path("M160,260 Q175,330 200,420", stroke="#ffffff", sw=12, opacity=0.45)
    # arms: left hand on the knee, right hand on the cane
    s.path("M158,330 Q120,400 170,452", stroke=OUT, sw=20)
    glove(s, 176, 452, 24, ow * 0.8, angle=-90)
    s.path("M338,300 Q372,300 352,318", stroke=OUT, sw=20)
    glove(s, 345, 312, 24, ow * 0.8, angle=60)
    # face: wrinkles at the eye corners, a big nose, the moustache
    ey = EYE_Y * K
    for sx in (-1, 1):
        x = 250 + sx * 88
        s.path(f"M{x},{ey - 8} L{x + sx * 16},{ey - 14}", stroke=SKIN_DARK, sw=6)
        s.path(f"M{x},{ey + 6} L{x + sx * 16},{ey + 10}", stroke=SKIN_DARK, sw=6)
    # mouth under the moustache
    s.path(f"M222,{ey + 104} Q250,{ey + 124} 278,{ey + 104}", stroke=OUT, sw=9)
    # moustache
    my = ey + 82
    s.path(f"M250,{my} C226,{my - 22} 178,{my - 20} 160,{my + 4} C150,{my + 18} 158,{my + 34} 172,{my + 30} "
           f"C196,{my + 26} 226,{my + 28} 250,{my + 12} C274,{my + 28} 304,{my + 26} 328,{my + 30} "
           f"C342,{my + 34} 350,{my + 18} 340,{my + 4} C322,{my - 20} 274,{my - 22} 250,{my} Z",
           fill=s.lin([(0, "#ffffff"), (1, "#d5d9e3")]), stroke=OUT, sw=ow * 0.8)
    # nose
    s.ellipse(250, ey + 62, 30, 26, fill=s.rad([(0, "#ffb08a"), (1, "#d9765a")], 0.4, 0.35, 0.7), stroke=OUT, sw=ow * 0.8)
    s.circle(240, ey + 54, 7, fill="#ffffff", opacity=0.6)
    # flat cap on the top
    cx, cy = centre(0.0)
    s.path(f"M{cx - 112},{cy + 44} C{cx - 110},{cy - 30} {cx + 90},{cy - 44} {cx + 110},{cy + 34} "
           f"C{cx + 60},{cy + 24} {cx - 40},{cy + 26} {cx - 112},{cy + 44} Z",
           fill=s.lin([(0, "#8c9a6a"), (1, "#56613f")]), stroke=OUT, sw=ow)
    s.path(f"M{cx - 120},{cy + 46} C{cx - 60},{cy + 20} {cx + 40},{cy + 16} {cx + 132},{cy + 40} "
           f"C{cx + 80},{cy + 58} {cx - 60},{cy + 62} {cx - 120},{cy + 46} Z", fill="#4a5535", stroke=OUT, sw=ow)
    for i in range(-3, 4):
        s.path(f"M{cx + i * 26},{cy - 16 + abs(i) * 3} L{cx + i * 30},{cy + 28}", stroke="#6e7a50", sw=5)
    s.circle(cx - 4, cy - 26, 10, fill="#56613f", stroke=OUT, sw=6)
    return s


def _eye_box(w_px=36, h_px=20):
    return SVG(w_px, h_px, w_px * K, h_px * K)


def eye_whites():
    s = _eye_box()
    for sx in (-1, 1):
        s.ellipse(90 + sx * EYE_DX * K, 50, ERX * K, ERY * K, fill=s.rad([(0, "#ffffff"), (0.8, "#ffffff"), (1, "#dfe3ee")]),
                  stroke=OUT, sw=9)
    return s


def pupil():
    s = SVG(8, 8, 40, 40)
    s.circle(20, 20, 14, fill=OUT)
    s.circle(15, 15, 5, fill="#ffffff")
    return s


def eyelid(frame):
    """frame 1 (open: a heavy old lid over the top) to 5 (closed)."""
    f = [0.26, 0.45, 0.64, 0.82, 1.0][frame - 1]
    s = _eye_box()
    rx, ry = ERX * K + 3, ERY * K + 3
    for sx in (-1, 1):
        cx, cy = 90 + sx * EYE_DX * K, 50
        if f >= 1.0:
            s.ellipse(cx, cy, rx, ry, fill=s.lin([(0, SKIN_LIGHT), (1, SKIN)]), stroke=OUT, sw=9)
            s.path(f"M{fmt(cx - rx * 0.8)},{fmt(cy + 4)} Q{fmt(cx)},{fmt(cy + ry * 0.7)} {fmt(cx + rx * 0.8)},{fmt(cy + 4)}",
                   stroke=OUT, sw=7)
            continue
        yc = cy - ry + 2 * ry * f
        a = math.asin(max(-1.0, min(1.0, (yc - cy) / ry)))  # angle where the lid edge meets the ellipse
        # over the top, from the left meeting point to the right one
        pts = [(cx + rx * math.cos(math.pi - a + (math.pi + 2 * a) * i / 16),
                cy + ry * math.sin(math.pi - a + (math.pi + 2 * a) * i / 16)) for i in range(17)]
        sag = 10 * f  # the lid edge sags a little in the middle
        d = "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in pts) + f" Q{fmt(cx)},{fmt(yc + sag)} {fmt(pts[0][0])},{fmt(pts[0][1])} Z"
        s.path(d, fill=s.lin([(0, SKIN_LIGHT), (1, SKIN)]), stroke=OUT, sw=9)
    return s


def eyebrow(side):
    """Bushy white brows; side -1 left, +1 right. Inner ends sit lower: a kind old face."""
    s = SVG(18, 10, 90, 50)
    pts = []
    for i in range(9):
        t = i / 8
        x = 10 + 70 * t
        y = 30 - 10 * math.sin(math.pi * t) + (8 * t if side < 0 else 8 * (1 - t))
        pts.append((x, y - 9 - (4 if i % 2 else 0)))
    for i in range(8, -1, -1):
        t = i / 8
        x = 10 + 70 * t
        y = 30 - 10 * math.sin(math.pi * t) + (8 * t if side < 0 else 8 * (1 - t))
        pts.append((x, y + 8))
    s.path(smooth_closed(pts, k=0.8), fill=s.lin([(0, "#ffffff"), (1, "#cfd4df")]), stroke=OUT, sw=6)
    return s


def preview(lid=1, look=(0.0, 0.0)):
    """The assembled figure as one picture (for reviewing the layout only)."""
    import re
    out = SVG(100, 120, 500, 600)

    def inner(svg):
        t = svg.text()
        defs = re.findall(r"<defs>(.*?)</defs>", t, re.S)
        body = t.split("</defs>")[-1] if defs else t.split(">", 1)[1]
        body = body.replace("</svg>", "")
        return (defs[0] if defs else ""), body

    parts = [(body(), 0, 0, "b"), (eye_whites(), 0, 0.305, "w"), (pupil(), -0.09 + look[0], 0.305 + look[1], "l"),
             (pupil(), 0.09 + look[0], 0.305 + look[1], "r"), (eyelid(lid), 0, 0.305, "q"),
             (eyebrow(-1), -0.09, 0.415, "bl"), (eyebrow(1), 0.09, 0.415, "br")]
    for svg, x, y, tag in parts:
        d, b = inner(svg)
        d = d.replace('id="g', f'id="{tag}g')
        b = b.replace("url(#g", f"url(#{tag}g")
        out.defs.append(d)
        # part centre in the body's design units
        cx = 250 + x * 100 * K
        cy = 300 - y * 100 * K
        sx = svg.w * K / svg.vw
        out.add(f'<g transform="translate({fmt(cx - svg.w * K / 2)} {fmt(cy - svg.h * K / 2)}) scale({fmt(sx)})">{b}</g>')
    return out
