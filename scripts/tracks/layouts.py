"""The three tracks' layouts: centre-line corners, road width, start line, markers, fans.

Corners are (x, y, fillet radius) in driving order, world units. Fan rows are
(size, posX, spreadPosX, posY, spreadPosY, rotateZ, spreadRotateZ, orderInLayer) with
size 1 for a small and 0 for a big fan, exactly as the audience places them; rows
written as literals are the fixed ones the audience rules give, the others come from
`fan()`, which turns the direction a fan should face into the audience's rotation value.
Marker rooms are the clear areas (width, height) that the race screen's panels may use.
A "lane" sets where the route sensors' end markers lie (trackbuild.Track.aim_lane): computer
riders aim between them, so it is the line they ride.
"""

import math

SMALL, BIG = 1, 0


def fan(size, x, y, facing_deg, spread=(0.1, 0.05, 5), order=0):
    """A fan row whose figure looks towards `facing_deg` (0 = +x, counter-clockwise).

    The audience turns a fan by 2*atan(rotateZ/90), and a fan looks along its local up axis.
    """
    turn = facing_deg - 90.0
    rot = 90.0 * math.tan(math.radians(turn) / 2.0)
    return (size, x, spread[0], y, spread[1], round(rot, 1), spread[2], order)


def marker(x, y, w, h, rotation=0.0, scale=1.0):
    return {"position": (x, y), "rotation": rotation, "scale": scale, "room": (w, h)}


def beach():
    return {
        "index": 0,
        "name": "beach",
        "width": 1.8,
        "sensor_spacing": 0.88,
        "lane": {"skills": [[0.05, 0.12], [0.75, 0.88]], "shift": 0.6, "max_shift": 0.8, "look": 0.4, "ahead": 1.6},
        "grid": {"stagger": 0.0, "rows": [[-0.69, -0.23, 0.23, 0.69], [0.0, 0.46, -0.46]]},
        # Counter-clockwise: the start straight runs along the grandstand, the right side
        # swings round the cove, the left side round the palm grove. Wide and open: every
        # bend can be ridden at full power without a touch.
        "corners": [
            (-2.3, -4.64, 1.85),
            (2.3, -4.64, 1.75),
            (2.3, -2.4, 1.6),
            (1.8, -0.5, 2.0),
            (2.3, 1.4, 1.6),
            (2.3, 4.4, 1.9),
            (-2.3, 4.4, 1.9),
            (-2.3, 1.5, 1.6),
            (-2.1, -0.5, 2.0),
            (-2.3, -2.5, 1.6),
        ],
        "start": (0.5, -4.64),
        "road_box": (-3.3, 3.3, -5.55, 5.35),
        "markers": {
            "posLapNrInfo": marker(0.0, 2.9, 1.2, 0.55),
            "posPositionNrInfo": marker(0.0, 2.3, 1.2, 0.55),
            "posCountingDown": marker(0.0, 1.15, 1.3, 1.3),
            "posRaceTimeInfo": marker(0.1, -2.45, 1.9, 0.55),
            "posLapTimeInfo": marker(0.1, -3.2, 1.9, 0.55),
        },
        "fans": [],
        # The audience fills three rows of its own on this track; the road keeps clear of them.
        "fan_strips": [
            {"name": "fansDownStand0", "size": BIG, "box": (-3.4, 3.4, -6.025, -5.975)},
            {"name": "fansKidsRight", "size": SMALL, "box": (3.6, 3.7, -5.0, 5.0), "gaps": [(-2.0, 1.0)]},
            {"name": "fansKidsLeft", "size": SMALL, "box": (-3.66, -3.55, -5.0, 5.0)},
        ],
        "cove": {"centre": (4.05, -0.5), "radius": 1.05, "jetty": (3.1, -0.45)},
    }


def log():
    return {
        "index": 1,
        "name": "log",
        "width": 1.6,
        "sensor_spacing": 0.62,
        "lane": {"skills": [[0.05, 0.2], [0.75, 0.8]], "shift": -0.3, "max_shift": 0.8, "look": 0.4, "ahead": 1.7},
        "grid": {"stagger": 0.0, "rows": [[-0.4, 0.4]]},
        # Counter-clockwise: the long straight up the right bank (the second compliment's
        # stretch, sensors 1-7, runs from the start line into the top bend), a wide left-hand
        # sweep over the top, then down the left side one long S round the fans' first row and
        # a wide bend back along the bottom bank. No bend is tighter than a rider at full power
        # turns, so the whole lap can be ridden without a touch.
        "corners": [
            (2.3, 4.28, 1.9),
            (-2.55, 4.28, 1.9),
            (-2.55, 0.5, 3.0),
            (-1.3, -2.0, 3.0),
            (-1.3, -4.98, 1.8),
            (2.3, -4.98, 1.8),
        ],
        "start": (2.3, 0.3),
        "road_box": (-3.45, 3.3, -5.85, 5.1),
        "min_gap": 0.25,
        "markers": {
            "posLapNrInfo": marker(-0.3, 2.85, 1.4, 0.6),
            "posPositionNrInfo": marker(-0.3, 2.23, 1.35, 0.6),
            "posCountingDown": marker(-0.3, 1.0, 1.2, 1.2, scale=0.6),
            "posRaceTimeInfo": marker(0.55, -2.75, 1.5, 0.55),
            "posLapTimeInfo": marker(0.55, -3.32, 1.6, 0.55),
        },
        "fans": [
            (SMALL, -2.617, 0.1, -3.364, 0.05, -75, 5, 2),
            fan(SMALL, -2.62, -4.55, -5, order=2),
            fan(SMALL, -3.3, -1.7, 0),
            fan(SMALL, -3.3, -2.2, 0),
            fan(SMALL, -3.3, -2.7, 0),
            fan(SMALL, -0.45, -1.0, 180),
            fan(SMALL, -0.1, -1.0, 180),
            (SMALL, 0.764, 0.1, 0.9, 0.05, -90, 5, 0),
            (SMALL, 0.764, 0.1, 1.3, 0.05, -90, 5, 0),
            (SMALL, 0.764, 0.1, 1.7, 0.05, -90, 5, 0),
            (SMALL, 0.764, 0.1, 2.1, 0.05, -90, 5, 0),
            (SMALL, 0.764, 0.1, 2.5, 0.05, -90, 5, 0),
            fan(SMALL, 0.3, -1.0, 0),
            fan(SMALL, 0.7, -1.0, 0),
            fan(SMALL, 1.07, -1.0, 0),
            fan(SMALL, -3.2, -5.25, 10),
            fan(SMALL, -2.0, -6.15, 90),
            fan(SMALL, -1.2, -6.15, 90),
            fan(SMALL, 0.6, -6.15, 90),
            fan(SMALL, 1.2, -6.15, 90),
            fan(SMALL, 2.7, -6.15, 90),
        ] + [
            # The curved row up the right bank, turning with the bend at the top.
            (SMALL, 3.78, 0.1, round(0.25 + 0.35 * i, 2), 0.05, (90 + 5 * i) if i <= 7 else (125 + 2.5 * (i - 7)), 5, 0)
            for i in range(13)
        ] + [
            fan(SMALL, 3.45, -3.9, 180),
            fan(SMALL, 3.45, -3.3, 180),
            fan(SMALL, 3.45, -2.7, 180),
            fan(SMALL, 3.45, -2.1, 180),
            fan(SMALL, 3.45, -1.5, 180),
            fan(SMALL, 3.45, -0.9, 180),
            fan(SMALL, 3.45, -0.3, 180),
            fan(SMALL, 3.45, -4.5, 180),
            fan(SMALL, -3.3, -4.0, 5),
            fan(SMALL, 3.45, -5.1, 165),
            (BIG, -0.3, 0.1, -6.4, 0.05, 0, 5, 0),
            fan(BIG, 1.9, -6.35, 90),
        ],
        # Mossy banks (x0, y0, x1, y1), floating logs for the fans in the water, trees.
        "banks": [
            (3.22, -6.5, 3.75, 6.5),
            (-3.75, -6.5, 3.75, -5.92),
            (-3.75, -5.92, -2.52, -3.0),
            (-3.75, -3.0, -3.04, -1.3),
        ],
        "fan_logs": [
            ((-0.55, -1.0), (1.18, -1.0), 0.42),
            ((0.764, 0.62), (0.764, 2.78), 0.4),
        ],
        "trees": [
            ((3.55, 5.75), 0.55),
            ((-3.45, -6.35), 0.6),
            ((3.7, -6.2), 0.5),
            ((-3.55, 6.05), 0.5),
            ((3.85, -4.6), 0.42),
        ],
    }


def cave():
    return {
        "index": 2,
        "name": "cave",
        "width": 1.9,
        "sensor_spacing": 0.88,
        "lane": {"half": 0.06, "shift": -0.3, "max_shift": 0.8, "look": 0.4, "ahead": 1.7},
        # A figure of eight: the upper lobe runs counter-clockwise round a lava lake, the
        # lower one clockwise round grandpa's rock; the two diagonals cross on a bridge. The
        # road is wide and the riders look well ahead: at full power they neither cut the
        # upper lobe's left side nor run wide in the lower lobe's clockwise bends.
        "corners": [
            (2.4, 1.9, 1.65),
            (2.3, 4.33, 1.65),
            (-2.3, 4.33, 1.65),
            (-2.4, 1.9, 1.65),
            (2.4, -1.9, 1.78),
            (2.35, -4.75, 1.98),
            (-2.35, -4.75, 1.98),
            (-2.4, -1.9, 1.78),
        ],
        "start": (-0.6, 4.33),
        "road_box": (-3.35, 3.35, -5.72, 5.3),
        # The diagonal heading down to the right goes over the bridge.
        "crossing": {"upper_heading_deg": -45.0, "zone": 2.3},
        "cover": {"name": "caveBridge", "half_length": 0.86},
        "grid": {"count": 12, "stagger": 0.0, "rows": [[-0.45, 0.45]]},
        "markers": {
            "posLapNrInfo": marker(-0.53, 2.78, 1.02, 0.5),
            "posPositionNrInfo": marker(0.53, 2.78, 1.02, 0.5),
            "posCountingDown": marker(0.0, 2.06, 0.8, 0.8, scale=0.48),
            "posRaceTimeInfo": marker(-1.5, -6.05, 1.8, 0.5),
            "posLapTimeInfo": marker(1.5, -6.05, 1.8, 0.5),
        },
        "grandpa": {"position": (0.0, -2.45), "rotation": -5.0, "scale": 1.0, "room": (1.0, 1.1)},
        "fans": [
            fan(SMALL, -3.45, 3.8, 0, (0.05, 0.05, 3)),
            fan(SMALL, -3.2, 0.9, 20, (0.05, 0.05, 3)),
            fan(SMALL, -1.5, 5.5, -45.5, (0.05, 0.02, 2)),
            fan(SMALL, -0.5, 5.5, -45, (0.05, 0.02, 2)),
            fan(SMALL, 0.5, 5.5, 241, (0.05, 0.02, 2)),
            fan(SMALL, 3.42, 3.9, 180, (0.05, 0.05, 3)),
            fan(SMALL, 3.3, 1.5, 200, (0.05, 0.05, 3)),
            fan(SMALL, 3.05, 0.95, 160, (0.05, 0.03, 4)),
            (SMALL, 2.38, 0.025, -0.175, 0.025, 50, 2.5, 2),
            fan(SMALL, 2.95, 0.35, 150, (0.025, 0.025, 2.5), order=2),
            fan(SMALL, 3.3, -1.5, 160, (0.05, 0.05, 3)),
            fan(SMALL, 3.42, -4.0, 180, (0.05, 0.05, 3)),
            fan(SMALL, 0.75, -3.3, -40, (0.03, 0.02, 5)),
            fan(SMALL, -0.75, -3.3, 220, (0.03, 0.02, 5)),
            fan(SMALL, -3.42, -4.0, 0, (0.05, 0.05, 3)),
            fan(SMALL, -3.3, -1.5, 20, (0.05, 0.05, 3)),
            (SMALL, 1.51, 0.025, 5.534, 0.025, 360, 1.5, 0),
            fan(SMALL, -2.95, -0.95, 30, (0.05, 0.03, 4)),
            fan(SMALL, 0.0, -3.45, 240, (0.01, 0.01, 1)),
        ],
        "lava_pools": [((0.0, 2.4), 0.75, 0.4)],
        # Big crystal clusters (centre, size, colour: 0 cyan, 1 pink, 2 green, 3 amber).
        "crystals": [
            ((-1.02, 2.2), 0.2, 1), ((1.02, 2.2), 0.2, 0), ((3.1, -0.55), 0.32, 2), ((-3.3, 5.5), 0.32, 0),
            ((3.3, 5.45), 0.3, 1), ((-0.95, -3.05), 0.26, 3), ((0.95, -3.05), 0.26, 0), ((-3.35, -5.55), 0.3, 1),
            ((3.35, -5.5), 0.3, 2),
        ],
        "boulders": [
            ((-3.62, -5.15), 0.34), ((-3.66, -1.75), 0.32), ((-3.62, 1.45), 0.34), ((-3.55, 4.75), 0.36),
            ((3.58, 4.75), 0.36), ((3.66, 1.95), 0.3), ((3.62, -1.7), 0.34), ((3.62, -5.15), 0.34),
            ((-2.85, 6.15), 0.45), ((-1.05, 6.3), 0.4), ((0.55, 6.22), 0.45), ((2.3, 6.15), 0.5),
        ],
    }


ALL = [beach, log, cave]
