"""Shop pieces, dust particles and the trophy sheet."""
import math
from svgkit import OUT, SVG, smooth_closed, smooth_open, rrect_path, star_pts, circle_pts, mix, lighten, darken, fmt
import icons as IC
import ui
import bananas

# ---------------------------------------------------------------------------------------
# Particles: white and light grey so that the game can tint them
# ---------------------------------------------------------------------------------------


def puff_path(cx, cy, r, lobes=7, wob=0.22, rot=0):
    pts = []
    for i in range(lobes * 2):
        a = math.radians(rot + i * 180 / lobes)
        rr = r * (1 + wob if i % 2 == 0 else 1 - wob * 0.4)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return smooth_closed(pts, k=1.0)


def smoke_cartoon(s, cx, cy, k=1.0, tint=None):
    """Cartoon puff with star sparkles (smoke01)."""
    base = tint or "#ffffff"
    shade = mix(base, "#9aa3b5", 0.45) if tint is None else darken(tint, 0.25)
    s.path(puff_path(cx, cy + 1 * k, 11 * k, 6, 0.2), fill=shade, stroke=mix(base, "#7f889c", 0.6), sw=1.6 * k)
    s.path(puff_path(cx - 1.2 * k, cy - 1 * k, 9 * k, 6, 0.2, 20), fill=base)
    s.circle(cx - 4 * k, cy - 4 * k, 2.6 * k, fill="#ffffff", opacity=0.9)
    for (x, y, r) in ((cx + 11 * k, cy - 10 * k, 4.2 * k), (cx - 12 * k, cy + 10 * k, 3.2 * k)):
        s.path(smooth_closed(star_pts(x, y, r, r * 0.35, 4, -90), k=0.3), fill=base,
               stroke=mix(base, "#7f889c", 0.6), sw=0.8 * k)


def smoke_natural(s, cx, cy, k=1.0, tint=None):
    """Soft round dust puff (smoke02)."""
    base = tint or "#ffffff"
    g = s.rad([(0, base, 0.95), (0.55, base, 0.6), (1, base, 0.0)])
    s.circle(cx - 3 * k, cy + 2 * k, 11 * k, fill=g)
    s.circle(cx + 4 * k, cy - 2 * k, 10 * k, fill=g)
    s.circle(cx, cy, 15 * k, fill=s.rad([(0, base, 0.7), (0.6, base, 0.35), (1, base, 0.0)]))


def smoke_dirty(s, cx, cy, k=1.0, tint=None):
    """Square pixel clods (smoke03)."""
    base = tint or "#f2f2f2"
    edge = mix(base, "#6d7384", 0.55)
    for (x, y, w, op) in ((-10, -9, 9, 1), (1, -12, 7, 1), (-3, -2, 11, 1), (8, 0, 7, 0.9), (-12, 5, 7, 0.85),
                          (3, 9, 6, 0.8), (11, -10, 4, 0.7), (-6, 13, 4, 0.7)):
        s.rect(cx + x * k, cy + y * k, w * k, w * k, 0.8 * k, fill=base, stroke=edge, sw=1.4 * k, opacity=op)
        s.rect(cx + x * k + 1.4 * k, cy + y * k + 1.4 * k, w * k * 0.35, w * k * 0.35, 0, fill="#ffffff", opacity=0.7 * op)


def smoke_candy(s, cx, cy, k=1.0, tint=None):
    """Heart with a candy swirl (smoke04)."""
    base = tint or "#ffffff"
    edge = mix(base, "#8a93a8", 0.55)
    d = (f"M{fmt(cx)},{fmt(cy + 12 * k)} C{fmt(cx - 12 * k)},{fmt(cy + 4 * k)} {fmt(cx - 15 * k)},{fmt(cy - 4 * k)} {fmt(cx - 13 * k)},{fmt(cy - 9 * k)} "
         f"C{fmt(cx - 10 * k)},{fmt(cy - 15 * k)} {fmt(cx - 2 * k)},{fmt(cy - 14 * k)} {fmt(cx)},{fmt(cy - 8 * k)} "
         f"C{fmt(cx + 2 * k)},{fmt(cy - 14 * k)} {fmt(cx + 10 * k)},{fmt(cy - 15 * k)} {fmt(cx + 13 * k)},{fmt(cy - 9 * k)} "
         f"C{fmt(cx + 15 * k)},{fmt(cy - 4 * k)} {fmt(cx + 12 * k)},{fmt(cy + 4 * k)} {fmt(cx)},{fmt(cy + 12 * k)} Z")
    s.path(d, fill=base, stroke=edge, sw=1.8 * k)
    s.path(f"M{fmt(cx - 6 * k)},{fmt(cy - 2 * k)} C{fmt(cx - 6 * k)},{fmt(cy - 8 * k)} {fmt(cx + 2 * k)},{fmt(cy - 8 * k)} "
           f"{fmt(cx + 2 * k)},{fmt(cy - 3 * k)} C{fmt(cx + 2 * k)},{fmt(cy + 1 * k)} {fmt(cx - 3 * k)},{fmt(cy + 1 * k)} {fmt(cx - 3 * k)},{fmt(cy - 2 * k)}",
           stroke=edge, sw=1.6 * k, opacity=0.8)
    s.ellipse(cx - 8 * k, cy - 8 * k, 2.6 * k, 1.6 * k, fill="#ffffff", transform=f"rotate(-35 {fmt(cx - 8 * k)} {fmt(cy - 8 * k)})")


SMOKES = [smoke_cartoon, smoke_natural, smoke_dirty, smoke_candy]
SMOKE_TITLES = ["Cartoon", "Natural", "Dirty", "Candy"]


def particle(i):
    s = SVG(32, 32)
    SMOKES[i](s, 16, 16, 1.0)
    return s


def spark():
    """A hit's spark, seen on a phone: a hot four-ray star with a second, shorter star between its
    rays over a small halo, and a dark rim so it also reads on pale sand."""
    s = SVG(32, 32)
    s.circle(16, 16, 11, fill=s.rad([(0, "#ffffff", 0.8), (0.45, "#ffffff", 0.35), (1, "#ffffff", 0.0)]))
    long_rays = smooth_closed(star_pts(16, 16, 15, 3.4, 4, -90), k=0.2)
    short_rays = smooth_closed(star_pts(16, 16, 9.5, 2.8, 4, -45), k=0.2)
    s.path(long_rays, fill="none", stroke="#2a1a08", sw=2.4, stroke_opacity=0.75)
    s.path(short_rays, fill="none", stroke="#2a1a08", sw=2.0, stroke_opacity=0.6)
    s.path(long_rays, fill="#ffffff")
    s.path(short_rays, fill="#ffffff")
    s.circle(16, 16, 4.4, fill="#ffffff")
    return s


def confetti():
    s = SVG(16, 10)
    s.path("M1,3 C5,0 10,6 15,2 L15,7 C10,11 5,5 1,8 Z", fill="#ffffff", stroke="#c7ccd8", sw=0.8)
    return s


def confetti_star():
    s = SVG(16, 16)
    s.path(smooth_closed(star_pts(8, 8.5, 7.5, 3.3), k=0.25), fill="#ffffff", stroke="#c7ccd8", sw=0.8)
    return s


def firework():
    s = SVG(32, 32)
    s.circle(16, 16, 15, fill=s.rad([(0, "#ffffff", 0.8), (0.4, "#ffffff", 0.25), (1, "#ffffff", 0)]))
    for i in range(12):
        a = math.radians(i * 30)
        r0, r1 = (5, 15) if i % 2 == 0 else (6, 11)
        s.line(16 + r0 * math.cos(a), 16 + r0 * math.sin(a), 16 + r1 * math.cos(a), 16 + r1 * math.sin(a),
               stroke="#ffffff", sw=2.2 if i % 2 == 0 else 1.6)
    s.circle(16, 16, 3.5, fill="#ffffff")
    return s


def flame():
    """A puff of nitro flame in its own colours (drawn untinted): a white-hot heart, yellow, then
    orange going to a deep red rim that keeps it apart from the sand."""
    s = SVG(32, 32)
    s.circle(16, 16, 15.5, fill=s.rad([(0, "#fff8d8", 1), (0.28, "#ffe04a", 1), (0.62, "#ff8a1c", 0.95),
                                       (0.86, "#d8361a", 0.8), (1, "#b02010", 0.0)]))
    return s


def glow():
    s = SVG(32, 32)
    s.circle(16, 16, 16, fill=s.rad([(0, "#ffffff", 1), (0.35, "#ffffff", 0.6), (1, "#ffffff", 0)]))
    return s


# ---------------------------------------------------------------------------------------
# Shop
# ---------------------------------------------------------------------------------------
def frame_band(s, w, h, r, band, col=("#ffffff", "#dfe3ec")):
    """Rounded frame that also hides whatever the picture drew past its inner rounded corners."""
    d = rrect_path(2, 2, w - 4, h - 4, r) + " " + rrect_path(2 + band, 2 + band, w - 4 - 2 * band, h - 4 - 2 * band, max(2, r - band))
    s.path(d, fill=s.lin([(0, col[0]), (1, col[1])]), fill_rule="evenodd")
    s.path(rrect_path(2, 2, w - 4, h - 4, r), stroke=OUT, sw=4)
    s.path(rrect_path(2 + band, 2 + band, w - 4 - 2 * band, h - 4 - 2 * band, max(2, r - band)), stroke=OUT, sw=3)


def loop_road(s, cx, cy, rx, ry, width, road="#5d6270", edge="#ffffff", kerb="#e8333a", rot=0, figure8=False):
    """A closed race road drawn as a thick rounded loop with kerbs and a dashed centre line."""
    if figure8:
        d = (f"M{fmt(cx)},{fmt(cy)} C{fmt(cx + rx * 0.6)},{fmt(cy - ry * 1.2)} {fmt(cx + rx * 1.3)},{fmt(cy - ry * 0.9)} {fmt(cx + rx)},{fmt(cy)} "
             f"C{fmt(cx + rx * 0.8)},{fmt(cy + ry * 0.9)} {fmt(cx + rx * 0.3)},{fmt(cy + ry * 0.6)} {fmt(cx)},{fmt(cy)} "
             f"C{fmt(cx - rx * 0.3)},{fmt(cy - ry * 0.6)} {fmt(cx - rx * 0.8)},{fmt(cy - ry * 0.9)} {fmt(cx - rx)},{fmt(cy)} "
             f"C{fmt(cx - rx * 1.3)},{fmt(cy + ry * 0.9)} {fmt(cx - rx * 0.6)},{fmt(cy + ry * 1.2)} {fmt(cx)},{fmt(cy)} Z")
    else:
        pts = []
        for i in range(12):
            a = math.radians(rot + i * 30)
            wob = 1 + 0.12 * math.sin(3 * a)
            pts.append((cx + rx * wob * math.cos(a), cy + ry * wob * math.sin(a)))
        d = smooth_closed(pts)
    s.path(d, stroke=OUT, sw=width + 6)
    s.path(d, stroke=kerb, sw=width + 2)
    s.path(d, stroke=edge, sw=width + 2, stroke_dasharray=f"{fmt(width * 0.6)} {fmt(width * 0.6)}")
    s.path(d, stroke=road, sw=width - 4)
    s.path(d, stroke="#ffffff", sw=max(1.0, width * 0.08), stroke_dasharray=f"{fmt(width * 0.5)} {fmt(width * 0.5)}", opacity=0.8)
    return d


def palm(s, x, y, k=1.0, flip=1):
    s.path(f"M{fmt(x)},{fmt(y)} C{fmt(x + 4 * k * flip)},{fmt(y - 20 * k)} {fmt(x + 2 * k * flip)},{fmt(y - 40 * k)} {fmt(x + 10 * k * flip)},{fmt(y - 56 * k)}",
           stroke=OUT, sw=11 * k)
    s.path(f"M{fmt(x)},{fmt(y)} C{fmt(x + 4 * k * flip)},{fmt(y - 20 * k)} {fmt(x + 2 * k * flip)},{fmt(y - 40 * k)} {fmt(x + 10 * k * flip)},{fmt(y - 56 * k)}",
           stroke="#b07a45", sw=6 * k)
    tx, ty = x + 10 * k * flip, y - 56 * k
    for ang in (-160, -120, -60, -20, 20, 160):
        a = math.radians(ang)
        ex, ey = tx + 30 * k * math.cos(a), ty + 22 * k * math.sin(a) + 8 * k
        mx, my = tx + 18 * k * math.cos(a), ty + 14 * k * math.sin(a) - 8 * k
        d = f"M{fmt(tx)},{fmt(ty)} Q{fmt(mx)},{fmt(my)} {fmt(ex)},{fmt(ey)} Q{fmt(mx)},{fmt(my + 10 * k)} {fmt(tx)},{fmt(ty)} Z"
        s.path(d, fill="#3fbf3a", stroke=OUT, sw=3 * k)
    s.circle(tx - 3 * k, ty + 3 * k, 4 * k, fill="#7a4a24", stroke=OUT, sw=2 * k)
    s.circle(tx + 4 * k, ty + 4 * k, 4 * k, fill="#7a4a24", stroke=OUT, sw=2 * k)


def track_picture(n, w=120, h=120):
    """Thumbnails of the three tracks: 1 beach, 2 log, 3 cave."""
    s = SVG(w, h, 120, 120)
    band = 8
    s.rect(2, 6, 116, 114, 20, fill="#000000", opacity=0.22)
    x0, y0, x1, y1 = 2 + band, 2 + band, 118 - band, 118 - band
    if n == 1:
        s.rect(x0, y0, x1 - x0, y1 - y0, fill=s.lin([(0, "#ffe7a6"), (1, "#f5c96a")]))
        # sea along the top with foam
        s.poly([(x0, y0), (x1, y0), (x1, 38), (90, 42), (64, 34), (40, 42), (x0, 36)], fill=s.lin([(0, "#1f9fe0"), (1, "#5fd6f5")]))
        s.path("M10,37 C25,44 36,44 40,42 C52,34 58,32 64,34 C74,38 84,44 90,42 C100,40 106,37 110,38", stroke="#ffffff", sw=3)
        s.path("M20,22 q6,-4 12,0 M70,18 q6,-4 12,0 M46,26 q5,-3 10,0", stroke="#ffffff", sw=2, opacity=0.8)
        loop_road(s, 60, 76, 36, 22, 13)
        palm(s, 100, 108, 0.55, -1)
        s.ellipse(24, 100, 8, 4, fill="#e8333a", stroke=OUT, sw=2)  # beach ball / towel
        s.path("M16,100 L32,100", stroke="#ffffff", sw=2)
    elif n == 2:
        s.rect(x0, y0, x1 - x0, y1 - y0, fill=s.lin([(0, "#7fd65a"), (1, "#3fa63a")]))
        # river diagonally
        s.poly([(x0, 84), (48, 64), (110, 30), (x1, 44), (54, 80), (x0, 100)], fill=s.lin([(0, "#2d9fe0"), (1, "#66d2f2")]))
        s.path("M24,86 l10,-4 M70,52 l10,-5 M92,42 l8,-4", stroke="#ffffff", sw=2.5)
        # the log road: brown wooden loop with grain rings
        d = loop_road(s, 60, 62, 34, 30, 15, road="#a86b3c", edge="#e3b27a", kerb="#6b3f1f")
        s.path(d, stroke="#7b4a24", sw=2, stroke_dasharray="3 9")
        for (x, y, r) in ((20, 22, 7), (98, 98, 8), (100, 20, 6), (18, 108, 5)):
            s.circle(x, y, r, fill="#2f8f2a", stroke=OUT, sw=2.5)
            s.circle(x - r * 0.3, y - r * 0.3, r * 0.4, fill="#5fcf4a")
        s.circle(60, 62, 6, fill="#8a5a30", stroke=OUT, sw=2)
        s.circle(60, 62, 3, stroke="#e3b27a", sw=1.5)
    else:
        s.rect(x0, y0, x1 - x0, y1 - y0, fill=s.rad([(0, "#6a4a7a"), (1, "#2a1d36")], 0.5, 0.5, 0.75))
        for (px, py, r) in ((22, 24, 10), (96, 22, 12), (104, 100, 10), (18, 98, 9), (60, 18, 6)):
            s.path(puff_path(px, py, r, 5, 0.15), fill="#4a3658", stroke=OUT, sw=2.5)
        # lava pool in the middle
        s.path(puff_path(60, 62, 13, 5, 0.12), fill=s.rad([(0, "#fff07a"), (0.5, "#ff9a1f"), (1, "#e8333a")]), stroke=OUT, sw=2.5)
        loop_road(s, 60, 62, 36, 34, 13, road="#3c3a4a", edge="#5ff2ff", kerb="#2a8fa6")
        for (x, y) in ((30, 104), (88, 16), (12, 56)):
            s.poly([(x, y), (x + 5, y - 14), (x + 10, y)], fill="#5ff2ff", stroke=OUT, sw=2)
            s.poly([(x + 7, y), (x + 12, y - 9), (x + 16, y)], fill="#b07bff", stroke=OUT, sw=2)
    frame_band(s, 120, 120, 20, band)
    s.path("M22,6 H96", stroke="#ffffff", sw=3, opacity=0.8)
    return s


def smoke_icon(i, size=120):
    """What the dust style looks like in a race: the player's rider seen from above on a patch
    of road, throwing up a trail of that style's particles, tinted as the game tints them."""
    s = SVG(size, size, 120, 120)
    s.circle(60, 64, 54, fill="#000000", opacity=0.2)
    s.circle(60, 60, 54, fill=s.lin([(0, "#fbf1da"), (1, "#eed9ae")]), stroke=OUT, sw=4)
    # the road's kerb along the patch and a few specks of sand
    s.path("M12,38 Q60,18 108,38", stroke="#ff4d5e", sw=5, stroke_dasharray="9 7")
    for (x, y) in ((30, 70), (92, 86), (70, 102), (48, 92)):
        s.circle(x, y, 1.6, fill="#d9b978")
    tints = [["#fff27a", "#ffd21f", "#fff8c4"], ["#fff1d6", "#f2dcb4", "#ffffff"],
             ["#d9a86a", "#b9864c", "#e8c496"], ["#ff9ac8", "#ffd1e6", "#c8a6ff"]][i]
    # the trail: older particles further back, bigger and fainter (the price tab and padlock
    # cover the left half until the style is bought, so the rider rides up the right and its
    # trail curls round the bottom, where the dust being sold stays in view)
    trail = ((48, 103, 1.45, 2, 0.7), (64, 104, 1.35, 1, 0.8), (78, 97, 1.2, 0, 0.9), (86, 86, 1.0, 1, 1.0))
    for (x, y, k, t, op) in trail:
        s.g(opacity=op)
        SMOKES[i](s, x, y, k, tint=tints[t])
        s.end()
    # the rider, nose up, a little larger than in a race against its dust
    rider = bananas.rider("Yellow", "Right")
    s.embed(rider, "translate(90,56) rotate(25) scale(0.15) translate(-150,-240)")
    s.ellipse(60, 24, 30, 8, fill="#ffffff", opacity=0.35)
    return s


def shop_tile(w=146, h=220):
    s = SVG(w, h)
    s.rect(5, 10, w - 10, h - 12, 22, fill="#000000", opacity=0.22)
    s.rect(4, 4, w - 8, h - 12, 22, fill=s.lin([(0, "#ffffff"), (1, "#ffeccc")]), stroke=OUT, sw=4)
    s.rect(12, 12, w - 24, h - 28, 16, fill=s.rad([(0, "#fffdf5"), (1, "#ffe2a8")], 0.5, 0.4, 0.7), stroke="#f0b866", sw=3)
    s.path(f"M28,10 H{w - 28}", stroke="#ffffff", sw=3)
    return s


def tab(col, w=96, h=40, ribbon=False):
    s = SVG(w, h)
    base, light, dark = col
    s.rect(3, 6, w - 6, h - 8, 12, fill="#000000", opacity=0.25)
    s.rect(3, 3, w - 6, h - 9, 12, fill=s.lin([(0, light), (0.5, base), (1, dark)]), stroke=OUT, sw=3.5)
    s.path(f"M14,9 H{w - 14}", stroke="#ffffff", sw=3, opacity=0.5)
    return s


def title_plate(w=140, h=40):
    s = SVG(w, h)
    s.poly([(2, 8), (18, 8), (18, 34), (2, 34), (9, 21)], fill="#c8610c", stroke=OUT, sw=3)
    s.poly([(w - 2, 8), (w - 18, 8), (w - 18, 34), (w - 2, 34), (w - 9, 21)], fill="#c8610c", stroke=OUT, sw=3)
    s.rect(12, 4, w - 24, h - 10, 8, fill=s.lin([(0, "#ffcb6b"), (1, "#ff9324")]), stroke=OUT, sw=3.5)
    s.path(f"M20,9 H{w - 20}", stroke="#ffffff", sw=2.5, opacity=0.5)
    return s


def padlock(w=48, h=56):
    s = SVG(w, h, 100, 116)
    s.path("M28,54 L28,36 C28,6 72,6 72,36 L72,54", stroke=OUT, sw=20)
    s.path("M28,54 L28,36 C28,6 72,6 72,36 L72,54", stroke=s.lin([(0, "#ffffff"), (1, "#9aa3b5")], 0, 0, 1, 0), sw=10)
    s.rect(10, 48, 80, 62, 16, fill="#000000", opacity=0.25, transform="translate(3 4)")
    s.rect(10, 48, 80, 62, 16, fill=s.lin([(0, "#fff08a"), (0.5, "#ffc21f"), (1, "#d08a00")]), stroke=OUT, sw=6)
    s.circle(50, 72, 9, fill=OUT)
    s.path("M50,74 L50,92", stroke=OUT, sw=9)
    s.ellipse(30, 60, 12, 5, fill="#ffffff", opacity=0.6)
    return s


def shelf_arrow(direction, w=64, h=96):
    s = SVG(w, h)
    col = ui.ORANGE
    d = rrect_path(4, 4, w - 8, h - 12, 20)
    s.path(d, fill="#000000", opacity=0.25, transform="translate(0 5)")
    s.path(d, fill=ui.face_grad(s, col), stroke=OUT, sw=4)
    s.path(f"M16,12 H{w - 16}", stroke="#ffffff", sw=3, opacity=0.5)
    IC.draw_icon(s, IC.arrow_right() if direction > 0 else IC.arrow_left(), w / 2, (h - 8) / 2, 52, ow=7)
    return s


def shelf_plank(w=720, h=60):
    s = SVG(w, h)
    s.rect(0, 10, w, h - 14, 0, fill="#000000", opacity=0.2)
    s.rect(-4, 4, w + 8, h - 16, 6, fill=s.lin([(0, "#d99a5e"), (1, "#9c6232")]), stroke=OUT, sw=4)
    for x in range(40, w, 140):
        s.path(f"M{x},{16} q30,-6 60,0", stroke="#7b4a24", sw=2.5, opacity=0.6)
        s.circle(x + 100, 24, 3, fill="#7b4a24", opacity=0.6)
    s.path(f"M0,10 H{w}", stroke="#ffd9a8", sw=3, opacity=0.8)
    return s


# ---------------------------------------------------------------------------------------
# Trophy sheet
# ---------------------------------------------------------------------------------------
METALS = {
    "Bronze": ("#d9843a", "#ffc28a", "#8a4a1c"),
    "Silver": ("#bcc4d2", "#ffffff", "#6f7a8e"),
    "Gold": ("#ffc21f", "#fff3a0", "#c98400"),
}


def cup(s, metal, cx, top, k=1.0, ow=6):
    base, light, dark = metal
    g = s.lin([(0, light), (0.35, base), (0.7, base), (1, dark)], 0, 0, 1, 0)
    gv = s.lin([(0, light), (1, dark)], 0, 0, 0, 1)

    def P(x, y):
        return f"{fmt(cx + x * k)},{fmt(top + y * k)}"
    # handles
    for sx in (-1, 1):
        d = f"M{P(sx * 78, 30)} C{P(sx * 140, 26)} {P(sx * 140, 130)} {P(sx * 58, 150)}"
        s.path(d, stroke=OUT, sw=26 * k)
        s.path(d, stroke=base, sw=14 * k)
        s.path(d, stroke=light, sw=4 * k, opacity=0.7)
    # bowl
    s.path(f"M{P(-96, 10)} L{P(96, 10)} C{P(96, 120)} {P(60, 178)} {P(0, 184)} C{P(-60, 178)} {P(-96, 120)} {P(-96, 10)} Z",
           fill=g, stroke=OUT, sw=ow)
    s.ellipse(cx, top + 10 * k, 96 * k, 16 * k, fill=s.lin([(0, dark), (1, base)], 0, 0, 0, 1), stroke=OUT, sw=ow)
    s.path(f"M{P(-64, 34)} C{P(-64, 90)} {P(-44, 136)} {P(-20, 156)}", stroke="#ffffff", sw=10 * k, opacity=0.5)
    # stem and base
    s.path(f"M{P(-16, 182)} L{P(16, 182)} L{P(22, 232)} L{P(-22, 232)} Z", fill=g, stroke=OUT, sw=ow)
    s.ellipse(cx, top + 204 * k, 30 * k, 10 * k, fill=base, stroke=OUT, sw=ow * 0.8)
    s.rect(cx - 74 * k, top + 230 * k, 148 * k, 30 * k, 8 * k, fill=g, stroke=OUT, sw=ow)
    s.rect(cx - 92 * k, top + 256 * k, 184 * k, 40 * k, 10 * k, fill=s.lin([(0, "#6a4a36"), (1, "#3d2a1e")]), stroke=OUT, sw=ow)
    s.rect(cx - 50 * k, top + 266 * k, 100 * k, 20 * k, 4 * k, fill=gv, stroke=OUT, sw=ow * 0.6)
    # banana emblem on the bowl
    s.path(f"M{P(-34, 56)} C{P(-40, 120)} {P(20, 140)} {P(44, 104)} C{P(48, 96)} {P(40, 92)} {P(34, 98)} "
           f"C{P(14, 116)} {P(-18, 106)} {P(-20, 58)} C{P(-20, 48)} {P(-34, 46)} {P(-34, 56)} Z",
           fill=s.lin([(0, "#fff27a"), (1, "#ffc21f")]), stroke=OUT, sw=ow * 0.8)
    s.path(f"M{P(-27, 50)} L{P(-24, 36)}", stroke=OUT, sw=ow * 1.1)


def rays(s, cx, cy, r, n, col, op=0.5, rot=0):
    for i in range(n):
        a0 = math.radians(rot + i * 360 / n)
        a1 = math.radians(rot + i * 360 / n + 180 / n)
        s.poly([(cx, cy), (cx + r * math.cos(a0), cy + r * math.sin(a0)), (cx + r * math.cos(a1), cy + r * math.sin(a1))],
               fill=col, opacity=op)


def cup_picture(metal_name, w=300, h=360):
    s = SVG(w, h)
    s.ellipse(150, 340, 120, 14, fill="#000000", opacity=0.22)
    cup(s, METALS[metal_name], 150, 36, k=1.0, ow=7)
    for (x, y, r) in ((60, 40, 12), (250, 70, 9), (240, 200, 7)):
        s.path(smooth_closed(star_pts(x, y, r, r * 0.3, 4), k=0.2), fill="#ffffff")
    return s


def crown(s, cx, cy, k=1.0, ow=6):
    pts = [(-60, 30), (-66, -26), (-32, 4), (0, -40), (32, 4), (66, -26), (60, 30)]
    s.path("M" + " L".join(f"{fmt(cx + x * k)},{fmt(cy + y * k)}" for x, y in pts) + " Z",
           fill=s.lin([(0, "#fff3a0"), (0.5, "#ffc21f"), (1, "#c98400")]), stroke=OUT, sw=ow)
    s.rect(cx - 62 * k, cy + 24 * k, 124 * k, 18 * k, 6 * k, fill="#e09a00", stroke=OUT, sw=ow)
    for x, col in ((-36, "#e8333a"), (0, "#2f8cf0"), (36, "#4cc93a")):
        s.circle(cx + x * k, cy + 33 * k, 6 * k, fill=col, stroke=OUT, sw=ow * 0.5)
    for x, y in ((-66, -26), (0, -40), (66, -26)):
        s.circle(cx + x * k, cy + y * k, 8 * k, fill="#fff3a0", stroke=OUT, sw=ow * 0.6)


def laurel(s, cx, cy, r, side, k=1.0, col="#4cc93a"):
    for i in range(7):
        a = math.radians(90 + side * (30 + i * 20))
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        ang = math.degrees(a) + side * 90
        s.ellipse(x, y, 16 * k, 7 * k, fill=col, stroke=OUT, sw=3 * k, transform=f"rotate({fmt(ang)} {fmt(x)} {fmt(y)})")


def cup_bumni(w=360, h=440):
    """The final award: a golden banana champion with a crown on a pedestal."""
    s = SVG(w, h)
    rays(s, 180, 190, 200, 16, "#fff3a0", 0.45)
    s.ellipse(180, 420, 140, 14, fill="#000000", opacity=0.22)
    # pedestal
    s.rect(70, 330, 220, 40, 10, fill=s.lin([(0, "#fff3a0"), (0.5, "#ffc21f"), (1, "#c98400")], 0, 0, 1, 0), stroke=OUT, sw=7)
    s.rect(50, 366, 260, 50, 12, fill=s.lin([(0, "#6a4a36"), (1, "#3d2a1e")]), stroke=OUT, sw=7)
    s.rect(120, 378, 120, 26, 5, fill=s.lin([(0, "#fff3a0"), (1, "#c98400")]), stroke=OUT, sw=4)
    laurel(s, 180, 220, 150, -1)
    laurel(s, 180, 220, 150, 1)
    # golden banana on top
    s2 = SVG(300, 420)
    bananas.PALETTE["Golden"] = ("#ffc21f", "#fff6b0", "#c98400")
    bananas.character(s2, "Golden", arms="up", mood="happy", ow=11, shadow=False, shoes="#e8333a")
    s.embed(s2, "translate(80 96) scale(0.68)")
    crown(s, 196, 88, 0.8, 6)
    for (x, y, r) in ((46, 60, 14), (316, 90, 11), (300, 250, 9), (60, 280, 8)):
        s.path(smooth_closed(star_pts(x, y, r, r * 0.3, 4), k=0.2), fill="#ffffff")
    return s


def medallion(s, cx, cy, r, rim, inner=("#fff8e6", "#ffe2a8")):
    s.circle(cx + 2, cy + 6, r, fill="#000000", opacity=0.25)
    s.path(smooth_closed(star_pts(cx, cy, r, r * 0.9, 16), k=0.5), fill=s.lin([(0, rim[1]), (0.5, rim[0]), (1, rim[2])]),
           stroke=OUT, sw=5)
    s.circle(cx, cy, r * 0.74, fill=s.rad([(0, inner[0]), (1, inner[1])], 0.45, 0.4, 0.7), stroke=OUT, sw=4)
    s.ellipse(cx - r * 0.25, cy - r * 0.5, r * 0.35, r * 0.12, fill="#ffffff", opacity=0.7,
              transform=f"rotate(-25 {fmt(cx - r * 0.25)} {fmt(cy - r * 0.5)})")


def banana_face_badge(s, name, cx, cy, k):
    """A banana head (face close-up) for the competitor awards."""
    sub = SVG(300, 420)
    bananas.character(sub, name, arms="none", mood="happy", ow=13, shadow=False, legs=False)
    s.embed(sub, f"translate({fmt(cx - 128 * k)} {fmt(cy - 190 * k)}) scale({fmt(k)})")


def trophy_button(kind, size=140):
    """kind: colour name for a competitor award, 'Bronze'/'Silver'/'Gold' for cups, 'Final', or 'Lock'."""
    s = SVG(size, size, 140, 140)
    if kind == "Lock":
        medallion(s, 70, 66, 60, ("#9aa3b5", "#d6dce6", "#5e667a"), inner=("#6f7890", "#4a5168"))
        s.embed(padlock(), "translate(46 36) scale(0.5)")
        return s
    if kind in METALS:
        medallion(s, 70, 66, 60, METALS[kind])
        cup(s, METALS[kind], 70, 28, k=0.28, ow=3.5)
        return s
    if kind == "Final":
        medallion(s, 70, 66, 60, ("#ffc21f", "#fff3a0", "#c98400"), inner=("#fff3a0", "#ffcf4a"))
        rays(s, 70, 66, 44, 12, "#ffffff", 0.45)
        crown(s, 70, 66, 0.55, 4)
        return s
    medallion(s, 70, 66, 60, ui.COLOURS["Orange"] if kind not in bananas.PALETTE else
              (bananas.PALETTE[kind][0], bananas.PALETTE[kind][1], bananas.PALETTE[kind][2]))
    banana_face_badge(s, kind, 70, 70, 0.3)
    return s


def award_dots(w=720, h=720):
    """Tinted backdrop: rings of dots around the middle (imgBckrDot)."""
    s = SVG(w, h)
    cx, cy = w / 2, h / 2
    for ring in range(1, 9):
        r = ring * 42
        n = 10 + ring * 6
        size = 4 + ring * 1.6
        for i in range(n):
            a = math.radians(i * 360 / n + ring * 11)
            s.circle(cx + r * math.cos(a), cy + r * math.sin(a), size, fill="#ffffff", opacity=max(0.2, 1 - ring * 0.09))
    return s


def award_splash(w=640, h=640):
    s = SVG(w, h)
    cx, cy = w / 2, h / 2
    pts = []
    for i in range(36):
        a = math.radians(i * 10)
        r = 280 if i % 2 == 0 else 220 + 30 * math.sin(i * 1.7)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    s.path(smooth_closed(pts, k=0.8), fill="#ffffff", opacity=0.9)
    s.path(smooth_closed([(cx + 0.8 * (x - cx), cy + 0.8 * (y - cy)) for x, y in pts], k=0.8), fill="#ffffff")
    for (a, d, r) in ((20, 300, 16), (100, 310, 12), (200, 300, 18), (260, 305, 10), (330, 300, 14)):
        s.circle(cx + d * math.cos(math.radians(a)), cy + d * math.sin(math.radians(a)), r, fill="#ffffff")
    return s


def award_stripe(w=120, h=900):
    s = SVG(w, h)
    s.poly([(w / 2 - 8, h), (w / 2 + 8, h), (w, 0), (0, 0)], fill=s.lin([(0, "#ffffff", 0.9), (1, "#ffffff", 0.1)], 0, 0, 0, 1))
    return s


def award_dot(size=60):
    s = SVG(size, size, 60, 60)
    s.circle(30, 30, 27, fill="#ffffff", stroke="#dfe3ec", sw=4)
    s.ellipse(22, 20, 8, 5, fill="#ffffff")
    return s
