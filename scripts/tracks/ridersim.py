"""A small stand-in for the race: riders weaving along a track's route sensors.

It follows the game's own rules for driving (push along the heading while slower than
the speed limit, linear drag, full turning speed left or 0.85 of it right), the computer's
aim step (weave towards a point on the target sensor with the inertia hysteresis), the
motor model's drifting values, and the sensor step (target, laps, re-rolled inertia and
skill, the rider taking the sensor's layer). Riders are circles; barriers and other riders
are only met on layers that collide. It is a check of the track data, not of the game.
"""

import math
import random

import trackbuild as tb
import trackgeom as g

FRAME = 1.0 / 60.0
RIDER_RADIUS = 0.17
SENSOR_HALF_DEPTH = 0.05


class Rider:
    def __init__(self, track, place, power, ang_speed, skill_min, skill_max, rng):
        gp = track.grid[place]
        self.pos = gp["position"]
        self.vel = (0.0, 0.0)
        self.rot = gp["rotation"]
        self.layer = tb.LAYER_GROUND
        self.rng = rng
        # Motor model values after construction.
        self.power = 3.0
        self.power_target = power
        self.max_speed = power
        self.power_moving = True
        self.ang = 150.0
        self.ang_target = ang_speed
        self.ang_moving = True
        self.inertia = 15.0
        self.inertia_moving = False
        self.skill = 0.15
        self.skill_min, self.skill_max = skill_min, skill_max
        self.turn_block = False
        self.turn = False
        self.target = 0
        self.lap = -1
        self.wall_hits = 0
        self.bumps = 0
        self.in_wall = False
        self.touching = set()

    def heading(self):
        a = math.radians(self.rot + 90.0)
        return (math.cos(a), math.sin(a))

    def aim(self, sensors):
        sen = sensors[self.target]
        p = g.lerp(sen["aim_left"], sen["aim_right"], max(0.0, min(1.0, self.skill)))
        d = g.sub(p, self.pos)
        phi = math.degrees(math.atan2(d[1], d[0]))
        self.turn = False
        a = abs(g.wrap_deg(phi - self.rot))
        i = self.inertia
        if i < a < 90 - i and self.turn_block:
            self.turn_block = False
        if 90 + i < a < 180 - i:
            self.turn_block = True
            self.turn = True
        elif self.turn_block:
            self.turn = True

    def motor(self, dt):
        step = dt

        def move(v, goal):
            if v - goal > step:
                return v - step, True
            if v - goal < -step:
                return v + step, True
            return goal, False

        if self.power_moving:
            self.power, self.power_moving = move(self.power, self.power_target)
            self.max_speed = self.power
        if self.inertia_moving:
            self.inertia, self.inertia_moving = move(self.inertia, 15.0)
        if self.ang_moving:
            self.ang, self.ang_moving = move(self.ang, self.ang_target)

    def physics(self, dt, drag):
        h = self.heading()
        v = self.vel
        if g.length(v) < self.max_speed:
            v = g.add(v, g.mul(h, self.power * dt))
        v = g.mul(v, 1.0 / (1.0 + dt * drag))
        self.vel = v
        w = self.ang if self.turn else -self.ang * 0.85
        self.rot = g.wrap_deg(self.rot + w * dt)
        self.pos = g.add(self.pos, g.mul(v, dt))

    def enter_sensor(self, k, n, layer):
        if k == self.target:
            self.target = 0 if k > n - 2 else k + 1
            if k == 0:
                self.lap += 1
        self.inertia = self.rng.uniform(2.5, 17.5)
        self.inertia_moving = True
        self.skill = self.skill_min + self.rng.random() * (self.skill_max - self.skill_min)
        self.layer = layer


class World:
    def __init__(self, track, drag):
        self.track = track
        self.drag = drag
        self.segments = []
        for b in track.barriers:
            pts = b["points"]
            n = len(pts)
            last = n if b["closed"] else n - 1
            for i in range(last):
                self.segments.append((pts[i], pts[(i + 1) % n], b["layer"]))
        self.cell = 0.5
        self.grid = {}
        for idx, (a, b, _) in enumerate(self.segments):
            x0, x1 = sorted((a[0], b[0]))
            y0, y1 = sorted((a[1], b[1]))
            for cx in range(int(math.floor((x0 - 0.3) / self.cell)), int(math.floor((x1 + 0.3) / self.cell)) + 1):
                for cy in range(int(math.floor((y0 - 0.3) / self.cell)), int(math.floor((y1 + 0.3) / self.cell)) + 1):
                    self.grid.setdefault((cx, cy), []).append(idx)
        self.sensor_boxes = []
        for s in track.sensors:
            c = g.lerp(s["left"], s["right"], 0.5)
            ax = g.norm(g.sub(s["right"], s["left"]))
            half = g.length(g.sub(s["right"], s["left"])) / 2
            self.sensor_boxes.append((c, ax, half, s["layer"]))

    def near_segments(self, p):
        key = (int(math.floor(p[0] / self.cell)), int(math.floor(p[1] / self.cell)))
        return self.grid.get(key, [])

    def collide_walls(self, r):
        hit = False
        for idx in self.near_segments(r.pos):
            a, b, layer = self.segments[idx]
            if not tb.layers_collide(layer, r.layer):
                continue
            ab = g.sub(b, a)
            L2 = g.dot(ab, ab)
            t = max(0.0, min(1.0, g.dot(g.sub(r.pos, a), ab) / L2))
            q = g.add(a, g.mul(ab, t))
            d = g.sub(r.pos, q)
            dist = g.length(d)
            if dist < RIDER_RADIUS and dist > 1e-9:
                n = g.mul(d, 1.0 / dist)
                r.pos = g.add(q, g.mul(n, RIDER_RADIUS))
                vn = g.dot(r.vel, n)
                if vn < -0.3 and not r.in_wall:
                    r.bumps += 1
                if vn < 0:
                    tang = g.sub(r.vel, g.mul(n, vn))
                    tl = g.length(tang)
                    # A little bounce and some friction along the band.
                    fric = min(tl, 0.2 * -vn)
                    if tl > 1e-9:
                        tang = g.mul(tang, (tl - fric) / tl)
                    r.vel = g.add(tang, g.mul(n, -0.2 * vn))
                hit = True
        if hit and not r.in_wall:
            r.wall_hits += 1
        r.in_wall = hit

    def sensors_touched(self, r):
        out = set()
        for k, (c, ax, half, layer) in enumerate(self.sensor_boxes):
            d = g.sub(r.pos, c)
            u = g.dot(d, ax)
            v = g.dot(d, g.left_normal(ax))
            du = max(0.0, abs(u) - half)
            dv = max(0.0, abs(v) - SENSOR_HALF_DEPTH)
            if du * du + dv * dv <= RIDER_RADIUS * RIDER_RADIUS and tb.layers_collide(layer, r.layer):
                out.add(k)
        return out


def collide_riders(riders):
    """Riders push each other apart unless they are on levels that ignore each other."""
    contacts = []
    for i in range(len(riders)):
        for j in range(i + 1, len(riders)):
            a, b = riders[i], riders[j]
            d = g.sub(b.pos, a.pos)
            dist = g.length(d)
            if dist >= 2 * RIDER_RADIUS or dist < 1e-9:
                continue
            if not tb.layers_collide(a.layer, b.layer):
                continue
            n = g.mul(d, 1.0 / dist)
            push = (2 * RIDER_RADIUS - dist) / 2
            a.pos = g.sub(a.pos, g.mul(n, push))
            b.pos = g.add(b.pos, g.mul(n, push))
            rel = g.dot(g.sub(b.vel, a.vel), n)
            if rel < 0:
                a.vel = g.add(a.vel, g.mul(n, rel * 0.6))
                b.vel = g.sub(b.vel, g.mul(n, rel * 0.6))
            contacts.append((a, b))
    return contacts


def race(track, riders_params, laps, drag, seed, time_limit=None, watch_levels=False):
    """Runs one race; returns per-rider results and any level faults seen at the crossing."""
    rng = random.Random(seed)
    world = World(track, drag)
    riders = []
    for place, (power, ang, smin, smax) in enumerate(riders_params):
        riders.append(Rider(track, place, power, ang, smin, smax, rng))
    n = len(track.sensors)
    t = 0.0
    limit = time_limit or laps * track.L / 0.8 + 10
    level_faults = []
    finished = {}
    while t < limit and len(finished) < len(riders):
        for r in riders:
            r.aim(track.sensors)
            r.motor(FRAME)
            r.physics(FRAME, drag)
            world.collide_walls(r)
        collide_riders(riders)
        for idx, r in enumerate(riders):
            now = world.sensors_touched(r)
            for k in sorted(now - r.touching):
                r.enter_sensor(k, n, track.sensors[k]["layer"])
                if r.lap >= laps and idx not in finished:
                    finished[idx] = t
            r.touching = now
            if watch_levels and track.crossing:
                fault = level_fault(track, r)
                if fault:
                    level_faults.append((round(t, 2), idx, fault))
        t += FRAME
    return riders, finished, level_faults, t


def level_fault(track, r):
    """A rider inside the crossing must be on the level of the pass it drives on."""
    c = track.crossing
    near_up = g.length(g.sub(r.pos, track.frame(c["s_upper"])[0]))
    if near_up > 1.2:
        return None
    # Which pass: compare the heading with both passes' directions.
    h = r.vel if g.length(r.vel) > 0.2 else r.heading()
    tu = track.frame(c["s_upper"])[1]
    tl = track.frame(c["s_lower"])[1]
    upper = abs(g.dot(g.norm(h), tu)) > abs(g.dot(g.norm(h), tl))
    if upper and r.layer not in (tb.LAYER_OVER_UP, tb.LAYER_OVER_DOWN):
        return "on the bridge with layer %d" % r.layer
    if not upper and r.layer != tb.LAYER_UNDER:
        return "under the bridge with layer %d" % r.layer
    return None


def level_params(track_index, level):
    """Computer rider values for a level, as the race manager computes them."""
    s = (level - 1) // 10 + 2 * track_index
    power = min(3.9, s / 6 + 1.9)
    ang = min(175.0, s + 100.0)
    smin = max(0.4, 0.75 - 0.035 * s)
    smax = max(0.05, 0.35 - 0.035 * s)
    return power, ang, smin, smax


def player_params(track_index, level, engine_level):
    s = (level - 1) // 10 + 2 * track_index
    power = min(4.25, (engine_level - 1) * 0.075 + 2)
    ang = min(200.0, (power - 2) * 50 + 100)
    smin = max(0.4, 0.75 - 0.035 * s)
    smax = max(0.05, 0.35 - 0.035 * s)
    return power, ang, smin, smax
