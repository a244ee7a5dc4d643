"""The three tracks' layouts: centre-line corners, road width, start line, markers, fans.

Corners are (x, y, fillet radius) in driving order, world units. Fan rows are
(size, posX, spreadPosX, posY, spreadPosY, rotateZ, spreadRotateZ, orderInLayer) with
size 1 for a small and 0 for a big fan, exactly as the audience places them; rows
written as literals are the fixed ones the audience rules give, the others come from
`fan()`, which turns the direction a fan should face into the audience's rotation value.
Marker rooms are the clear areas (width, height) that the race screen's panels may use.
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
        "width": 1.3,
        # Counter-clockwise: the start straight runs along the grandstand, the right side
        # swings round the cove, the left side wiggles round the palm grove.
        "corners": [
            (-2.5, -4.85, 1.3),
            (2.55, -4.85, 1.5),
            (2.6, -2.5, 1.0),
            (0.75, -0.55, 1.9),
            (2.6, 1.4, 1.0),
            (2.5, 4.65, 1.7),
            (-0.6, 4.65, 1.5),
            (-2.6, 3.0, 1.3),
            (-2.6, 1.2, 1.4),
            (-1.5, -0.8, 1.6),
            (-2.6, -2.8, 1.2),
        ],
        "start": (1.0, -4.85),
        "road_box": (-3.3, 3.3, -5.55, 5.35),
        "markers": {
            "posLapNrInfo": marker(-0.25, 3.1, 1.2, 0.55),
            "posPositionNrInfo": marker(0.95, 3.1, 1.2, 0.55),
            "posCountingDown": marker(0.05, 1.75, 1.3, 1.3),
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
        "cove": {"centre": (4.05, -0.5), "radius": 1.5, "jetty": (2.8, -0.45)},
    }


def log():
    return {
        "index": 1,
        "name": "log",
        "width": 1.16,
        # Counter-clockwise overall, but five hairpins alternate left and right on the way
        # down; the long straight up the right side is the only breather.
        "corners": [
            (2.5, 4.5, 1.1),
            (-2.85, 4.5, 1.0),
            (-2.85, 2.5, 1.0),
            (-0.2, 2.5, 1.0),
            (-0.2, 0.5, 1.0),
            (-2.3, 0.5, 0.95),
            (-2.3, -1.4, 0.95),
            (1.0, -1.4, 0.95),
            (1.0, -3.3, 0.95),
            (-1.7, -3.3, 0.95),
            (-1.7, -5.2, 0.95),
            (2.5, -5.2, 1.1),
        ],
        "start": (2.5, 0.0),
        "road_box": (-3.45, 3.3, -5.85, 5.1),
        "min_gap": 0.3,
        "markers": {
            "posLapNrInfo": marker(-0.95, 3.5, 1.4, 0.6),
            "posPositionNrInfo": marker(0.75, 3.5, 1.35, 0.6),
            "posCountingDown": marker(1.05, -0.05, 1.2, 1.2, scale=0.7),
            "posRaceTimeInfo": marker(-0.55, -0.45, 1.5, 0.55),
            "posLapTimeInfo": marker(0.5, -4.25, 1.9, 0.55),
        },
        "fans": [
            (SMALL, -2.617, 0.1, -3.364, 0.05, -75, 5, 2),
            fan(SMALL, -2.62, -4.55, -5, order=2),
            fan(SMALL, -3.3, -0.95, 0),
            fan(SMALL, -3.3, -0.45, 0),
            fan(SMALL, -3.3, 0.05, 0),
            fan(SMALL, -2.75, 1.5, 90),
            fan(SMALL, -1.95, 1.5, 90),
            (SMALL, 0.764, 0.1, 0.9, 0.05, -90, 5, 0),
            (SMALL, 0.764, 0.1, 1.3, 0.05, -90, 5, 0),
            (SMALL, 0.764, 0.1, 1.7, 0.05, -90, 5, 0),
            (SMALL, 0.764, 0.1, 2.1, 0.05, -90, 5, 0),
            (SMALL, 0.764, 0.1, 2.5, 0.05, -90, 5, 0),
            fan(SMALL, -3.2, -2.35, 90),
            fan(SMALL, -2.6, -2.35, 90),
            fan(SMALL, -2.0, -2.35, 90),
            fan(SMALL, -1.4, -2.35, 90),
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
            fan(SMALL, -3.35, 1.5, 90),
            fan(SMALL, -3.3, -4.0, 5),
            fan(SMALL, -0.8, -2.35, 90),
            (BIG, -0.3, 0.1, -6.4, 0.05, 0, 5, 0),
            fan(BIG, 1.9, -6.35, 90),
        ],
        # Mossy banks (x0, y0, x1, y1), floating logs for the fans in the water, trees.
        "banks": [
            (3.22, -6.5, 3.75, 6.5),
            (-3.75, -6.5, 3.75, -5.92),
            (-3.75, -5.92, -2.42, -3.0),
            (-3.75, -3.0, -3.04, 0.35),
        ],
        "fan_logs": [
            ((-3.75, 1.5), (-1.72, 1.5), 0.42),
            ((-3.75, -2.35), (-0.05, -2.35), 0.42),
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
        "width": 1.2,
        # A figure of eight: the upper lobe runs counter-clockwise round a lava lake, the
        # lower one clockwise over a rock hump; the two diagonals cross on a bridge.
        "corners": [
            (2.55, 2.45, 1.2),
            (2.3, 4.6, 1.4),
            (-2.5, 4.55, 1.2),
            (-2.55, 2.45, 1.2),
            (2.5, -2.4, 1.2),
            (2.5, -4.95, 1.0),
            (1.15, -4.95, 0.9),
            (0.0, -4.05, 1.2),
            (-1.15, -4.95, 0.9),
            (-2.5, -4.95, 1.0),
            (-2.5, -2.45, 1.2),
        ],
        "start": (-1.3, 4.55),
        "road_box": (-3.3, 3.3, -5.6, 5.25),
        # The diagonal heading down to the right goes over the bridge.
        "crossing": {"upper_heading_deg": -45.0, "zone": 2.3},
        "cover": {"name": "caveBridge", "half_length": 0.86},
        "grid": {"count": 12},
        "markers": {
            "posLapNrInfo": marker(-0.7, 3.45, 1.25, 0.55),
            "posPositionNrInfo": marker(0.72, 3.45, 1.25, 0.55),
            "posCountingDown": marker(0.0, 2.2, 1.2, 1.2, scale=0.7),
            "posRaceTimeInfo": marker(-2.5, 0.3, 1.35, 0.5),
            "posLapTimeInfo": marker(-2.5, -0.3, 1.35, 0.5),
        },
        "grandpa": {"position": (0.0, -2.45), "rotation": -5.0, "scale": 1.0, "room": (1.0, 1.1)},
        "fans": [
            fan(SMALL, -3.45, 3.8, 0, (0.05, 0.05, 3)),
            fan(SMALL, -3.45, 3.0, 0, (0.05, 0.05, 3)),
            fan(SMALL, -1.5, 5.45, -45.5, (0.05, 0.02, 2)),
            fan(SMALL, -0.5, 5.45, -45, (0.05, 0.02, 2)),
            fan(SMALL, 0.5, 5.45, 241, (0.05, 0.02, 2)),
            fan(SMALL, 3.42, 3.9, 180, (0.05, 0.05, 3)),
            fan(SMALL, 3.45, 3.1, 180, (0.05, 0.05, 3)),
            fan(SMALL, 2.95, 1.0, 160, (0.05, 0.03, 4)),
            (SMALL, 2.38, 0.025, -0.175, 0.025, 50, 2.5, 2),
            fan(SMALL, 2.95, 0.35, 150, (0.025, 0.025, 2.5), order=2),
            fan(SMALL, 3.42, -3.2, 180, (0.05, 0.05, 3)),
            fan(SMALL, 3.42, -4.0, 180, (0.05, 0.05, 3)),
            fan(SMALL, 0.32, -5.45, 90, (0.03, 0.02, 5)),
            fan(SMALL, -0.32, -5.45, 90, (0.03, 0.02, 5)),
            fan(SMALL, -3.42, -4.0, 0, (0.05, 0.05, 3)),
            fan(SMALL, -3.42, -3.2, 0, (0.05, 0.05, 3)),
            (SMALL, 1.51, 0.025, 5.534, 0.025, 360, 1.5, 0),
            fan(SMALL, -2.95, -0.95, 30, (0.05, 0.03, 4)),
            fan(SMALL, 0.0, -5.3, 90, (0.01, 0.01, 1)),
        ],
        "lava_pools": [((0.0, 2.45), 0.85, 0.45)],
        # Big crystal clusters (centre, size, colour: 0 cyan, 1 pink, 2 green, 3 amber).
        "crystals": [
            ((-1.25, 2.5), 0.3, 1), ((1.25, 2.5), 0.3, 0), ((3.1, -0.55), 0.32, 2), ((-3.3, 5.5), 0.32, 0),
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
