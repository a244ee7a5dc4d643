"""Interface pieces: buttons, panels, icons, countdown, toggles, hints."""
import math
from svgkit import OUT, SVG, smooth_closed, smooth_open, rrect_path, star_pts, circle_pts, mix, lighten, darken, fmt
import icons as IC

GREEN = ("#4cc93a", "#a4f06a", "#2a8a22")
ORANGE = ("#ff9324", "#ffcb6b", "#c45a08")
BLUE = ("#2f8cf0", "#8cc6ff", "#1a55b0")
RED = ("#f0413c", "#ff9a8a", "#a81e22")
PURPLE = ("#9a55e8", "#d2a8ff", "#5e2aa6")
PINK = ("#ff4f9a", "#ffa6cc", "#b8206a")
GOLD = ("#ffbf1f", "#fff08a", "#c98400")
SILVER = ("#c3cbd8", "#f4f7fb", "#7f8a9c")
BRONZE = ("#d98a4a", "#f6c79a", "#8f4f1f")
TEAL = ("#18c2b4", "#8af2e6", "#0d8077")
GREY = ("#8e98ab", "#d6dce6", "#58607a")
YELLOW = ("#ffd21f", "#fff38a", "#d99a00")
COLOURS = {"Green": GREEN, "Orange": ORANGE, "Blue": BLUE, "Red": RED, "Purple": PURPLE, "Pink": PINK,
           "Gold": GOLD, "Teal": TEAL, "Grey": GREY, "Yellow": YELLOW}

CREAM = "#fff6e0"


def face_grad(s, col):
    base, light, dark = col
    return s.lin([(0, light), (0.45, base), (1, mix(base, dark, 0.35))], 0, 0, 0, 1)


def round_button(col, icon, size=120, icon_size=64, icon_colour=None):
    s = SVG(size, size, 120, 120)
    base, light, dark = col
    s.circle(60, 65, 53, fill="#000000", opacity=0.25)
    s.circle(60, 62, 51, fill=dark, stroke=OUT, sw=5)
    s.circle(60, 56, 51, fill=face_grad(s, col), stroke=OUT, sw=5)
    s.circle(60, 56, 44, stroke="#ffffff", sw=3, opacity=0.3)
    s.ellipse(60, 33, 34, 14, fill="#ffffff", opacity=0.38)
    elems = IC.ICONS[icon]()
    if icon_colour:
        elems = [(k, d, c or icon_colour) for k, d, c in elems]
    IC.draw_icon(s, elems, 60, 57, icon_size, ow=7)
    return s


def pill_button(col, w, h, icon=None):
    s = SVG(w, h)
    base, light, dark = col
    r = (h - 16) / 2
    s.rect(4, 12, w - 8, h - 14, r, fill="#000000", opacity=0.25)
    s.rect(4, 9, w - 8, h - 14, r, fill=dark, stroke=OUT, sw=5)
    s.rect(4, 3, w - 8, h - 14, r, fill=face_grad(s, col), stroke=OUT, sw=5)
    s.rect(12, 10, w - 24, h - 28, r - 8, stroke="#ffffff", sw=3, opacity=0.28)
    s.rect(r * 0.8, 10, w - r * 1.6, (h - 14) * 0.3, (h - 14) * 0.15, fill="#ffffff", opacity=0.35)
    if icon:
        IC.draw_icon(s, IC.ICONS[icon](), r + 8, (h - 8) / 2, h * 0.5, ow=7)
    return s


def panel(w, h, r=36, border=("#ffb347", "#f08a1c", "#c8610c"), inner=(CREAM, "#ffe7bd"), band=16):
    s = SVG(w, h)
    s.rect(6, 12, w - 12, h - 14, r, fill="#000000", opacity=0.22)
    s.rect(4, 4, w - 8, h - 12, r, fill=s.lin([(0, border[0]), (0.5, border[1]), (1, border[2])], 0, 0, 0, 1),
           stroke=OUT, sw=5)
    s.path(f"M{r + 4},{9} H{w - r - 4}", stroke="#ffffff", sw=4, opacity=0.45)
    s.rect(4 + band, 4 + band, w - 8 - 2 * band, h - 12 - 2 * band, max(6, r - band),
           fill=s.lin([(0, inner[0]), (1, inner[1])], 0, 0, 0, 1), stroke=OUT, sw=3.5)
    s.rect(4 + band + 5, 4 + band + 5, w - 18 - 2 * band, h - 22 - 2 * band, max(4, r - band - 5),
           stroke="#ffffff", sw=3, opacity=0.7)
    # corner rivets
    for x, y in ((4 + band / 2 + 6, 4 + band / 2 + 6), (w - 4 - band / 2 - 6, 4 + band / 2 + 6),
                 (4 + band / 2 + 6, h - 12 - band / 2 - 6 + 4), (w - 4 - band / 2 - 6, h - 12 - band / 2 - 6 + 4)):
        if r >= 30:
            s.circle(x, y, 4, fill="#fff3d6", stroke=OUT, sw=2)
    return s


def hud_panel(w, h, r=None):
    r = r if r is not None else h / 2.6
    s = SVG(w, h)
    s.rect(3, 3, w - 6, h - 6, r, fill=s.lin([(0, "#4a4488"), (1, "#29245a")], 0, 0, 0, 1), fill_opacity=0.8,
           stroke=OUT, sw=4)
    s.rect(9, 9, w - 18, h - 18, max(2, r - 6), stroke="#ffffff", sw=2.5, opacity=0.35)
    s.path(f"M{r + 6},{14} H{w - r - 6}", stroke="#ffffff", sw=3, opacity=0.25)
    return s


def strip(w, h):
    """The race screen's top strip: a banner across the top with a scalloped lower edge."""
    s = SVG(w, h)
    n = 12
    d = f"M0,0 H{w} V{h - 26}"
    for i in range(n, 0, -1):
        x1 = w * i / n
        x0 = w * (i - 1) / n
        d += f" Q{fmt((x0 + x1) / 2)},{fmt(h - 2.0)} {fmt(x0)},{h - 26}"
    d += " Z"
    s.path(d, fill="#000000", opacity=0.2, transform="translate(0 5)")
    s.path(d, fill=s.lin([(0, "#ffcf4a"), (1, "#ff9d1f")], 0, 0, 0, 1), stroke=OUT, sw=4)
    s.path(f"M0,{h - 44} H{w}", stroke="#ffffff", sw=3, opacity=0.35)
    for i in range(0, n, 2):
        x = w * (i + 0.5) / n
        s.circle(x, h - 44, 4, fill="#ffffff", opacity=0.6)
    return s


# ---------------------------------------------------------------------------------------
# Stand-alone coloured icons
# ---------------------------------------------------------------------------------------
def coin(size=64):
    s = SVG(size, size, 100, 100)
    s.circle(52, 55, 42, fill="#000000", opacity=0.22)
    s.circle(50, 52, 42, fill="#c98400", stroke=OUT, sw=5)
    s.circle(50, 48, 42, fill=s.lin([(0, "#fff08a"), (0.5, "#ffc21f"), (1, "#e09400")]), stroke=OUT, sw=5)
    s.circle(50, 48, 31, fill=s.lin([(0, "#ffb300"), (1, "#ffe27a")]), stroke="#c98400", sw=4)
    # embossed banana
    s.path("M36,36 C36,58 52,66 66,60 C70,58 68,54 64,55 C52,58 44,50 44,36 C44,32 36,32 36,36 Z",
           fill="#fff2a8", stroke="#b36f00", sw=3.5)
    s.ellipse(36, 26, 12, 6, fill="#ffffff", opacity=0.6, transform="rotate(-30 36 26)")
    return s


def lap_flag(size=64):
    s = SVG(size, size, 100, 100)
    s.ellipse(30, 92, 16, 5, fill="#000000", opacity=0.25)
    s.line(26, 10, 26, 90, stroke=OUT, sw=12)
    s.line(26, 10, 26, 90, stroke="#d9dde6", sw=5)
    s.circle(26, 10, 7, fill="#ffd21f", stroke=OUT, sw=4)
    # waving chequered flag: 4 x 3 cells on a wavy surface
    cols, rows = 4, 3

    def P(u, v):
        x = 30 + u * 60
        y = 16 + v * 42 + 7 * math.sin(u * math.pi * 1.6)
        return x, y
    for i in range(cols):
        for j in range(rows):
            pts = [P(i / cols, j / rows), P((i + 1) / cols, j / rows), P((i + 1) / cols, (j + 1) / rows), P(i / cols, (j + 1) / rows)]
            s.poly(pts, fill=OUT if (i + j) % 2 == 0 else "#ffffff")
    outline = [P(u / 8, 0) for u in range(9)] + [P(1 - u / 8, 1) for u in range(9)]
    s.poly(outline, stroke=OUT, sw=5)
    return s


def medal(size=64, col=GOLD):
    s = SVG(size, size, 100, 100)
    s.poly([(30, 4), (48, 4), (60, 44), (42, 44)], fill="#e33b3b", stroke=OUT, sw=4)
    s.poly([(70, 4), (52, 4), (40, 44), (58, 44)], fill="#2f8cf0", stroke=OUT, sw=4)
    s.circle(52, 66, 28, fill="#000000", opacity=0.22)
    s.circle(50, 63, 28, fill=s.lin([(0, col[1]), (0.5, col[0]), (1, col[2])]), stroke=OUT, sw=5)
    s.circle(50, 63, 20, stroke=col[2], sw=3)
    s.path(smooth_closed(star_pts(50, 64, 14, 6.5), k=0.2), fill="#ffffff", stroke=col[2], sw=2)
    return s


def medal_numbered(size=64, col=GOLD, place=1):
    """A place medal: the ribbon, the disc in the place's metal and raised pips for the place."""
    s = SVG(size, size, 100, 100)
    s.poly([(30, 4), (48, 4), (60, 44), (42, 44)], fill="#e33b3b", stroke=OUT, sw=4)
    s.poly([(70, 4), (52, 4), (40, 44), (58, 44)], fill="#2f8cf0", stroke=OUT, sw=4)
    s.circle(52, 66, 28, fill="#000000", opacity=0.22)
    s.circle(50, 63, 28, fill=s.lin([(0, col[1]), (0.5, col[0]), (1, col[2])]), stroke=OUT, sw=5)
    s.circle(50, 63, 20, stroke=col[2], sw=3)
    if place == 1:
        s.path(smooth_closed(star_pts(50, 64, 14, 6.5), k=0.2), fill="#ffffff", stroke=col[2], sw=2)
    else:
        # Pips in a row, one for each place: two for silver, three for bronze.
        for i in range(place):
            x = 50 + (i - (place - 1) / 2) * 12
            s.circle(x, 63, 5, fill="#ffffff", stroke=col[2], sw=2)
    s.ellipse(40, 50, 7, 4, fill="#ffffff", opacity=0.55)
    return s


def ribbon(size=64):
    """A plain rosette for a finish outside the medals: a blue ribbon with two tails."""
    s = SVG(size, size, 100, 100)
    s.poly([(36, 52), (50, 58), (38, 96), (28, 84)], fill="#2f8cf0", stroke=OUT, sw=4)
    s.poly([(64, 52), (50, 58), (62, 96), (72, 84)], fill="#1f66c0", stroke=OUT, sw=4)
    s.circle(52, 41, 30, fill="#000000", opacity=0.22)
    petals = []
    for i in range(24):
        a = math.radians(i * 15)
        r = 32 if i % 2 == 0 else 26
        petals.append((50 + r * math.cos(a), 38 + r * math.sin(a)))
    s.poly(petals, fill="#5fb0ff", stroke=OUT, sw=4)
    s.circle(50, 38, 17, fill="#ffffff", stroke=OUT, sw=3.5)
    s.circle(50, 38, 10, fill="#8cc6ff")
    return s


def timer(size=64):
    s = SVG(size, size, 100, 100)
    s.rect(42, 4, 16, 12, 3, fill="#e33b3b", stroke=OUT, sw=4)
    s.line(74, 22, 82, 14, stroke=OUT, sw=10)
    s.circle(52, 59, 38, fill="#000000", opacity=0.22)
    s.circle(50, 56, 38, fill=s.lin([(0, "#8cc6ff"), (1, "#1a55b0")]), stroke=OUT, sw=5)
    s.circle(50, 56, 29, fill="#ffffff", stroke=OUT, sw=3.5)
    for i in range(12):
        a = math.radians(i * 30)
        r0 = 24 if i % 3 else 20
        s.line(50 + r0 * math.cos(a), 56 + r0 * math.sin(a), 50 + 27 * math.cos(a), 56 + 27 * math.sin(a),
               stroke="#8e98ab", sw=3)
    s.path("M50,56 L50,34", stroke=OUT, sw=6)
    s.path("M50,56 L64,62", stroke="#e33b3b", sw=5)
    s.circle(50, 56, 5, fill=OUT)
    return s


def icon_only(elems, size=64, col=None):
    s = SVG(size, size, 100, 100)
    if col:
        elems = [(k, d, c or col) for k, d, c in elems]
    IC.draw_icon(s, elems, 50, 48, 84, ow=7)
    return s


# ---------------------------------------------------------------------------------------
# Countdown
# ---------------------------------------------------------------------------------------
DIGITS = {
    "3": "M30,34 C40,10 82,14 78,42 C76,60 58,66 48,68 C62,68 84,76 80,100 C76,128 36,130 24,108",
    "2": "M26,44 C26,14 76,10 78,40 C80,64 50,82 26,118 L80,118",
    "1": "M34,38 L58,20 L58,120",
    "G": "M78,40 C70,14 22,14 20,66 C18,116 70,126 80,98 L80,76 L56,76",
    "O": "M50,18 C14,18 14,118 50,118 C86,118 86,18 50,18 Z",
    "!": "M50,20 L50,90",
}


def burst(s, cx, cy, r_out, r_in, n, fill, stroke=OUT, sw=6):
    s.path(smooth_closed(star_pts(cx, cy, r_out, r_in, n), k=0.45), fill=fill, stroke=stroke, sw=sw)


def countdown(label, size=260):
    s = SVG(size, size, 260, 260)
    s.g(transform="translate(0 6)", opacity=0.25)
    burst(s, 130, 130, 122, 104, 14, "#000000", stroke=None)
    s.end()
    col = {"3": RED, "2": ORANGE, "1": YELLOW, "Go": GREEN, "": ORANGE}[label]
    burst(s, 130, 130, 122, 104, 14, s.lin([(0, col[1]), (0.5, col[0]), (1, col[2])]))
    s.circle(130, 130, 90, fill=s.rad([(0, "#ffffff"), (0.7, "#fff8e6"), (1, "#ffe6b3")], 0.45, 0.35, 0.7),
             stroke=OUT, sw=5)
    s.ellipse(104, 76, 40, 16, fill="#ffffff", opacity=0.8, transform="rotate(-25 104 76)")
    glyphs = {"3": ["3"], "2": ["2"], "1": ["1"], "Go": ["G", "O", "!"], "": []}[label]
    if glyphs:
        if len(glyphs) == 1:
            place = [(130 - 50 * 1.15, 130 - 68 * 1.15, 1.15)]
        else:
            place = [(40, 86, 0.62), (96, 86, 0.62), (148, 86, 0.62)]
        for g, (tx, ty, k) in zip(glyphs, place):
            d = DIGITS[g]
            s.g(transform=f"translate({fmt(tx)} {fmt(ty)}) scale({fmt(k)})")
            s.g(transform="translate(0 6)", opacity=0.3)
            s.path(d, stroke="#000000", sw=40)
            s.end()
            s.path(d, stroke=OUT, sw=40)
            s.path(d, stroke=col[0], sw=24)
            s.path(d, stroke=col[1], sw=8, opacity=0.8, transform="translate(-3 -4)")
            if g == "!":
                s.circle(50, 118, 14, fill=col[0], stroke=OUT, sw=8)
            s.end()
    return s


def toggle(on, w=140, h=70):
    s = SVG(w, h)
    r = (h - 10) / 2
    s.rect(5, 9, w - 10, h - 12, r, fill="#000000", opacity=0.2)
    track = s.lin([(0, "#2a8a22"), (1, "#4cc93a")]) if on else s.lin([(0, "#58607a"), (1, "#8e98ab")])
    s.rect(5, 5, w - 10, h - 12, r, fill=track, stroke=OUT, sw=4)
    kx = w - 5 - r if on else 5 + r
    s.circle(kx, 5 + (h - 12) / 2 + 3, r - 5, fill="#000000", opacity=0.25)
    s.circle(kx, 5 + (h - 12) / 2, r - 5, fill=s.lin([(0, "#ffffff"), (1, "#dfe3ec")]), stroke=OUT, sw=4)
    elems = IC.check() if on else IC.close()
    cx = 5 + r + 4 if on else w - 5 - r - 4
    IC.draw_icon(s, [(k, d, "#ffffff") for k, d, c in elems], cx, 5 + (h - 12) / 2, r * 1.1, ow=0,
                 outline=False, shadow=False)
    return s


def slider_track(w=380, h=40):
    s = SVG(w, h)
    r = (h - 12) / 2
    s.rect(6, 9, w - 12, h - 12, r, fill="#000000", opacity=0.2)
    s.rect(6, 5, w - 12, h - 12, r, fill=s.lin([(0, "#58607a"), (1, "#8e98ab")]), stroke=OUT, sw=4)
    s.rect(14, 9, w - 28, (h - 12) * 0.3, r * 0.4, fill="#ffffff", opacity=0.25)
    return s


def slider_handle(size=72):
    s = SVG(size, size, 100, 100)
    s.circle(50, 55, 40, fill="#000000", opacity=0.25)
    s.circle(50, 50, 40, fill=face_grad(s, YELLOW), stroke=OUT, sw=6)
    s.circle(50, 50, 32, stroke="#ffffff", sw=3, opacity=0.35)
    s.ellipse(50, 32, 24, 10, fill="#ffffff", opacity=0.45)
    for dx in (-10, 0, 10):
        s.line(50 + dx, 40, 50 + dx, 62, stroke=OUT, sw=5, opacity=0.55)
    return s


def lamp(col, size=48):
    s = SVG(size, size, 100, 100)
    s.circle(50, 50, 44, fill="#3a3a4a", stroke=OUT, sw=6)
    s.circle(50, 50, 34, fill=s.rad([(0, col[1]), (0.6, col[0]), (1, col[2])], 0.4, 0.35, 0.7), stroke=OUT, sw=4)
    s.ellipse(40, 36, 12, 7, fill="#ffffff", opacity=0.7)
    return s


def spinner(size=96):
    s = SVG(size, size, 100, 100)
    for i in range(8):
        a = math.radians(-90 + i * 45)
        op = 0.25 + 0.75 * i / 7
        s.circle(50 + 34 * math.cos(a), 50 + 34 * math.sin(a), 6 + i * 0.9, fill="#ffd21f", stroke=OUT, sw=3.5,
                 opacity=op)
    return s


def error_badge(size=96):
    s = SVG(size, size, 100, 100)
    s.circle(51, 54, 44, fill="#000000", opacity=0.22)
    s.circle(50, 50, 44, fill=s.lin([(0, RED[1]), (0.5, RED[0]), (1, RED[2])]), stroke=OUT, sw=5)
    IC.draw_icon(s, IC.exclaim(), 50, 50, 66, ow=7)
    return s


def hand(s, x, y, k=1.0, angle=0):
    """A pointing glove hand (finger up) with its fingertip at (x, y)."""
    s.g(transform=f"translate({fmt(x)} {fmt(y)}) rotate({angle}) scale({fmt(k)})")
    d = ("M-8,0 C-8,-8 8,-8 8,0 L8,34 C12,30 22,30 24,36 C28,32 38,33 39,40 C44,37 52,40 52,48 L52,66 "
         "C52,86 40,98 20,98 L6,98 C-10,98 -18,88 -24,74 L-34,52 C-38,44 -30,38 -22,44 L-8,58 Z")
    s.path(d, fill="#000000", opacity=0.25, transform="translate(4 6)")
    s.path(d, fill=s.lin([(0, "#ffffff"), (1, "#dfe3ec")]), stroke=OUT, sw=5)
    s.path("M8,34 L8,52 M24,36 L24,54 M39,40 L39,56", stroke=OUT, sw=3)
    s.rect(-6, 96, 56, 16, 6, fill="#ff5f9a", stroke=OUT, sw=4)
    s.end()


def hint_tap(w=140, h=170):
    s = SVG(w, h)
    for r, op in ((46, 0.35), (32, 0.6), (18, 0.9)):
        s.circle(70 - 22, 38, r, stroke="#ffffff", sw=5, opacity=op)
        s.circle(70 - 22, 38, r, stroke=OUT, sw=1.5, opacity=op * 0.6)
    hand(s, 48, 40, 1.0, angle=0)
    return s


def bubble(w=320, h=130, tail="bottom"):
    s = SVG(w, h)
    bh = h - 30
    d = (f"M30,6 H{w - 30} Q{w - 6},6 {w - 6},30 V{bh - 24} Q{w - 6},{bh} {w - 30},{bh} H{w / 2 + 24} "
         f"L{w / 2 - 4},{h - 6} L{w / 2 - 8},{bh} H30 Q6,{bh} 6,{bh - 24} V30 Q6,6 30,6 Z")
    s.path(d, fill="#000000", opacity=0.2, transform="translate(3 6)")
    s.path(d, fill=s.lin([(0, "#ffffff"), (1, "#eef1f7")]), stroke=OUT, sw=5)
    s.path(f"M34,18 H{w * 0.45}", stroke="#ffffff", sw=5)
    return s


def tutorial(hold=True, w=320, h=320):
    """Touch & hold = turn left / release = turn right, as a picture."""
    s = SVG(w, h)
    s.circle(160, 160, 150, fill=s.rad([(0, "#ffffff"), (1, "#e6f4ff")]), stroke=OUT, sw=5)
    # road arc and the rider turning
    col = ("#4cc93a", "#a4f06a", "#2a8a22") if hold else ("#2f8cf0", "#8cc6ff", "#1a55b0")
    if hold:
        arrow = "M200,236 C200,150 170,96 96,86"
        head = [(104, 62), (72, 88), (108, 110)]
    else:
        arrow = "M120,236 C120,150 150,96 224,86"
        head = [(216, 62), (248, 88), (212, 110)]
    s.path(arrow, stroke=OUT, sw=34)
    s.path(arrow, stroke=col[0], sw=22)
    s.poly(head, fill=col[0], stroke=OUT, sw=6)
    s.path(arrow, stroke=col[1], sw=6, opacity=0.7, transform="translate(-3 -3)")
    if hold:
        for r, op in ((40, 0.5), (26, 0.9)):
            s.circle(110, 212, r, stroke="#ff9324", sw=6, opacity=op)
        hand(s, 110, 214, 0.95)
    else:
        s.circle(210, 212, 24, stroke="#8e98ab", sw=5, opacity=0.6)
        s.path("M210,150 L210,126 M188,160 L172,146 M232,160 L248,146", stroke="#8e98ab", sw=6)
        hand(s, 210, 186, 0.95)
    return s


def tutorial_tap(w=320, h=320):
    """Tap fast = ride straight and build nitro, as a picture: a straight arrow with a flame
    behind it and a hand tapping again and again."""
    s = SVG(w, h)
    s.circle(160, 160, 150, fill=s.rad([(0, "#ffffff"), (1, "#fff4dc")]), stroke=OUT, sw=5)
    # flame and streaks behind the straight arrow
    s.path("M160,300 C126,262 138,236 160,214 C182,236 194,262 160,300 Z", fill="#ff9324", stroke=OUT, sw=5)
    s.path("M160,284 C144,262 150,246 160,232 C170,246 176,262 160,284 Z", fill="#ffe14a")
    for x in (118, 202):
        s.path(f"M{x},250 L{x},196", stroke="#ffb347", sw=7, opacity=0.8)
    arrow = "M160,226 L160,92"
    s.path(arrow, stroke=OUT, sw=34)
    s.path(arrow, stroke="#ffbf1f", sw=22)
    s.poly([(128, 100), (160, 50), (192, 100)], fill="#ffbf1f", stroke=OUT, sw=6)
    s.path(arrow, stroke="#fff08a", sw=6, opacity=0.7, transform="translate(-3 -3)")
    # two taps: rings left by the last one and the finger coming down again
    for r, op in ((44, 0.4), (30, 0.7), (16, 0.95)):
        s.circle(236, 174, r, stroke="#ff9324", sw=6, opacity=op)
    hand(s, 236, 176, 0.9)
    return s


def player_marker(size=64):
    """The ring under the player's rider: a soft white halo for dark roads, the player's yellow
    for light ones and a thin outline between them, open in the middle so the rider shows."""
    s = SVG(size, size)
    c = size / 2
    s.circle(c, c, c - 4, stroke="#ffffff", sw=7, opacity=0.55)
    s.circle(c, c, c - 6, stroke=OUT, sw=5, opacity=0.8)
    s.circle(c, c, c - 6, stroke="#ffd21f", sw=3)
    # a small notch ahead shows which way the rider faces
    s.poly([(c - 6, 3), (c + 6, 3), (c, 11)], fill="#ffd21f", stroke=OUT, sw=2)
    return s


def ad_tab(w=230, h=100):
    """The level screen's video tab; it slides in from the right edge (square right side)."""
    s = SVG(w, h)
    r = 36
    d = f"M{r + 4},4 H{w} V{h - 10} H{r + 4} Q4,{h - 10} 4,{h - 10 - r} V{4 + r} Q4,4 {r + 4},4 Z"
    s.path(d, fill="#000000", opacity=0.25, transform="translate(0 6)")
    s.path(d, fill=s.lin([(0, TEAL[1]), (0.5, TEAL[0]), (1, TEAL[2])], 0, 0, 0, 1), stroke=OUT, sw=5)
    s.path(f"M{r + 6},12 H{w - 10}", stroke="#ffffff", sw=4, opacity=0.45)
    IC.draw_icon(s, IC.video(), 56, (h - 6) / 2, 62, ow=7)
    # a small coin to the right of the video icon
    s.embed(coin(40), f"translate(96 {fmt((h - 6) / 2 - 22)}) scale(0.44)")
    return s


def record_badge(w=180, h=90):
    s = SVG(w, h)
    s.poly([(10, 30), (40, 30), (40, 70), (10, 70), (22, 50)], fill="#c81d26", stroke=OUT, sw=4)
    s.poly([(w - 10, 30), (w - 40, 30), (w - 40, 70), (w - 10, 70), (w - 22, 50)], fill="#c81d26", stroke=OUT, sw=4)
    s.rect(30, 22, w - 60, 44, 8, fill=s.lin([(0, "#ff8080"), (1, "#e33b3b")]), stroke=OUT, sw=4)
    s.path(smooth_closed(star_pts(w / 2, 44, 40, 18), k=0.25), fill=s.lin([(0, GOLD[1]), (1, GOLD[0])]), stroke=OUT, sw=4)
    s.ellipse(w / 2 - 8, 30, 9, 5, fill="#ffffff", opacity=0.7)
    return s
