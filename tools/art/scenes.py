"""Full-screen pictures (720 x 1280) and the main-menu logo emblem."""
import math
import random
from svgkit import OUT, SVG, smooth_closed, smooth_open, rrect_path, star_pts, circle_pts, mix, lighten, darken, fmt
import bananas
import items
import ui

W, H = 720, 1280
SOFT = "#4a3a5e"  # softer outline for background art, so the interface stays on top


def cloud(s, x, y, k=1.0, op=1.0):
    d = items.puff_path(x, y, 40 * k, 6, 0.25)
    s.g(opacity=op)
    s.path(d, fill="#ffffff", transform=f"translate(0 {fmt(6 * k)})", opacity=0.0)
    for dx, dy, r in ((-50, 10, 34), (-10, -12, 46), (40, 4, 38), (76, 18, 26), (-84, 22, 22)):
        s.circle(x + dx * k, y + dy * k, r * k, fill="#ffffff")
    s.rect(x - 100 * k, y + 14 * k, 200 * k, 26 * k, 13 * k, fill="#ffffff")
    s.path(f"M{fmt(x - 96 * k)},{fmt(y + 36 * k)} H{fmt(x + 96 * k)}", stroke="#cdeeff", sw=6 * k)
    s.end()


def big_palm(s, x, y, h, lean=1, k=1.0):
    """Foreground palm tree: trunk from (x, y) going up by h, leaning sideways."""
    pts = [(x, y), (x + lean * 20 * k, y - h * 0.35), (x + lean * 60 * k, y - h * 0.7), (x + lean * 120 * k, y - h)]
    trunk = smooth_open(pts)
    s.path(trunk, stroke=SOFT, sw=44 * k)
    s.path(trunk, stroke="#c48a50", sw=34 * k)
    for i in range(1, 12):
        t = i / 12
        px = x + lean * (20 * k * (3 * t * (1 - t) ** 2) + 60 * k * 3 * t * t * (1 - t) + 120 * k * t ** 3)
        py = y - h * t
        s.path(f"M{fmt(px - 16 * k)},{fmt(py)} q{fmt(16 * k)},{fmt(8 * k)} {fmt(32 * k)},0", stroke="#9a6434", sw=4 * k)
    tx, ty = x + lean * 120 * k, y - h
    for ang, ln in ((-170, 190), (-140, 170), (-100, 130), (-60, 160), (-20, 190), (10, 170), (170, 170), (200, 150)):
        a = math.radians(ang)
        ex, ey = tx + ln * k * math.cos(a), ty + ln * 0.6 * k * math.sin(a) + 60 * k
        mx, my = tx + ln * 0.55 * k * math.cos(a), ty + ln * 0.35 * k * math.sin(a) - 30 * k
        d = f"M{fmt(tx)},{fmt(ty)} Q{fmt(mx)},{fmt(my)} {fmt(ex)},{fmt(ey)} Q{fmt(mx)},{fmt(my + 40 * k)} {fmt(tx)},{fmt(ty)} Z"
        s.path(d, fill=s.lin([(0, "#5fd64a"), (1, "#23902a")]), stroke=SOFT, sw=5 * k)
        s.path(f"M{fmt(tx)},{fmt(ty)} Q{fmt(mx)},{fmt(my + 18 * k)} {fmt(ex)},{fmt(ey)}", stroke="#1c7a24", sw=3 * k)
    for dx, dy in ((-14, 10), (12, 14), (0, 26)):
        s.circle(tx + dx * k, ty + dy * k, 14 * k, fill="#7a4a24", stroke=SOFT, sw=4 * k)


def sunburst(s, cx, cy, r, n, col, op):
    items.rays(s, cx, cy, r, n, col, op)


def road(s, d, width, road_col="#6b7080", kerb=("#e8333a", "#ffffff")):
    s.path(d, stroke=SOFT, sw=width + 14)
    s.path(d, stroke=kerb[0], sw=width + 8)
    s.path(d, stroke=kerb[1], sw=width + 8, stroke_dasharray=f"{fmt(width * 0.5)} {fmt(width * 0.5)}")
    s.path(d, stroke=road_col, sw=width - 6)
    s.path(d, stroke="#ffffff", sw=6, stroke_dasharray="30 26", opacity=0.85)


def menu_background():
    s = SVG(W, H)
    s.rect(0, 0, W, H, fill=s.lin([(0, "#3fc6ff"), (0.5, "#9fe6ff"), (0.56, "#d6f6ff")], 0, 0, 0, 1))
    sunburst(s, 360, 560, 1100, 24, "#ffffff", 0.16)
    s.circle(360, 600, 170, fill=s.rad([(0, "#fff8c4", 0.9), (1, "#fff8c4", 0)]))
    s.circle(360, 600, 110, fill=s.rad([(0, "#fffbe0"), (0.7, "#ffe066"), (1, "#ffc93a")], 0.42, 0.38, 0.7))
    for (x, y, k) in ((140, 150, 1.0), (560, 250, 0.8), (610, 90, 0.6), (90, 420, 0.7), (470, 470, 0.55)):
        cloud(s, x, y, k)
    # distant island
    s.path("M430,716 C460,660 560,650 610,716 Z", fill="#3fa84a", stroke=SOFT, sw=4)
    items.palm(s, 540, 690, 0.9, 1)
    # sea
    s.rect(0, 700, W, 200, fill=s.lin([(0, "#1aa0e6"), (1, "#52d2f2")], 0, 0, 0, 1))
    s.path(f"M0,700 H{W}", stroke="#ffffff", sw=4, opacity=0.6)
    for (x, y) in ((60, 740), (260, 770), (480, 750), (620, 800), (150, 830), (380, 850)):
        s.path(f"M{x},{y} q16,-10 32,0 q16,10 32,0", stroke="#ffffff", sw=4, opacity=0.75)
    # beach
    beach = "M0,880 C160,850 300,900 420,876 C540,852 640,860 720,846 L720,1280 L0,1280 Z"
    s.path(beach, fill=s.lin([(0, "#fff0c0"), (0.4, "#ffdf92"), (1, "#f2b95a")], 0, 0, 0, 1))
    s.path("M0,880 C160,850 300,900 420,876 C540,852 640,860 720,846", stroke="#ffffff", sw=10, opacity=0.85)
    # the road sweeping through the sand
    road(s, "M-40,1190 C160,1150 220,1010 380,1010 C540,1010 560,1120 760,1090", 80)
    # sand details
    for (x, y) in ((90, 960), (620, 960), (300, 1250), (520, 1230), (40, 1100)):
        s.path(f"M{x},{y} q8,-6 16,0 M{x + 24},{y + 6} q8,-6 16,0", stroke="#d9a24a", sw=3, opacity=0.8)
    s.path(smooth_closed(star_pts(660, 1200, 26, 11), k=0.3), fill="#ff7b5a", stroke=SOFT, sw=4)
    s.ellipse(110, 1220, 40, 14, fill="#e8333a", stroke=SOFT, sw=4)
    s.path("M72,1220 H148", stroke="#ffffff", sw=5)
    # foreground palms
    big_palm(s, 30, 1280, 520, lean=1, k=1.0)
    big_palm(s, 700, 1280, 440, lean=-1, k=0.9)
    return s


def level_background():
    s = SVG(W, H)
    s.rect(0, 0, W, H, fill=s.lin([(0, "#ffd84a"), (1, "#ff9f2e")], 0, 0, 0, 1))
    sunburst(s, 360, 560, 1200, 28, "#ffffff", 0.14)
    s.circle(360, 560, 420, fill=s.rad([(0, "#fff6c4", 0.6), (1, "#fff6c4", 0)]))
    rnd = random.Random(7)
    for i in range(26):
        x, y = rnd.uniform(20, 700), rnd.uniform(20, 1260)
        k = rnd.uniform(0.35, 0.7)
        a = rnd.uniform(-40, 40)
        s.path(f"M{fmt(x - 30 * k)},{fmt(y - 40 * k)} C{fmt(x - 50 * k)},{fmt(y + 30 * k)} {fmt(x + 30 * k)},{fmt(y + 50 * k)} "
               f"{fmt(x + 50 * k)},{fmt(y + 20 * k)} C{fmt(x + 10 * k)},{fmt(y + 30 * k)} {fmt(x - 20 * k)},{fmt(y)} {fmt(x - 18 * k)},{fmt(y - 40 * k)} Z",
               fill="#ffffff", opacity=0.16, transform=f"rotate({fmt(a)} {fmt(x)} {fmt(y)})")
    # ground strip at the bottom
    s.path("M0,1160 C180,1130 540,1130 720,1160 L720,1280 L0,1280 Z", fill="#6fd14a", stroke=SOFT, sw=5)
    s.path("M0,1200 C180,1175 540,1175 720,1200 L720,1280 L0,1280 Z", fill="#4ab83a")
    return s


def shop_background():
    s = SVG(W, H)
    s.rect(0, 0, W, H, fill=s.lin([(0, "#8f4fe0"), (1, "#e05aa8")], 0, 0, 0, 1))
    sunburst(s, 360, 640, 1200, 24, "#ffffff", 0.08)
    # string of bulbs under the awning
    s.path("M0,210 Q180,260 360,210 Q540,260 720,210", stroke=SOFT, sw=4)
    for i in range(13):
        t = i / 12
        x = t * 720
        yy = 210 + 35 * math.sin(math.pi * ((t * 2) % 1)) * 1.0
        col = ["#ffd21f", "#4cc93a", "#2f8cf0", "#ff4f9a"][i % 4]
        s.circle(x, yy + 14, 11, fill=col, stroke=SOFT, sw=3)
        s.circle(x - 3, yy + 10, 3.5, fill="#ffffff", opacity=0.8)
    # awning with scallops
    n = 8
    w = W / n
    for i in range(n):
        col = "#ff4a4a" if i % 2 == 0 else "#ffffff"
        x0 = i * w
        s.path(f"M{fmt(x0)},0 H{fmt(x0 + w)} V150 Q{fmt(x0 + w / 2)},{fmt(200.0)} {fmt(x0)},150 Z", fill=col, stroke=SOFT, sw=4)
    s.rect(0, 0, W, 40, fill="#c81d26", stroke=SOFT, sw=4)
    s.path("M0,36 H720", stroke="#ffffff", sw=3, opacity=0.5)
    # counter at the bottom
    s.rect(-10, 1150, W + 20, 140, 0, fill=s.lin([(0, "#d99a5e"), (1, "#8a5a30")], 0, 0, 0, 1), stroke=SOFT, sw=5)
    for x in range(0, W, 120):
        s.path(f"M{x},1160 V1280", stroke="#7b4a24", sw=4, opacity=0.6)
    s.path("M0,1160 H720", stroke="#ffd9a8", sw=6)
    return s


STOPS = [(360, 1130), (170, 1020), (400, 930), (590, 820), (360, 720), (150, 610), (350, 500), (570, 400), (420, 290), (210, 200)]


def map_path(s, col, dash_col, width=22):
    d = smooth_open([(360, 1290)] + STOPS + [(120, 60)])
    s.path(d, stroke=SOFT, sw=width + 10, opacity=0.5)
    s.path(d, stroke=col, sw=width)
    s.path(d, stroke=dash_col, sw=width * 0.35, stroke_dasharray="18 16")
    for (x, y) in STOPS:
        s.ellipse(x, y + 30, 78, 26, fill="#000000", opacity=0.18)
        s.ellipse(x, y + 22, 74, 30, fill=col, stroke=SOFT, sw=5)
        s.ellipse(x, y + 18, 60, 22, fill=lighten(col, 0.35))


def trophy_map(n):
    s = SVG(W, H)
    rnd = random.Random(n)
    if n == 1:  # beach: sand with the sea along the left edge
        s.rect(0, 0, W, H, fill=s.lin([(0, "#ffe9b0"), (1, "#f5c66a")], 0, 0, 0, 1))
        coast = "M0,0 L150,0 C120,180 200,330 130,520 C70,690 160,860 90,1040 C60,1140 110,1220 90,1280 L0,1280 Z"
        s.path(coast, fill=s.lin([(0, "#1aa0e6"), (1, "#5ad6f5")], 0, 0, 1, 0))
        s.path("M150,0 C120,180 200,330 130,520 C70,690 160,860 90,1040 C60,1140 110,1220 90,1280", stroke="#ffffff", sw=12, opacity=0.9)
        for (x, y) in ((40, 160), (60, 420), (30, 700), (40, 980), (30, 1200)):
            s.path(f"M{x},{y} q12,-8 24,0 q12,8 24,0", stroke="#ffffff", sw=4, opacity=0.8)
        for (x, y, k) in ((640, 120, 0.9), (660, 560, 0.8), (620, 1000, 0.9), (250, 1220, 0.7), (520, 660, 0.6)):
            items.palm(s, x, y, k * 1.6, -1 if x > 360 else 1)
        for (x, y) in ((540, 1180), (250, 380), (600, 300)):
            s.path(smooth_closed(star_pts(x, y, 22, 9), k=0.3), fill="#ff7b5a", stroke=SOFT, sw=4)
        for (x, y) in ((470, 1060), (230, 820), (500, 560), (260, 130)):
            s.path(f"M{x},{y} q-8,-16 0,-22 q8,6 0,22 Z M{x + 18},{y - 8} q-8,-16 0,-22 q8,6 0,22 Z", fill="#d9a24a", opacity=0.7)
        map_path(s, "#fff6da", "#e0a04a")
    elif n == 2:  # forest with a winding river and logs
        s.rect(0, 0, W, H, fill=s.lin([(0, "#8fe06a"), (1, "#3fa63a")], 0, 0, 0, 1))
        river = smooth_open([(760, -40), (560, 160), (640, 420), (420, 640), (560, 900), (300, 1100), (380, 1320)])
        s.path(river, stroke=SOFT, sw=150, opacity=0.4)
        s.path(river, stroke="#e8d28a", sw=144)
        s.path(river, stroke="#2d9fe0", sw=120)
        s.path(river, stroke="#66d2f2", sw=40, opacity=0.6)
        for (x, y, r) in ((80, 120, 60), (650, 700, 55), (90, 860, 70), (620, 1180, 60), (100, 420, 50), (660, 80, 45),
                          (260, 1240, 50), (470, 170, 40)):
            s.circle(x, y + 10, r, fill="#000000", opacity=0.2)
            s.path(items.puff_path(x, y, r, 6, 0.12), fill="#2f8f2a", stroke=SOFT, sw=5)
            s.circle(x - r * 0.3, y - r * 0.3, r * 0.45, fill="#5fcf4a")
        for (x, y, a) in ((500, 560, 30), (200, 330, -20), (480, 1020, 10)):
            s.g(transform=f"rotate({a} {x} {y})")
            s.rect(x - 70, y - 18, 140, 36, 18, fill="#a86b3c", stroke=SOFT, sw=5)
            s.ellipse(x + 70, y, 12, 18, fill="#e3b27a", stroke=SOFT, sw=4)
            s.path(f"M{x - 50},{y - 6} H{x + 30} M{x - 30},{y + 8} H{x + 50}", stroke="#7b4a24", sw=3)
            s.end()
        map_path(s, "#c98a52", "#fff0d0")
    else:  # cave: dark floor, crystals and lava cracks
        s.rect(0, 0, W, H, fill=s.rad([(0, "#5a3f6e"), (1, "#1e1428")], 0.5, 0.5, 0.8))
        for (x, y, r) in ((60, 80, 90), (680, 200, 110), (40, 640, 80), (690, 900, 100), (80, 1200, 90), (600, 1250, 80),
                          (380, 40, 60)):
            s.path(items.puff_path(x, y, r, 6, 0.15), fill="#3a2a4a", stroke=SOFT, sw=5)
            s.path(items.puff_path(x - 10, y - 10, r * 0.6, 5, 0.15), fill="#4a3658")
        for d in ("M0,880 L120,860 L200,900 L260,880", "M720,520 L620,560 L560,540 L500,580", "M300,1280 L320,1200 L380,1180"):
            s.path(d, stroke="#ff9a1f", sw=14, opacity=0.5)
            s.path(d, stroke="#ffe066", sw=5)
        for (x, y, k) in ((600, 680, 1.3), (110, 360, 1.1), (520, 1120, 1.0), (250, 780, 0.8), (640, 420, 0.8), (160, 1080, 0.9)):
            for dx, hh, col in ((-16, 60, "#5ff2ff"), (0, 90, "#b07bff"), (18, 50, "#5ff2ff")):
                s.poly([(x + dx * k - 12 * k, y), (x + dx * k, y - hh * k), (x + dx * k + 12 * k, y)], fill=col, stroke=SOFT, sw=4)
                s.poly([(x + dx * k - 4 * k, y - 6 * k), (x + dx * k, y - hh * k + 14 * k), (x + dx * k + 3 * k, y - 6 * k)],
                       fill="#ffffff", opacity=0.5)
        for (x, y) in ((470, 250), (230, 560), (420, 820)):
            s.path(f"M{x - 20},{y} C{x - 20},{y - 30} {x + 20},{y - 30} {x + 20},{y} Z", fill="#ff4f9a", stroke=SOFT, sw=4)
            s.rect(x - 6, y, 12, 16, 3, fill="#fff0e0", stroke=SOFT, sw=3)
        map_path(s, "#3c3a4a", "#5ff2ff")
    return s


def logo_emblem(w=560, h=420):
    s = SVG(w, h)
    cx, cy = 280, 172
    # sunburst badge
    s.g(transform="translate(0 8)", opacity=0.25)
    ui.burst(s, cx, cy, 180, 158, 20, "#000000", stroke=None)
    s.end()
    ui.burst(s, cx, cy, 180, 158, 20, s.lin([(0, "#ffcb6b"), (1, "#ff7a1f")]), sw=7)
    s.circle(cx, cy, 144, fill=s.rad([(0, "#9fe6ff"), (1, "#2fb4f0")], 0.5, 0.35, 0.75), stroke=OUT, sw=6)
    items.rays(s, cx, cy + 60, 150, 16, "#ffffff", 0.18)
    # ground line
    s.path(f"M{cx - 140},{cy + 70} Q{cx},{cy + 40} {cx + 140},{cy + 70} L{cx + 120},{cy + 110} Q{cx},{cy + 150} {cx - 120},{cy + 110} Z",
           fill="#ffdf92")
    s.circle(cx, cy, 144, stroke=OUT, sw=6)
    # speed lines
    for (y, x0, x1) in ((cy - 40, 40, 150), (cy, 20, 140), (cy + 40, 50, 150), (cy + 80, 80, 170)):
        s.line(x0, y, x1, y, stroke=OUT, sw=16)
        s.line(x0, y, x1, y, stroke="#ffffff", sw=8)
    # dust puffs behind the scooter
    for (x, y, k) in ((190, cy + 92, 1.6), (160, cy + 70, 1.1), (140, cy + 100, 0.9)):
        items.smoke_cartoon(s, x, y, k, tint="#fff6e0")
    # scooter, side view, riding to the right
    sx0 = 200
    s.path(f"M{sx0},{cy + 80} L{sx0 + 170},{cy + 80} L{sx0 + 190},{cy + 60} L{sx0 + 160},{cy - 60}", stroke=OUT, sw=22)
    s.path(f"M{sx0},{cy + 80} L{sx0 + 170},{cy + 80} L{sx0 + 190},{cy + 60}", stroke="#e8333a", sw=12)
    s.path(f"M{sx0 + 190},{cy + 60} L{sx0 + 160},{cy - 60}", stroke="#c4cad6", sw=12)
    s.rect(sx0 - 10, cy + 66, 150, 30, 12, fill=s.lin([(0, "#ff6a5a"), (1, "#c81d26")]), stroke=OUT, sw=6)
    s.line(sx0 + 140, cy - 62, sx0 + 184, cy - 70, stroke=OUT, sw=18)
    s.line(sx0 + 140, cy - 62, sx0 + 184, cy - 70, stroke="#c4cad6", sw=8)
    for (x, r) in ((sx0 + 20, 30), (sx0 + 196, 30)):
        s.circle(x, cy + 104, r, fill="#2e2e38", stroke=OUT, sw=6)
        s.circle(x, cy + 104, r * 0.45, fill="#c4cad6", stroke=OUT, sw=4)
    s.circle(sx0 + 2, cy + 96, 22, fill="#2e2e38", stroke=OUT, sw=5, opacity=0.8)

    # the banana rider leaning into the wind, with a flying scarf
    def scarf(sb, centre, normal, hw):
        x, y = centre(0.72)
        sb.path(f"M{fmt(x)},{fmt(y)} C{fmt(x - 90)},{fmt(y - 30)} {fmt(x - 120)},{fmt(y + 30)} {fmt(x - 200)},{fmt(y - 10)} "
                f"L{fmt(x - 190)},{fmt(y + 30)} C{fmt(x - 120)},{fmt(y + 60)} {fmt(x - 80)},{fmt(y + 10)} {fmt(x)},{fmt(y + 34)} Z",
                fill="#e8333a", stroke=OUT, sw=10)

    def collar(sb, centre, normal, hw):
        t = 0.72
        x, y = centre(t)
        for col, wdt in ((OUT, 36), ("#e8333a", 22)):
            sb.path(f"M{fmt(x - hw(t) * 0.95)},{fmt(y - 4)} Q{fmt(x)},{fmt(y + 30)} {fmt(x + hw(t) * 0.95)},{fmt(y - 10)}",
                    stroke=col, sw=wdt)
    rider = SVG(300, 420)
    bananas.character(rider, "Yellow", arms=[(-1, (200, 250), (300, 150)), (1, (290, 220), (330, 150))], mood="determined",
                      ow=11, legs=True, shadow=False, look_dir=(1, 0), extra_back=scarf, extra_front=collar, bend=-0.6)
    s.embed(rider, f"translate({sx0 + 8} {cy - 150}) scale(0.55) rotate(14 150 300)")
    # empty ribbon banner for the title the game writes
    by = 356
    s.poly([(40, by - 10), (110, by - 10), (110, by + 60), (40, by + 60), (70, by + 25)], fill="#c81d26", stroke=OUT, sw=6)
    s.poly([(w - 40, by - 10), (w - 110, by - 10), (w - 110, by + 60), (w - 40, by + 60), (w - 70, by + 25)], fill="#c81d26", stroke=OUT, sw=6)
    s.path(f"M80,{by - 30} Q{cx},{by - 60} {w - 80},{by - 30} L{w - 80},{by + 44} Q{cx},{by + 14} 80,{by + 44} Z",
           fill=s.lin([(0, "#ff6a5a"), (1, "#e8333a")]), stroke=OUT, sw=7)
    s.path(f"M96,{by - 20} Q{cx},{by - 48} {w - 96},{by - 20}", stroke="#ffffff", sw=4, opacity=0.45)
    for (x, y, r) in ((80, 60, 16), (480, 50, 13), (500, 250, 10)):
        s.path(smooth_closed(star_pts(x, y, r, r * 0.3, 4), k=0.2), fill="#ffffff", stroke=OUT, sw=3)
    return s
