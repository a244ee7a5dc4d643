#!/usr/bin/env python3
"""Writes the three tracks' data and pictures from their layouts (run by hand).

    python3 scripts/tracks/generate.py [--overlay] [--simulate]

Outputs, relative to the repository root:
    assets/tracks/track<N>.json          route sensors, barriers, grid, markers, fans...
    assets/tracks/track<N>_road.svg      the 720 x 1280 road picture
    assets/sprites/tracks/<cover>.svg    pictures that cover riders under a bridge
    docs/tracks/track<N>-overlay.png     (--overlay) the data drawn over the picture
The layouts are checked first (road width, curve radii, sensor spacing and span, grid,
fan and marker clearances); nothing is written while a check fails. --simulate also
races computer riders round every track and reports lap times and wall contacts.
Standard library only; --overlay needs rsvg-convert (librsvg2-bin).
"""

import argparse
import json
import math
import os
import random
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # keep the source tree free of __pycache__

import layouts  # noqa: E402
import roadart  # noqa: E402
import scenery  # noqa: E402
import svgkit  # noqa: E402
import trackbuild  # noqa: E402
import trackgeom as g  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
FORMAT = 1
SENSOR_DEPTH = 0.1

THEMES = {
    "beach": (scenery.paint_beach, scenery.BEACH_STYLE),
    "log": (scenery.paint_log, scenery.LOG_STYLE),
    "cave": (scenery.paint_cave, scenery.CAVE_STYLE),
}


def r4(v):
    return round(float(v), 4)


def pt(p):
    return [r4(p[0]), r4(p[1])]


def road_picture(track):
    svg = svgkit.Svg(720, 1280)
    paint, style = THEMES[track.name]
    rng = random.Random(1000 + track.index)
    paint(svg, track, rng)
    roadart.paint_road(svg, track, style, random.Random(2000 + track.index))
    if track.crossing:
        scenery.paint_ramps(svg, track)
    return svg.text()


def covers(track):
    """[(name, svg text, centre, size)] for the pictures that hide riders under a bridge."""
    if not track.crossing:
        return []
    text, centre, size = scenery.bridge_cover(track)
    return [(track.desc["cover"]["name"], text, centre, size)]


def track_json(track, cover_list):
    markers = {}
    for name in ("posLapNrInfo", "posPositionNrInfo", "posRaceTimeInfo", "posLapTimeInfo", "posCountingDown",
                 "posMetaParticleEffectLeft", "posMetaParticleEffectRight", "posMetaCamera"):
        m = track.markers[name]
        entry = {"position": pt(m["position"]), "rotation": r4(m.get("rotation", 0.0)), "scale": r4(m.get("scale", 1.0))}
        if m.get("room"):
            entry["room"] = pt(m["room"])
        markers[name] = entry
    data = {
        "format": FORMAT,
        "index": track.index,
        "name": track.name,
        "roadPicture": "track%d_road.svg" % track.index,
        "roadWidth": r4(track.width),
        "sensorDepth": SENSOR_DEPTH,
        "barriers": [
            {"tag": "band", "layer": b["layer"], "closed": b["closed"], "points": [pt(p) for p in b["points"]]}
            for b in track.barriers
        ],
        "sensors": [
            dict({"name": s["name"], "layer": s["layer"], "left": pt(s["left"]), "right": pt(s["right"])},
                 **({"aimLeft": pt(s["aim_left"]), "aimRight": pt(s["aim_right"])} if track.desc.get("lane") else {}))
            for s in track.sensors
        ],
        "startingPlaces": [{"position": pt(p["position"]), "rotation": r4(p["rotation"])} for p in track.grid],
        "markers": markers,
        "fans": [
            {"hwSize": f["size"], "posX": r4(f["x"]), "spreadPosX": r4(f["spreadX"]), "posY": r4(f["y"]),
             "spreadPosY": r4(f["spreadY"]), "rotateZ": r4(f["rotateZ"]), "spreadRotateZ": r4(f["spreadRotateZ"]),
             "orderInLayer": f["order"]}
            for f in track.fans
        ],
        "covers": [
            {"name": name, "picture": "sprites/tracks/%s.svg" % name, "position": pt(c), "size": pt(s), "rotation": 0.0}
            for name, _, c, s in cover_list
        ],
    }
    gp = track.desc.get("grandpa")
    if gp:
        data["grandpa"] = {"position": pt(gp["position"]), "rotation": r4(gp["rotation"]), "scale": r4(gp["scale"])}
    return data


def dump_json(data):
    """Indented JSON with every [x, y] pair kept on one line."""
    text = json.dumps(data, indent=1)
    text = re.sub(r"\[\s+(-?[0-9.e-]+),\s+(-?[0-9.e-]+)\s+\]", r"[\1, \2]", text)
    return text + "\n"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(text)


def extra_checks(track):
    """Scenery anchors given by hand must stand off the road as well."""
    bad = []
    half = track.width / 2
    for p, r in track.desc.get("boulders", []) + track.desc.get("trees", []):
        if track.dist_to_road_centre(p) < half + 0.12 + r * 0.75:
            bad.append("scenery at (%.2f, %.2f) reaches the road" % p)
    for p, r, ry in track.desc.get("lava_pools", []):
        if track.dist_to_road_centre(p) < half + 0.15 + max(r, ry):
            bad.append("lava pool at (%.2f, %.2f) reaches the road" % p)
    cove = track.desc.get("cove")
    if cove and track.dist_to_road_centre(cove["centre"]) < half + 0.2 + cove["radius"]:
        bad.append("the cove's water reaches the road")
    for x0, y0, x1, y1 in track.desc.get("banks", []):
        for i in range(21):
            for j in range(21):
                p = (x0 + (x1 - x0) * i / 20, y0 + (y1 - y0) * j / 20)
                if track.on_road(p, 0.08):
                    bad.append("bank (%.2f, %.2f, %.2f, %.2f) reaches the road" % (x0, y0, x1, y1))
                    break
            else:
                continue
            break
    for a, b, wdt in track.desc.get("fan_logs", []):
        for i in range(21):
            p = g.lerp(a, b, i / 20)
            if track.dist_to_road_centre(p) < half + 0.1 + wdt / 2:
                bad.append("floating log at (%.2f, %.2f) reaches the road" % p)
                break
    return bad


def overlay_svg(track, road_text, cover_list):
    """The road picture with the track data drawn over it, for people to check."""
    P = svgkit.px
    o = []
    colours = {0: "#ff2020", 8: "#ff00ff", 9: "#00c8ff", 10: "#00e060"}
    for b in track.barriers:
        pts = " ".join(P(p) for p in b["points"])
        tag = "polygon" if b["closed"] else "polyline"
        o.append('<%s points="%s" fill="none" stroke="%s" stroke-width="3" opacity="0.9"/>' % (
            tag, pts, {0: "#202020", 8: "#ff00ff", 9: "#00c8ff"}[b["layer"]]))
        # A tick to the road side shows which way the one-sided chain faces.
        a, c = b["points"][0], b["points"][1]
        m = g.lerp(a, c, 0.5)
        n = g.mul(g.left_normal(g.norm(g.sub(c, a))), -0.15)
        o.append('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="#202020" stroke-width="3"/>' % (
            *P(m).split(","), *P(g.add(m, n)).split(",")))
    for name, text, c, s in cover_list:
        x0, y0 = g.to_px(c[0] - s[0] / 2, c[1] + s[1] / 2)
        body = text.split("\n", 1)[1].rsplit("</svg>", 1)[0]
        o.append('<g transform="translate(%.1f,%.1f)" opacity="0.55">%s</g>' % (x0, y0, body))
        o.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="none" stroke="#ff00ff" stroke-width="2" stroke-dasharray="6,4"/>' % (
            x0, y0, s[0] * 100, s[1] * 100))
    for i, sen in enumerate(track.sensors):
        col = colours[sen["layer"]]
        o.append('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%d"/>' % (
            *P(sen["left"]).split(","), *P(sen["right"]).split(","), col, 4 if i == 0 else 2))
        o.append('<circle cx="%s" cy="%s" r="3.5" fill="#00a000"/>' % tuple(P(sen["left"]).split(",")))
        o.append('<circle cx="%s" cy="%s" r="3.5" fill="#0040ff"/>' % tuple(P(sen["right"]).split(",")))
        lab = g.add(sen["left"], g.mul(g.norm(g.sub(sen["left"], sen["right"])), 0.12))
        x, y = g.to_px(*lab)
        o.append('<text x="%.1f" y="%.1f" font-family="DejaVu Sans" font-size="11" font-weight="bold" fill="%s" stroke="#ffffff" stroke-width="0.6" text-anchor="middle">%d</text>' % (x, y + 4, col, i))
    for i, gp in enumerate(track.grid):
        pts = " ".join("%.1f,%.1f" % g.to_px(*q) for q in g.rect_corners(gp["position"], 0.3, 0.48, gp["rotation"]))
        o.append('<polygon points="%s" fill="#ffe14d" fill-opacity="0.85" stroke="#000" stroke-width="1.5"/>' % pts)
        h = gp["heading"]
        a = g.to_px(*gp["position"])
        b = g.to_px(*g.add(gp["position"], g.mul(h, 0.3)))
        o.append('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="#000" stroke-width="2"/>' % (a[0], a[1], b[0], b[1]))
        o.append('<text x="%.1f" y="%.1f" font-family="DejaVu Sans" font-size="11" text-anchor="middle">%d</text>' % (a[0], a[1] + 4, i))
    for name, m in track.markers.items():
        x, y = g.to_px(*m["position"])
        if m.get("room"):
            pts = " ".join("%.1f,%.1f" % g.to_px(*q) for q in g.rect_corners(m["position"], m["room"][0], m["room"][1], m.get("rotation", 0.0)))
            o.append('<polygon points="%s" fill="#3060ff" fill-opacity="0.35" stroke="#3060ff" stroke-width="2"/>' % pts)
        o.append('<circle cx="%.1f" cy="%.1f" r="6" fill="#3060ff" stroke="#fff" stroke-width="2"/>' % (x, y))
        o.append('<text x="%.1f" y="%.1f" font-family="DejaVu Sans" font-size="12" font-weight="bold" fill="#10206a" stroke="#ffffff" stroke-width="0.7" text-anchor="middle">%s</text>' % (x, y - 9, name[3:]))
    for i, f in enumerate(track.fans):
        x, y = g.to_px(f["x"], f["y"])
        r = 16 if f["size"] else 26
        a = 2 * math.atan(f["rotateZ"] / 90.0)
        fx, fy = -math.sin(a), math.cos(a)
        o.append('<circle cx="%.1f" cy="%.1f" r="%d" fill="#ff8c00" fill-opacity="0.75" stroke="#000" stroke-width="1.5"/>' % (x, y, r))
        o.append('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="#000" stroke-width="2.5"/>' % (x, y, x + fx * (r + 8), y - fy * (r + 8)))
        o.append('<text x="%.1f" y="%.1f" font-family="DejaVu Sans" font-size="10" text-anchor="middle">%d</text>' % (x, y + 4, i + 1))
    for st in track.fan_strips:
        x0, x1, y0, y1 = st["box"]
        a = g.to_px(x0, y1)
        b = g.to_px(x1, y0)
        o.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#ff8c00" fill-opacity="0.6" stroke="#000"/>' % (
            a[0], a[1], b[0] - a[0], max(b[1] - a[1], 5)))
        for lo, hi in st.get("gaps", []):
            ga, gb = g.to_px(x0, hi), g.to_px(x1, lo)
            o.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#ffffff" fill-opacity="0.8"/>' % (ga[0], ga[1], gb[0] - ga[0], gb[1] - ga[1]))
    gp = track.desc.get("grandpa")
    if gp:
        pts = " ".join("%.1f,%.1f" % g.to_px(*q) for q in g.rect_corners(gp["position"], gp["room"][0], gp["room"][1], gp["rotation"]))
        o.append('<polygon points="%s" fill="#a040ff" fill-opacity="0.4" stroke="#a040ff" stroke-width="2"/>' % pts)
        x, y = g.to_px(*gp["position"])
        o.append('<text x="%.1f" y="%.1f" font-family="DejaVu Sans" font-size="12" font-weight="bold" text-anchor="middle">grandpa</text>' % (x, y + 4))
    return road_text.rsplit("</svg>", 1)[0] + "\n".join(o) + "\n</svg>\n"


def simulate(tracks):
    import ridersim
    print("simulated races (drag 1.0; per rider: finished, lap time, wall bumps per lap)")
    for t in tracks:
        for label, params in (("computer, level 1", ridersim.level_params(t.index, 1)),
                              ("computer, level 100", ridersim.level_params(t.index, 100)),
                              ("player autopilot, engine level 1", ridersim.player_params(t.index, 1, 1)),
                              ("player autopilot, engine level 31", ridersim.player_params(t.index, 100, 31))):
            laps, times, bumps, done = 3, [], [], 0
            for seed in (1, 2, 3):
                riders, fin, _, _ = ridersim.race(t, [params], laps, 1.0, seed)
                if fin:
                    done += 1
                    times.append(fin[0] / laps)
                bumps.append(riders[0].bumps / laps)
            print("  %-6s %-34s finished %d/3, %5.1f s/lap, %4.1f bumps/lap" % (
                t.name, label, done, sum(times) / max(1, len(times)), sum(bumps) / len(bumps)))
        field = [ridersim.level_params(t.index, 100)] * 10 + [ridersim.player_params(t.index, 100, 31)]
        riders, fin, faults, _ = ridersim.race(t, field, 2, 1.0, 7, watch_levels=True)
        print("  %-6s full field of 11, 2 laps: %d finished, %d riders on the wrong level at the crossing" % (
            t.name, len(fin), len(faults)))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--overlay", action="store_true", help="also draw docs/tracks/track<N>-overlay.png")
    ap.add_argument("--simulate", action="store_true", help="race simulated riders round every track")
    args = ap.parse_args()

    tracks = [trackbuild.Track(fn()) for fn in layouts.ALL]
    failed = False
    for t in tracks:
        problems = t.check() + extra_checks(t)
        for p in problems:
            print("%s: %s" % (t.name, p), file=sys.stderr)
        failed = failed or bool(problems)
    if failed:
        print("track checks failed: nothing written", file=sys.stderr)
        return 1
    for t in tracks:
        road = road_picture(t)
        cover_list = covers(t)
        write(os.path.join(ROOT, "assets", "tracks", "track%d_road.svg" % t.index), road)
        for name, text, _, _ in cover_list:
            write(os.path.join(ROOT, "assets", "sprites", "tracks", "%s.svg" % name), text)
        write(os.path.join(ROOT, "assets", "tracks", "track%d.json" % t.index), dump_json(track_json(t, cover_list)))
        print("%s: lap %.2f units, %d sensors %.3f apart, %d starting places, %d barrier chains, %d fan rows" % (
            t.name, t.L, len(t.sensors), t.sensor_spacing, len(t.grid), len(t.barriers), len(t.fans)))
        if args.overlay:
            if not shutil.which("rsvg-convert"):
                print("rsvg-convert not found: apt-get install librsvg2-bin", file=sys.stderr)
                return 1
            tmp = os.path.join(ROOT, "docs", "tracks", ".overlay%d.svg" % t.index)
            write(tmp, overlay_svg(t, road, cover_list))
            out = os.path.join(ROOT, "docs", "tracks", "track%d-overlay.png" % t.index)
            subprocess.run(["rsvg-convert", tmp, "-o", out], check=True)
            os.remove(tmp)
    if args.simulate:
        simulate(tracks)
    return 0


if __name__ == "__main__":
    sys.exit(main())
