"""The banana characters: palettes, the top-down rider on its scooter, the front-view
character used by fans, big pictures, look portraits and the grandpa."""
import math
from svgkit import OUT, SVG, smooth_closed, smooth_open, mix, lighten, darken, fmt

# base, light, dark for each colour; 'spots' marks the overripe look of Brown
PALETTE = {
    "Yellow": ("#ffd21f", "#fff27a", "#e09a00"),
    "Green": ("#52d13a", "#a8f571", "#23901c"),
    "Red": ("#f03a3e", "#ff8f80", "#a8182a"),
    "Brown": ("#cf8d44", "#f0c27e", "#8e5322"),
    "Aqua": ("#25d4d0", "#96f7f0", "#108d97"),
    "DarkBr": ("#7b4322", "#b0714a", "#4a2410"),
    "Violet": ("#ab4ceb", "#dba6ff", "#6a1fa6"),
    "Gray": ("#a9afb9", "#eef0f4", "#666d7a"),
    "Blue": ("#3b7cf2", "#93bcff", "#1f4cb3"),
    "Dark": ("#4a4863", "#7f7da3", "#25243a"),
}
SPOTTED = {"Brown"}
STEM = "#6b4a2b"
TIP = "#3d2a1a"
COLOURS8 = ["Yellow", "Green", "Red", "Brown", "Aqua", "DarkBr", "Violet", "Gray"]


def banana_points(cx, top, bottom, halfw, bow=0.0, tip_shift=0.0, n=11, top_w=0.18, bot_w=0.22,
                  bottom_shift=0.0, peak=0.55):
    """Outline of a banana body around a bent centre line, top to bottom.

    bow: sideways bulge of the middle; tip_shift: sideways move of the top end;
    bottom_shift: sideways move of the bottom end. Returns (points, centre(t), normal(t), halfwidth(t)).
    """
    L = bottom - top

    def centre(t):
        x = cx + bow * 4 * t * (1 - t) + tip_shift * (1 - t) ** 2 + bottom_shift * t ** 2
        return x, top + t * L

    def deriv(t):
        dx = bow * 4 * (1 - 2 * t) - 2 * tip_shift * (1 - t) + 2 * bottom_shift * t
        return dx, L

    def hw(t):
        # asymmetric bell: widest at 'peak', narrowing to the stem and the tip
        if t < peak:
            s = math.sin(math.pi / 2 * t / peak)
            return halfw * (top_w + (1 - top_w) * s ** 0.9)
        s = math.sin(math.pi / 2 * (1 - t) / (1 - peak))
        return halfw * (bot_w + (1 - bot_w) * s ** 0.8)

    def normal(t):
        dx, dy = deriv(t)
        l = math.hypot(dx, dy)
        return dy / l, -dx / l  # points to the right of the heading down the body

    ts = [i / n for i in range(n + 1)]
    left, right = [], []
    for t in ts:
        (x, y), (nx, ny), h = centre(t), normal(t), hw(t)
        right.append((x + nx * h, y + ny * h))
        left.append((x - nx * h, y - ny * h))
    # round caps
    (xt, yt) = centre(0)
    (xb, yb) = centre(1)
    dxt, dyt = deriv(0)
    lt = math.hypot(dxt, dyt)
    dxb, dyb = deriv(1)
    lb = math.hypot(dxb, dyb)
    cap_top = (xt - dxt / lt * hw(0) * 0.9, yt - dyt / lt * hw(0) * 0.9)
    cap_bot = (xb + dxb / lb * hw(1) * 0.9, yb + dyb / lb * hw(1) * 0.9)
    pts = [cap_top] + right + [cap_bot] + left[::-1]
    return pts, centre, normal, hw


def banana_body(s, pts, centre, normal, hw, name, ow, light_side=-1, detail=True, spots_scale=1.0):
    """Fill, shade, highlight and outline a banana body."""
    base, light, dark = PALETTE[name]
    deep = mix(base, dark, 0.55)
    grad = s.lin([(0, light), (0.32, base), (0.72, base), (1, deep)], 0, 0, 1, 0.25) if light_side < 0 else \
        s.lin([(0, deep), (0.28, base), (0.68, base), (1, light)], 0, 0.25, 1, 0)
    d = smooth_closed(pts, k=1.0)
    s.path(d, fill=grad, stroke=OUT, sw=ow)
    if detail:
        # shade band along the dark side
        shade = []
        for i in range(1, 10):
            t = i / 10
            (x, y), (nx, ny), h = centre(t), normal(t), hw(t)
            side = -light_side
            shade.append((x + nx * h * 0.55 * side, y + ny * h * 0.55 * side))
        s.path(smooth_open(shade), stroke=dark, sw=max(1.0, ow * 0.7), opacity=0.45)
        # highlight along the light side
        hl = []
        for i in range(2, 8):
            t = i / 10
            (x, y), (nx, ny), h = centre(t), normal(t), hw(t)
            hl.append((x + nx * h * 0.5 * light_side, y + ny * h * 0.5 * light_side))
        s.path(smooth_open(hl), stroke="#ffffff", sw=max(1.2, ow * 1.0), opacity=0.55)
    if name in SPOTTED:
        for (t, off, r) in [(0.38, 0.35, 0.16), (0.6, -0.3, 0.12), (0.72, 0.4, 0.1), (0.5, 0.05, 0.08),
                            (0.83, -0.1, 0.09)]:
            (x, y), (nx, ny), h = centre(t), normal(t), hw(t)
            rr = hw(0.5) * r * spots_scale
            s.ellipse(x + nx * h * off, y + ny * h * off, rr, rr * 0.8, fill="#6a3d1c", opacity=0.75)


def stem_and_tip(s, centre, normal, hw, ow, stem_len, angle_hint=0.0, stem=True, tip=True, forward=None):
    """A stem sticking out of the top end and the dark tip at the bottom end."""
    (x0, y0) = centre(0.0)
    (x1, y1) = centre(0.06)
    dx, dy = x0 - x1, y0 - y1
    l = math.hypot(dx, dy) or 1
    ux, uy = dx / l, dy / l
    if forward is not None:  # bend the stem towards a fixed direction
        ux, uy = ux * (1 - forward[2]) + forward[0] * forward[2], uy * (1 - forward[2]) + forward[1] * forward[2]
        l = math.hypot(ux, uy) or 1
        ux, uy = ux / l, uy / l
    w = hw(0.0) * 0.8
    bx, by = x0 + ux * w * 0.2, y0 + uy * w * 0.2
    ex, ey = x0 + ux * stem_len + angle_hint, y0 + uy * stem_len
    nx, ny = -uy, ux
    pts = [(bx + nx * w, by + ny * w), (ex + nx * w * 0.7, ey + ny * w * 0.7),
           (ex - nx * w * 0.7, ey - ny * w * 0.7), (bx - nx * w, by - ny * w)]
    if stem:
        s.path(smooth_closed(pts, k=0.4), fill=STEM, stroke=OUT, sw=ow)
        s.ellipse(ex, ey, w * 0.75, w * 0.75, fill=TIP, stroke=OUT, sw=ow * 0.6)
    if not tip:
        return
    # dark tip
    (xb, yb) = centre(1.0)
    (xa, ya) = centre(0.96)
    dx, dy = xb - xa, yb - ya
    l = math.hypot(dx, dy) or 1
    s.ellipse(xb + dx / l * hw(1) * 0.35, yb + dy / l * hw(1) * 0.35, hw(1) * 0.75, hw(1) * 0.75,
              fill=TIP, stroke=OUT, sw=ow * 0.8)


# -------------------------------------------------------------------------------------
# Top-down rider on a scooter (design box 300 x 480, sprite 30 x 48 px)
# -------------------------------------------------------------------------------------
RW, RH = 300, 480


def rider(name, pose, look=None, w=30, h=48):
    """pose: 'Left', 'Right' or 'Neutral'. look: None or 'look02'..'look05'."""
    s = SVG(w, h, RW, RH)
    ow = 15
    steer = {"Left": -1, "Right": 1, "Neutral": 0}[pose]
    base, light, dark = PALETTE[name]

    # ground shadow
    s.ellipse(150, 252, 132, 214, fill="#000000", opacity=0.2)  # centred: the sprite turns

    # rear wheels and axle
    tyre = s.lin([(0, "#5a5a66"), (0.5, "#34343e"), (1, "#1c1c24")], 0, 0, 1, 0)
    s.rect(70, 384, 160, 26, 8, fill="#4b4f5c", stroke=OUT, sw=ow * 0.8)
    for x in (18, 222):
        s.rect(x, 336, 60, 112, 24, fill=tyre, stroke=OUT, sw=ow)
        for yy in (362, 392, 422):
            s.line(x + 16, yy, x + 44, yy, stroke="#6f7280", sw=6)
    # front wheel (turns with the handlebar)
    s.g(transform=f"rotate({22 * steer} 150 58)")
    s.rect(126, 8, 48, 100, 20, fill=tyre, stroke=OUT, sw=ow)
    s.line(140, 30, 160, 30, stroke="#6f7280", sw=6)
    s.line(140, 56, 160, 56, stroke="#6f7280", sw=6)
    s.line(140, 82, 160, 82, stroke="#6f7280", sw=6)
    s.end()

    # scooter deck: neck to the handlebar, wide platform between the rear wheels
    deck_d = ("M150,86 C186,86 200,104 200,140 L200,282 C200,296 240,300 240,338 L240,432 "
              "C240,458 222,470 196,470 L104,470 C78,470 60,458 60,432 L60,338 C60,300 100,296 100,282 "
              "L100,140 C100,104 114,86 150,86 Z")
    deck = s.lin([(0, "#ffffff"), (0.55, "#e6e9f0"), (1, "#aeb5c4")], 0, 0, 1, 0.2)
    s.path(deck_d, fill=deck, stroke=OUT, sw=ow)
    # racing stripe in the rider's colour down the middle
    s.path("M150,96 L150,462", stroke=dark, sw=34)
    s.path("M150,96 L150,462", stroke=base, sw=20)
    # tail lights
    s.rect(74, 448, 36, 16, 6, fill="#ff4d3d", stroke=OUT, sw=6)
    s.rect(190, 448, 36, 16, 6, fill="#ff4d3d", stroke=OUT, sw=6)

    # banana body: leans and bends towards the turn
    lean = 8 * steer
    s.g(transform=f"rotate({lean} 150 400)")
    pts, centre, normal, hw = banana_points(150, 134, 440, 78, bow=-30 * steer, tip_shift=34 * steer,
                                            n=12, top_w=0.2, bot_w=0.3, peak=0.5)
    stem_and_tip(s, centre, normal, hw, ow * 0.85, stem_len=44, stem=False)
    banana_body(s, pts, centre, normal, hw, name, ow, light_side=-1)
    # eyes look forward and a bit into the turn
    ex, ey = centre(0.2)
    ex += 4 * steer
    eye_dx = 31
    if look == "look04":  # bandit mask behind the eyes
        s.path(f"M{ex - 78},{ey + 8} C{ex - 40},{ey - 30} {ex + 40},{ey - 30} {ex + 78},{ey + 8} "
               f"L{ex + 74},{ey + 34} C{ex + 40},{ey + 10} {ex - 40},{ey + 10} {ex - 74},{ey + 34} Z",
               fill="#1d1d28", stroke=OUT, sw=ow * 0.6)
    for sx in (-1, 1):
        cx = ex + sx * eye_dx
        s.ellipse(cx, ey, 27, 33, fill="#ffffff", stroke=OUT, sw=ow * 0.75)
        if look == "look05" and sx == 1:
            continue
        s.circle(cx + 5 * steer, ey - 11, 14, fill=OUT)
        s.circle(cx + 5 * steer - 5, ey - 16, 5, fill="#ffffff")
    if look == "look05":  # eye patch with its string
        cx = ex + eye_dx
        s.path(f"M{ex - 72},{ey - 40} L{cx},{ey}", stroke="#1d1d28", sw=8)
        s.ellipse(cx, ey, 27, 30, fill="#1d1d28", stroke=OUT, sw=ow * 0.6)
    if look == "look03":  # nerd glasses
        for sx in (-1, 1):
            cx = ex + sx * eye_dx
            s.rect(cx - 30, ey - 30, 60, 58, 14, fill="#ffffff", fill_opacity=0.25, stroke="#202030", sw=12)
        s.line(ex - 2, ey - 8, ex + 2, ey - 8, stroke="#202030", sw=12)
    if look == "look02":  # moustache
        my = ey + 52
        s.path(f"M{ex},{my} C{ex - 20},{my - 20} {ex - 56},{my - 14} {ex - 62},{my + 6} "
               f"C{ex - 48},{my + 2} {ex - 26},{my + 16} {ex},{my + 4} "
               f"C{ex + 26},{my + 16} {ex + 48},{my + 2} {ex + 62},{my + 6} "
               f"C{ex + 56},{my - 14} {ex + 20},{my - 20} {ex},{my} Z",
               fill="#3a2618", stroke=OUT, sw=ow * 0.5)
    s.end()

    # arms from the shoulders to the grips (which turn with the bar)
    bar_y = 114
    ang = math.radians(16 * steer)
    grips = []
    for sx in (-1, 1):
        gx, gy = 150 + sx * 80 * math.cos(ang), bar_y + sx * 80 * math.sin(ang)
        grips.append((gx, gy))
    lr = math.radians(lean)

    def lean_pt(px, py):
        dx, dy = px - 150, py - 400
        return 150 + dx * math.cos(lr) - dy * math.sin(lr), 400 + dx * math.sin(lr) + dy * math.cos(lr)

    for i, sx in enumerate((-1, 1)):
        t = 0.34
        (x, y), (nx, ny), hh = centre(t), normal(t), hw(t)
        shx, shy = lean_pt(x + nx * hh * sx * 0.9, y + ny * hh * sx * 0.9)
        gx, gy = grips[i]
        mx, my = (shx + gx) / 2 + sx * 16, (shy + gy) / 2 + 10
        s.path(f"M{fmt(shx)},{fmt(shy)} Q{fmt(mx)},{fmt(my)} {fmt(gx)},{fmt(gy + 8)}", stroke=OUT, sw=19)
        s.path(f"M{fmt(shx)},{fmt(shy)} Q{fmt(mx)},{fmt(my)} {fmt(gx)},{fmt(gy + 8)}", stroke=base, sw=7)

    # handlebar
    s.g(transform=f"rotate({16 * steer} 150 {bar_y})")
    s.line(62, bar_y, 238, bar_y, stroke=OUT, sw=26)
    s.line(68, bar_y, 232, bar_y, stroke="#c4cad6", sw=10)
    s.rect(134, bar_y - 16, 32, 32, 8, fill="#4b4f5c", stroke=OUT, sw=8)
    s.end()
    for gx, gy in grips:
        s.circle(gx, gy, 18, fill="#ffffff", stroke=OUT, sw=10)
    # the stem pokes forward over the handlebar: the clearest "banana" cue from above
    if look is None:
        s.g(transform=f"rotate({lean} 150 400)")
        fwd = (math.sin(math.radians(-lean)), -math.cos(math.radians(-lean)), 0.75)
        stem_and_tip(s, centre, normal, hw, ow * 0.85, stem_len=50, tip=False, forward=fwd)
        s.end()
    # head wear sits on top of everything, leaning with the body
    s.g(transform=f"rotate({lean} 150 400)")
    hx, hy = centre(0.06)
    if look == "look02":  # top hat from above
        hy -= 14
        s.circle(hx, hy, 54, fill="#34344a", stroke=OUT, sw=ow)
        s.path(f"M{hx - 44},{hy + 12} A46,46 0 0 0 {hx + 44},{hy + 12}", stroke="#6a6a88", sw=6)
        s.circle(hx, hy, 38, fill="#e0303c", stroke=OUT, sw=ow * 0.6)
        s.circle(hx, hy, 29, fill=s.rad([(0, "#6a6a84"), (1, "#1f1f2a")], 0.4, 0.35, 0.7), stroke=OUT, sw=ow * 0.6)
    elif look == "look03":  # propeller beanie
        s.circle(hx, hy, 52, fill="#3b7cf2", stroke=OUT, sw=ow)
        s.path(f"M{hx},{hy - 52} A52,52 0 0 1 {hx + 52},{hy} L{hx},{hy} Z", fill="#ff4a4a")
        s.path(f"M{hx},{hy + 52} A52,52 0 0 1 {hx - 52},{hy} L{hx},{hy} Z", fill="#ffd21f")
        s.circle(hx, hy, 52, stroke=OUT, sw=ow)
        s.g(transform=f"rotate({25 + 20 * steer} {hx} {hy})")
        s.ellipse(hx - 46, hy, 46, 12, fill="#ff4a4a", stroke=OUT, sw=ow * 0.6)
        s.ellipse(hx + 46, hy, 46, 12, fill="#3b7cf2", stroke=OUT, sw=ow * 0.6)
        s.end()
        s.circle(hx, hy, 10, fill="#ffd21f", stroke=OUT, sw=ow * 0.5)
    elif look == "look04":  # bandana with flying knot tails
        s.path(f"M{hx - 60},{hy + 18} C{hx - 60},{hy - 50} {hx + 60},{hy - 50} {hx + 60},{hy + 18} "
               f"C{hx + 30},{hy + 4} {hx - 30},{hy + 4} {hx - 60},{hy + 18} Z",
               fill="#e5262f", stroke=OUT, sw=ow * 0.8)
        for xx, yy in ((-18, -16), (14, -22), (30, 0), (-34, 2)):
            s.circle(hx + xx, hy + yy, 5, fill="#ffffff")
    elif look == "look05":  # tricorn hat from above
        s.path(f"M{hx},{hy - 70} C{hx + 30},{hy - 40} {hx + 70},{hy + 10} {hx + 82},{hy + 40} "
               f"C{hx + 30},{hy + 24} {hx - 30},{hy + 24} {hx - 82},{hy + 40} "
               f"C{hx - 70},{hy + 10} {hx - 30},{hy - 40} {hx},{hy - 70} Z",
               fill="#23232e", stroke=OUT, sw=ow)
        s.path(f"M{hx - 62},{hy + 26} C{hx - 20},{hy + 12} {hx + 20},{hy + 12} {hx + 62},{hy + 26}",
               stroke="#f2c230", sw=9)
        s.circle(hx, hy - 6, 15, fill="#ffffff", stroke=OUT, sw=5)
        s.circle(hx - 5, hy - 8, 3.5, fill=OUT)
        s.circle(hx + 5, hy - 8, 3.5, fill=OUT)
    s.end()
    return s


# -------------------------------------------------------------------------------------
# Front-view character (canonical design box 300 x 420)
# -------------------------------------------------------------------------------------
def glove(s, x, y, r, ow, angle=0):
    s.g(transform=f"rotate({fmt(float(angle))} {fmt(float(x))} {fmt(float(y))})")
    s.ellipse(x + r * 0.75, y + r * 0.1, r * 0.42, r * 0.3, fill="#ffffff", stroke=OUT, sw=ow * 0.8)  # thumb
    s.circle(x, y, r, fill="#ffffff", stroke=OUT, sw=ow)
    s.path(f"M{fmt(x - r * 0.35)},{fmt(y - r * 0.7)} L{fmt(x - r * 0.35)},{fmt(y - r * 0.1)}", stroke=OUT, sw=ow * 0.45)
    s.path(f"M{fmt(x + r * 0.15)},{fmt(y - r * 0.75)} L{fmt(x + r * 0.15)},{fmt(y - r * 0.15)}", stroke=OUT, sw=ow * 0.45)
    s.end()


def shoe(s, x, y, r, ow, colour="#e8333a", flip=1):
    sole = f"M{fmt(x - r * 1.1 * flip)},{fmt(y + r * 0.45)} L{fmt(x + r * 1.5 * flip)},{fmt(y + r * 0.45)}"
    s.path(f"M{fmt(x - r * 1.1 * flip)},{fmt(y + r * 0.5)} C{fmt(x - r * 1.2 * flip)},{fmt(y - r * 0.8)} "
           f"{fmt(x + r * 0.6 * flip)},{fmt(y - r * 0.9)} {fmt(x + r * 1.6 * flip)},{fmt(y + r * 0.2)} "
           f"L{fmt(x + r * 1.6 * flip)},{fmt(y + r * 0.5)} Z", fill=colour, stroke=OUT, sw=ow)
    s.path(sole, stroke="#ffffff", sw=ow * 0.7)


def face(s, x, y, k, ow, mood="happy", look_dir=(0, 0), look=None, blush=True, name="Yellow"):
    """Eyes, mouth and cheeks centred at (x, y); k = size factor (1 for the 300x420 box)."""
    ex = 32 * k
    ery, erx = 34 * k, 27 * k
    eyes_closed = mood == "cheer"
    if look == "look04":  # bandit mask: a wide black band with pointed ends and flying tails
        s.path(f"M{fmt(x + 80 * k)},{fmt(y - 14 * k)} C{fmt(x + 108 * k)},{fmt(y - 30 * k)} {fmt(x + 118 * k)},{fmt(y - 6 * k)} "
               f"{fmt(x + 136 * k)},{fmt(y - 14 * k)} L{fmt(x + 128 * k)},{fmt(y + 10 * k)} C{fmt(x + 112 * k)},{fmt(y + 14 * k)} "
               f"{fmt(x + 100 * k)},{fmt(y + 2 * k)} {fmt(x + 80 * k)},{fmt(y + 8 * k)} Z", fill="#1d1d28", stroke=OUT, sw=ow * 0.5)
        s.path(f"M{fmt(x - 92 * k)},{fmt(y - 30 * k)} C{fmt(x - 50 * k)},{fmt(y - 54 * k)} {fmt(x + 50 * k)},{fmt(y - 54 * k)} "
               f"{fmt(x + 92 * k)},{fmt(y - 30 * k)} L{fmt(x + 84 * k)},{fmt(y + 24 * k)} C{fmt(x + 50 * k)},{fmt(y + 40 * k)} "
               f"{fmt(x + 20 * k)},{fmt(y + 20 * k)} {fmt(x)},{fmt(y + 20 * k)} C{fmt(x - 20 * k)},{fmt(y + 20 * k)} "
               f"{fmt(x - 50 * k)},{fmt(y + 40 * k)} {fmt(x - 84 * k)},{fmt(y + 24 * k)} Z", fill="#1d1d28", stroke=OUT, sw=ow * 0.6)
    for sx in (-1, 1):
        cx = x + sx * ex
        if eyes_closed:
            s.path(f"M{fmt(cx - erx * 0.8)},{fmt(y + 4 * k)} Q{fmt(cx)},{fmt(y - ery * 0.9)} {fmt(cx + erx * 0.8)},{fmt(y + 4 * k)}",
                   stroke=OUT, sw=ow * 1.1)
            continue
        if look != "look04":
            s.ellipse(cx, y, erx, ery, fill="#ffffff", stroke=OUT, sw=ow * 0.8)
        if look == "look05" and sx == 1:
            continue
        if look == "look04":
            s.ellipse(cx, y, erx * 0.82, ery * 0.8, fill="#ffffff", stroke=OUT, sw=ow * 0.6)
        px, py = cx + look_dir[0] * 7 * k, y + 4 * k + look_dir[1] * 7 * k
        s.ellipse(px, py, 14 * k, 17 * k, fill=OUT)
        s.circle(px - 5 * k, py - 7 * k, 5.5 * k, fill="#ffffff")
        s.circle(px + 5 * k, py + 6 * k, 2.5 * k, fill="#ffffff", opacity=0.8)
        if mood == "determined":
            s.path(f"M{fmt(cx - erx * 1.05)},{fmt(y - ery * (0.95 if sx < 0 else 0.6))} "
                   f"L{fmt(cx + erx * 1.05)},{fmt(y - ery * (0.6 if sx < 0 else 0.95))}", stroke=OUT, sw=ow * 1.2)
    if look == "look05":
        cx = x + ex
        s.path(f"M{fmt(x - 80 * k)},{fmt(y - 46 * k)} L{fmt(cx)},{fmt(y)} L{fmt(x + 96 * k)},{fmt(y + 30 * k)}",
               stroke="#1d1d28", sw=ow * 0.6)
        s.ellipse(cx, y + 2 * k, 25 * k, 28 * k, fill="#1d1d28", stroke=OUT, sw=ow * 0.6)
    if look == "look03":
        for sx in (-1, 1):
            cx = x + sx * ex
            s.rect(cx - 31 * k, y - 33 * k, 62 * k, 64 * k, 16 * k, fill="#bfe8ff", fill_opacity=0.25,
                   stroke="#202030", sw=ow * 1.1)
        s.path(f"M{fmt(x - 6 * k)},{fmt(y - 8 * k)} Q{fmt(x)},{fmt(y - 14 * k)} {fmt(x + 6 * k)},{fmt(y - 8 * k)}",
               stroke="#202030", sw=ow * 1.1)
    if look == "look02":  # monocle on the right eye
        cx = x + ex
        s.circle(cx, y, 30 * k, stroke="#f2c230", sw=ow * 0.8)
        s.path(f"M{fmt(cx + 18 * k)},{fmt(y + 24 * k)} Q{fmt(cx + 34 * k)},{fmt(y + 70 * k)} {fmt(cx + 10 * k)},{fmt(y + 96 * k)}",
               stroke="#f2c230", sw=ow * 0.4)
    # cheeks
    if blush:
        for sx in (-1, 1):
            s.ellipse(x + sx * 58 * k, y + 40 * k, 15 * k, 9 * k, fill="#ff6f8a", opacity=0.55)
    my = y + 48 * k
    if look == "look02":  # moustache over the smile
        s.path(f"M{fmt(x - 34 * k)},{fmt(my + 4 * k)} Q{fmt(x)},{fmt(my + 26 * k)} {fmt(x + 34 * k)},{fmt(my + 4 * k)}",
               stroke=OUT, sw=ow * 0.9)
        mx, mmy = x, my - 4 * k
        s.path(f"M{fmt(mx)},{fmt(mmy)} C{fmt(mx - 20 * k)},{fmt(mmy - 20 * k)} {fmt(mx - 56 * k)},{fmt(mmy - 14 * k)} {fmt(mx - 64 * k)},{fmt(mmy + 4 * k)} "
               f"C{fmt(mx - 70 * k)},{fmt(mmy - 10 * k)} {fmt(mx - 78 * k)},{fmt(mmy - 6 * k)} {fmt(mx - 74 * k)},{fmt(mmy + 6 * k)} "
               f"C{fmt(mx - 50 * k)},{fmt(mmy + 22 * k)} {fmt(mx - 20 * k)},{fmt(mmy + 14 * k)} {fmt(mx)},{fmt(mmy + 6 * k)} "
               f"C{fmt(mx + 20 * k)},{fmt(mmy + 14 * k)} {fmt(mx + 50 * k)},{fmt(mmy + 22 * k)} {fmt(mx + 74 * k)},{fmt(mmy + 6 * k)} "
               f"C{fmt(mx + 78 * k)},{fmt(mmy - 6 * k)} {fmt(mx + 70 * k)},{fmt(mmy - 10 * k)} {fmt(mx + 64 * k)},{fmt(mmy + 4 * k)} "
               f"C{fmt(mx + 56 * k)},{fmt(mmy - 14 * k)} {fmt(mx + 20 * k)},{fmt(mmy - 20 * k)} {fmt(mx)},{fmt(mmy)} Z",
               fill="#3a2618", stroke=OUT, sw=ow * 0.5)
        return
    if mood in ("happy", "cheer"):
        # open smile with tongue
        d = (f"M{fmt(x - 36 * k)},{fmt(my - 4 * k)} Q{fmt(x)},{fmt(my + 4 * k)} {fmt(x + 36 * k)},{fmt(my - 4 * k)} "
             f"Q{fmt(x + 32 * k)},{fmt(my + 44 * k)} {fmt(x)},{fmt(my + 44 * k)} Q{fmt(x - 32 * k)},{fmt(my + 44 * k)} {fmt(x - 36 * k)},{fmt(my - 4 * k)} Z")
        s.path(d, fill="#7a1a2e", stroke=OUT, sw=ow * 0.8)
        s.ellipse(x + 2 * k, my + 30 * k, 17 * k, 10 * k, fill="#ff7b8f")
        if look == "look03":  # buck teeth
            s.rect(x - 13 * k, my - 2 * k, 12 * k, 15 * k, 3 * k, fill="#ffffff", stroke=OUT, sw=ow * 0.4)
            s.rect(x + 1 * k, my - 2 * k, 12 * k, 15 * k, 3 * k, fill="#ffffff", stroke=OUT, sw=ow * 0.4)
        else:
            s.path(f"M{fmt(x - 26 * k)},{fmt(my + 2 * k)} Q{fmt(x)},{fmt(my + 9 * k)} {fmt(x + 26 * k)},{fmt(my + 2 * k)} L{fmt(x + 22 * k)},{fmt(my + 10 * k)} "
                   f"Q{fmt(x)},{fmt(my + 16 * k)} {fmt(x - 22 * k)},{fmt(my + 10 * k)} Z", fill="#ffffff")
    elif mood == "determined":
        s.path(f"M{fmt(x - 30 * k)},{fmt(my + 6 * k)} Q{fmt(x)},{fmt(my + 22 * k)} {fmt(x + 30 * k)},{fmt(my + 2 * k)}",
               stroke=OUT, sw=ow * 1.0)
    else:  # smile
        s.path(f"M{fmt(x - 30 * k)},{fmt(my)} Q{fmt(x)},{fmt(my + 30 * k)} {fmt(x + 30 * k)},{fmt(my)}", stroke=OUT, sw=ow)


def head_wear(s, x, y, k, ow, look, tilt=0):
    """Hats sitting on the stem top at (x, y)."""
    s.g(transform=f"rotate({tilt} {fmt(x)} {fmt(y)})")
    if look == "look02":  # top hat
        s.ellipse(x, y + 6 * k, 74 * k, 17 * k, fill="#22222e", stroke=OUT, sw=ow)
        s.path(f"M{fmt(x - 46 * k)},{fmt(y + 6 * k)} L{fmt(x - 40 * k)},{fmt(y - 92 * k)} Q{fmt(x)},{fmt(y - 102 * k)} {fmt(x + 40 * k)},{fmt(y - 92 * k)} "
               f"L{fmt(x + 46 * k)},{fmt(y + 6 * k)} Q{fmt(x)},{fmt(y + 16 * k)} {fmt(x - 46 * k)},{fmt(y + 6 * k)} Z",
               fill=s.lin([(0, "#4d4d63"), (0.4, "#2a2a38"), (1, "#17171f")], 0, 0, 1, 0), stroke=OUT, sw=ow)
        s.path(f"M{fmt(x - 45 * k)},{fmt(y - 14 * k)} Q{fmt(x)},{fmt(y - 4 * k)} {fmt(x + 45 * k)},{fmt(y - 14 * k)} "
               f"L{fmt(x + 44 * k)},{fmt(y - 30 * k)} Q{fmt(x)},{fmt(y - 20 * k)} {fmt(x - 44 * k)},{fmt(y - 30 * k)} Z", fill="#c8202e")
        s.path(f"M{fmt(x - 30 * k)},{fmt(y - 84 * k)} L{fmt(x - 30 * k)},{fmt(y - 40 * k)}", stroke="#ffffff", sw=ow * 0.8, opacity=0.35)
    elif look == "look03":  # propeller beanie
        d = f"M{fmt(x - 58 * k)},{fmt(y + 8 * k)} C{fmt(x - 58 * k)},{fmt(y - 62 * k)} {fmt(x + 58 * k)},{fmt(y - 62 * k)} {fmt(x + 58 * k)},{fmt(y + 8 * k)} Z"
        s.path(d, fill="#3b7cf2", stroke=OUT, sw=ow)
        s.path(f"M{fmt(x)},{fmt(y - 44 * k)} C{fmt(x + 30 * k)},{fmt(y - 42 * k)} {fmt(x + 56 * k)},{fmt(y - 20 * k)} {fmt(x + 57 * k)},{fmt(y + 6 * k)} L{fmt(x + 20 * k)},{fmt(y + 6 * k)} Z", fill="#ff4a4a")
        s.path(f"M{fmt(x)},{fmt(y - 44 * k)} C{fmt(x - 30 * k)},{fmt(y - 42 * k)} {fmt(x - 56 * k)},{fmt(y - 20 * k)} {fmt(x - 57 * k)},{fmt(y + 6 * k)} L{fmt(x - 20 * k)},{fmt(y + 6 * k)} Z", fill="#ffd21f")
        s.path(d, stroke=OUT, sw=ow)
        s.rect(x - 64 * k, y - 2 * k, 128 * k, 18 * k, 8 * k, fill="#2458c4", stroke=OUT, sw=ow * 0.8)
        s.line(x, y - 44 * k, x, y - 62 * k, stroke=OUT, sw=ow * 0.8)
        s.ellipse(x - 34 * k, y - 64 * k, 34 * k, 10 * k, fill="#ff4a4a", stroke=OUT, sw=ow * 0.6)
        s.ellipse(x + 34 * k, y - 64 * k, 34 * k, 10 * k, fill="#3b7cf2", stroke=OUT, sw=ow * 0.6)
        s.circle(x, y - 64 * k, 8 * k, fill="#ffd21f", stroke=OUT, sw=ow * 0.5)
    elif look == "look04":  # bandana with knot
        s.path(f"M{fmt(x - 60 * k)},{fmt(y + 14 * k)} C{fmt(x - 62 * k)},{fmt(y - 50 * k)} {fmt(x + 62 * k)},{fmt(y - 50 * k)} {fmt(x + 60 * k)},{fmt(y + 14 * k)} "
               f"Q{fmt(x)},{fmt(y)} {fmt(x - 60 * k)},{fmt(y + 14 * k)} Z", fill="#e5262f", stroke=OUT, sw=ow)
        s.path(f"M{fmt(x + 56 * k)},{fmt(y + 2 * k)} C{fmt(x + 84 * k)},{fmt(y - 16 * k)} {fmt(x + 96 * k)},{fmt(y + 6 * k)} {fmt(x + 110 * k)},{fmt(y - 4 * k)} "
               f"L{fmt(x + 100 * k)},{fmt(y + 20 * k)} C{fmt(x + 90 * k)},{fmt(y + 26 * k)} {fmt(x + 76 * k)},{fmt(y + 14 * k)} {fmt(x + 58 * k)},{fmt(y + 14 * k)} Z",
               fill="#c81d26", stroke=OUT, sw=ow * 0.8)
        for xx, yy in ((-28, -16), (8, -28), (30, -8), (-6, -2), (-44, 2)):
            s.circle(x + xx * k, y + yy * k, 5 * k, fill="#ffffff")
    elif look == "look05":  # tricorn
        d = (f"M{fmt(x - 92 * k)},{fmt(y - 4 * k)} C{fmt(x - 70 * k)},{fmt(y - 30 * k)} {fmt(x - 50 * k)},{fmt(y - 82 * k)} {fmt(x)},{fmt(y - 80 * k)} "
             f"C{fmt(x + 50 * k)},{fmt(y - 82 * k)} {fmt(x + 70 * k)},{fmt(y - 30 * k)} {fmt(x + 92 * k)},{fmt(y - 4 * k)} "
             f"C{fmt(x + 50 * k)},{fmt(y - 24 * k)} {fmt(x + 30 * k)},{fmt(y + 8 * k)} {fmt(x)},{fmt(y + 10 * k)} "
             f"C{fmt(x - 30 * k)},{fmt(y + 8 * k)} {fmt(x - 50 * k)},{fmt(y - 24 * k)} {fmt(x - 92 * k)},{fmt(y - 4 * k)} Z")
        s.path(d, fill=s.lin([(0, "#44445a"), (1, "#16161e")], 0, 0, 0, 1), stroke=OUT, sw=ow)
        s.path(f"M{fmt(x - 84 * k)},{fmt(y - 8 * k)} C{fmt(x - 46 * k)},{fmt(y - 26 * k)} {fmt(x - 28 * k)},{fmt(y + 2 * k)} {fmt(x)},{fmt(y + 2 * k)} "
               f"C{fmt(x + 28 * k)},{fmt(y + 2 * k)} {fmt(x + 46 * k)},{fmt(y - 26 * k)} {fmt(x + 84 * k)},{fmt(y - 8 * k)}", stroke="#f2c230", sw=ow * 0.7)
        # skull
        s.circle(x, y - 42 * k, 15 * k, fill="#ffffff", stroke=OUT, sw=ow * 0.4)
        s.rect(x - 9 * k, y - 34 * k, 18 * k, 12 * k, 3 * k, fill="#ffffff", stroke=OUT, sw=ow * 0.4)
        s.circle(x - 6 * k, y - 43 * k, 4 * k, fill=OUT)
        s.circle(x + 6 * k, y - 43 * k, 4 * k, fill=OUT)
    s.end()


def character(s, name, tx=0, ty=0, scale=1.0, arms="wave", look=None, mood="happy", ow=10, legs=True,
              look_dir=(0, 0), shadow=True, shoes="#e8333a", bend=1.0, extra_front=None, extra_back=None):
    """Whole standing banana in the 300x420 canonical box, placed by translate/scale."""
    s.g(transform=f"translate({fmt(float(tx))} {fmt(float(ty))}) scale({fmt(float(scale))})")
    if shadow:
        s.ellipse(150, 398, 100, 16, fill="#000000", opacity=0.2)
    pts, centre, normal, hw = banana_points(150 + 16 * bend, 46, 330, 84, bow=-62 * bend, tip_shift=34 * bend,
                                            bottom_shift=30 * bend, n=14, top_w=0.2, bot_w=0.26, peak=0.5)
    # legs
    if legs:
        for sx in (-1, 1):
            t = 0.9
            (x, y), (nx, ny), h = centre(t), normal(t), hw(t)
            hx, hy = x + sx * 26, y + 6
            fx = 150 + sx * 44
            s.path(f"M{fmt(hx)},{fmt(hy)} Q{fmt(hx + sx * 4)},{fmt(hy + 30)} {fmt(fx)},{fmt(384.0)}", stroke=OUT, sw=ow * 1.5)
            shoe(s, fx, 384, 19, ow * 0.8, shoes, flip=sx)
    # arms behind the body when waving low
    shoulders = []
    for sx in (-1, 1):
        t = 0.56
        (x, y), (nx, ny), h = centre(t), normal(t), hw(t)
        shoulders.append((x + nx * h * sx * 0.95, y + ny * h * sx * 0.95))
    if extra_back:
        extra_back(s, centre, normal, hw)
    stem_and_tip(s, centre, normal, hw, ow, stem_len=40, forward=(0.25, -1, 0.5))
    banana_body(s, pts, centre, normal, hw, name, ow * 1.1, light_side=-1)
    # arms
    if arms != "none":
        poses = arms if isinstance(arms, list) else {
            "wave": [(-1, (30, 230), (36, 178)), (1, (268, 150), (262, 70))],
            "up": [(-1, (40, 150), (26, 70)), (1, (262, 150), (282, 70))],
            "hips": [(-1, (30, 270), (60, 300)), (1, (270, 270), (240, 300))],
            "hold": [(-1, (60, 300), (110, 300)), (1, (240, 300), (190, 300))],
        }[arms]
        for (sx, mid, hand), (shx, shy) in zip(poses, shoulders):
            s.path(f"M{fmt(shx)},{fmt(shy)} Q{fmt(float(mid[0]))},{fmt(float(mid[1]))} {fmt(float(hand[0]))},{fmt(float(hand[1]))}",
                   stroke=OUT, sw=ow * 1.5)
            glove(s, hand[0], hand[1], 22, ow * 0.8, angle=-20 * sx if arms in ("up", "wave") else 90 * sx)
    if extra_front:
        extra_front(s, centre, normal, hw)
    fx, fy = centre(0.36)
    face(s, fx + 4, fy, 1.0, ow, mood=mood, look_dir=look_dir, look=look, name=name)
    if look == "look02":  # bow tie
        bx, by = centre(0.66)
        s.path(f"M{fmt(bx)},{fmt(by)} L{fmt(bx - 34)},{fmt(by - 18)} L{fmt(bx - 34)},{fmt(by + 18)} Z M{fmt(bx)},{fmt(by)} "
               f"L{fmt(bx + 34)},{fmt(by - 18)} L{fmt(bx + 34)},{fmt(by + 18)} Z", fill="#c8202e", stroke=OUT, sw=ow * 0.8)
        s.circle(bx, by, 9, fill="#e23a46", stroke=OUT, sw=ow * 0.7)
    if look == "look05":  # gold earring
        ex, ey = centre(0.46)
        s.circle(ex + hw(0.46) * 0.95, ey + 8, 12, stroke="#f2c230", sw=ow * 0.7)
    if look:
        tx_, ty_ = centre(0.0)
        head_wear(s, tx_ + 2, ty_ + 18, 1.0, ow, look, tilt=10)
    s.end()
    return centre, normal, hw
