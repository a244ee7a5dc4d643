"""Derives a track's physics and race data from its layout description.

From the centre line (trackgeom.CentreLine) and the road width this builds the two road
edges, the barrier chains (split by level where the road crosses itself), the route
sensors, the starting grid and the fan places, and checks that a weaving rider can get
round: width, curve radii, sensor spacing, clearances of fans, markers and grid.
"""

import math

import trackgeom as g

# A rider is about 0.30 x 0.48 units; its centre keeps this far from anything solid.
RIDER_W = 0.30
RIDER_L = 0.48

# Physics layers of the two levels of a crossing: riders under the bridge, riders on it.
LAYER_GROUND = 0
LAYER_UNDER = 8
LAYER_OVER_UP = 9
LAYER_OVER_DOWN = 10

# Half the size a fan figure takes on the ground (small and big fans).
FAN_RADIUS = {1: 0.16, 0: 0.26}


def layers_collide(a, b):
    """The collision matrix: only the two levels of a crossing ignore each other."""
    over = (LAYER_OVER_UP, LAYER_OVER_DOWN)
    if a == LAYER_UNDER and b in over:
        return False
    if b == LAYER_UNDER and a in over:
        return False
    return True


class Track:
    def __init__(self, desc):
        self.desc = desc
        self.index = desc["index"]
        self.name = desc["name"]
        self.width = desc["width"]
        self.line = g.CentreLine(desc["corners"])
        self.line.set_start(desc["start"])
        self.L = self.line.length
        self.crossing = None
        self._find_crossing()
        self._build_edges()
        self._build_barriers()
        self._build_sensors()
        self._build_grid()
        self._build_markers()
        self._build_fans()

    # ----------------------------------------------------------------- helpers
    def frame(self, s):
        return self.line.frame(s % self.L)

    def ds(self, a, b):
        """Cyclic arc-length distance between two positions on the lap."""
        d = abs(a - b) % self.L
        return min(d, self.L - d)

    def centre_samples(self, step=0.05):
        n = int(math.ceil(self.L / step))
        return [(self.L * i / n, self.frame(self.L * i / n)[0]) for i in range(n)]

    def dist_to_road_centre(self, p, exclude_near_s=None, window=None):
        """Distance from p to the centre line (optionally only parts far from a lap position)."""
        best = 1e18
        for s, c in self._centre_cache():
            if exclude_near_s is not None and self.ds(s, exclude_near_s) < window:
                continue
            d = g.length(g.sub(p, c))
            if d < best:
                best = d
        return best

    def _centre_cache(self):
        if not hasattr(self, "_cc"):
            self._cc = self.centre_samples(0.04)
        return self._cc

    def on_road(self, p, margin=0.0):
        return self.dist_to_road_centre(p) < self.width / 2 + margin

    # ----------------------------------------------------------------- crossing
    def _find_crossing(self):
        spec = self.desc.get("crossing")
        if not spec:
            return
        pts = self.centre_samples(0.05)
        n = len(pts)
        hits = []
        for i in range(n):
            a0, a1 = pts[i][1], pts[(i + 1) % n][1]
            for j in range(i + 2, n):
                if self.ds(pts[i][0], pts[j][0]) < 3.0:
                    continue
                b0, b1 = pts[j][1], pts[(j + 1) % n][1]
                r = g.seg_intersect(a0, a1, b0, b1)
                if r:
                    sa = pts[i][0] + r[0] * 0.05
                    sb = pts[j][0] + r[1] * 0.05
                    hits.append((sa, sb))
        if len(hits) != 1:
            raise ValueError("%s: expected one crossing, found %d" % (self.name, len(hits)))
        sa, sb = hits[0]
        ta = self.frame(sa)[1]
        tb = self.frame(sb)[1]
        want = spec["upper_heading_deg"]
        da = abs(g.wrap_deg(g.heading_deg(ta) - want))
        db = abs(g.wrap_deg(g.heading_deg(tb) - want))
        s_up, s_low = (sa, sb) if da < db else (sb, sa)
        self.crossing = {
            "point": self.frame(s_up)[0],
            "s_upper": s_up,
            "s_lower": s_low,
            "angle": abs(g.wrap_deg(g.heading_deg(ta) - g.heading_deg(tb))),
            "zone": spec.get("zone", 2.0),
        }

    def level_at(self, s):
        """Physics layer a rider should have at lap position s."""
        if not self.crossing:
            return LAYER_GROUND
        zone = self.crossing["zone"]
        if self.ds(s, self.crossing["s_lower"]) <= zone:
            return LAYER_UNDER
        d = (s - self.crossing["s_upper"]) % self.L
        if d <= zone:
            return LAYER_OVER_DOWN
        if self.L - d <= zone:
            return LAYER_OVER_UP
        return LAYER_GROUND

    # ----------------------------------------------------------------- edges
    def _build_edges(self):
        ss = self.line.sample(max_step=0.12, max_angle_deg=6.0)
        half = self.width / 2
        self.samples = ss
        self.left = []
        self.right = []
        for s in ss:
            p, t, n, k = self.frame(s)
            self.left.append((s, g.add(p, g.mul(n, half))))
            self.right.append((s, g.sub(p, g.mul(n, half))))

    def _inside_other_pass(self, p, s):
        """Whether p lies on a part of the road far (along the lap) from position s."""
        return self.dist_to_road_centre(p, exclude_near_s=s, window=2.5) < self.width / 2 - 1e-6

    def _split_edge(self, edge):
        """Cuts a closed edge where it enters and leaves the other pass of a crossing.

        Returns [(layer, [points...], closed)] with the points in driving order.
        """
        if not self.crossing:
            return [(LAYER_GROUND, [p for _, p in edge], True)]
        others = [self.left, self.right]
        pts = []
        n = len(edge)
        for i in range(n):
            s0, a = edge[i]
            s1, b = edge[(i + 1) % n]
            pts.append((s0, a))
            cuts = []
            for oe in others:
                m = len(oe)
                for j in range(m):
                    q0s, q0 = oe[j]
                    q1s, q1 = oe[(j + 1) % m]
                    if self.ds(q0s, s0) < 2.5:
                        continue
                    r = g.seg_intersect(a, b, q0, q1)
                    if r and 1e-9 < r[0] < 1 - 1e-9:
                        cuts.append(r[0])
            for t in sorted(cuts):
                sc = s0 + ((s1 - s0) % self.L) * t
                pts.append((sc, g.lerp(a, b, t)))
        # Classify each segment by its midpoint; a run of one class is one chain.
        classes = []
        m = len(pts)
        for i in range(m):
            s0, a = pts[i]
            s1, b = pts[(i + 1) % m]
            mid = g.lerp(a, b, 0.5)
            smid = s0 + ((s1 - s0) % self.L) / 2
            if self._inside_other_pass(mid, smid):
                lay = self.level_at(smid)
                lay = LAYER_UNDER if lay == LAYER_UNDER else LAYER_OVER_UP
            else:
                lay = LAYER_GROUND
            classes.append(lay)
        # Rotate so that the list starts at a change of class.
        start = next(i for i in range(m) if classes[i] != classes[i - 1])
        pts = pts[start:] + pts[:start]
        classes = classes[start:] + classes[:start]
        chains = []
        cur = [pts[0][1]]
        for i in range(m):
            nxt = pts[(i + 1) % m][1]
            cur.append(nxt)
            if i == m - 1 or classes[i + 1] != classes[i]:
                chains.append((classes[i], cur, False))
                cur = [nxt]
        return chains

    def _build_barriers(self):
        self.barriers = []
        for side, edge in (("left", self.left), ("right", self.right)):
            for layer, pts, closed in self._split_edge(edge):
                # Box2D 2.4 chains collide on the right of their direction: the road side.
                if side == "right":
                    pts = list(reversed(pts))
                self.barriers.append({"side": side, "layer": layer, "closed": closed, "points": pts})

    # ----------------------------------------------------------------- sensors
    def _build_sensors(self):
        want = self.desc.get("sensor_spacing", 0.62)
        n = max(20, int(round(self.L / want)))
        self.sensor_spacing = self.L / n
        half = self.width / 2
        ahead = self.desc.get("lane", {}).get("ahead", 0.0)
        self.sensors = []
        for k in range(n):
            s = self.L * k / n
            p, t, nn, _ = self.frame(s)
            left = g.add(p, g.mul(nn, half))
            right = g.sub(p, g.mul(nn, half))
            # The end markers lie across the road a little further along it, in the lane.
            pa, _, na, _ = self.frame(s + ahead)
            lane = self.aim_lane(s)
            left_a, right_a = g.add(pa, g.mul(na, half)), g.sub(pa, g.mul(na, half))
            self.sensors.append(
                {
                    "name": "sensor%02d" % k,
                    "s": s,
                    "layer": self.level_at(s),
                    "left": left,
                    "right": right,
                    "aim_left": g.lerp(left_a, right_a, lane[0]),
                    "aim_right": g.lerp(left_a, right_a, lane[1]),
                    "centre": p,
                    "tangent": t,
                }
            )

    def aim_lane(self, s):
        """The part of the road (0 the left wall, 1 the right) a sensor's end markers span.

        Computer riders aim between a sensor's end markers. A rider at full power that aims at
        a point just ahead of its nose over-steers: its heading turns at once but its path
        follows a fifth of a second later, so it swings from wall to wall and runs wide in
        every bend. With a layout's "lane" the markers sit `ahead` units further down the road,
        `half` of the road's width either side of a line that moves `shift` times the road's
        curvature there towards the inside of the bend (outwards when negative).

        A lane may instead say where the skills land (`skills`: [[s0, f0], [s1, f1]], skill s0
        at road fraction f0 and s1 at f1, so the end markers themselves may lie beyond the
        walls): the riders' skills span 0.05 to 0.75 in all, but a field of one level draws
        from only a part of that (0.35 to 0.75 at the first levels), so a lane as wide as the
        road would leave each field a narrow strip of it. Spread over the road, the skills of
        one field take its riders on lines far enough apart to overtake, while the strongest
        riders (skill 0.05 to 0.4) keep to the inner part, where a full-power rider still rides
        clean. The curvature shift moves that span, which stays `margin` off both walls.
        """
        lane = self.desc.get("lane")
        if not lane:
            return (0.0, 1.0)
        look = lane.get("look", 0.4)
        steps = 16
        at = s + lane.get("ahead", 0.0)
        k = sum(self.frame(at + look * i / steps)[3] for i in range(steps + 1)) / (steps + 1)
        # Positive curvature turns left: the inside is the left wall, fraction 0.
        shift = max(-lane["max_shift"], min(lane["max_shift"], lane["shift"] * k))
        margin = lane.get("margin", 0.08)
        if "skills" in lane:
            (s0, f0), (s1, f1) = lane["skills"]
            width = (f1 - f0) / (s1 - s0)
            move = max(margin - f0, min(1.0 - margin - f1, -shift / self.width))
            left = f0 + move - s0 * width
            return (round(left, 4), round(left + width, 4))
        h = lane["half"]
        centre = max(margin + h, min(1.0 - margin - h, 0.5 - shift / self.width))
        return (round(centre - h, 4), round(centre + h, 4))

    # ----------------------------------------------------------------- grid
    def _build_grid(self):
        """Rows of places behind the start line, each place spaced along its own lane's path.

        Places are numbered front to back and row by row. By default each row has two places,
        the left lane first and the right one `stagger` further back, `lateral` apart. A layout
        may instead list the rows (`rows`: for each row, the places' offsets to the left of the
        road's middle in starting order; the last row repeats). The race hands the places out
        in starting order, so the player (the last starting number) is in the last row taken.
        """
        gd = self.desc.get("grid", {})
        first = gd.get("first", 0.50)
        row = gd.get("row", 0.56)
        stagger = gd.get("stagger", 0.28)
        lateral = gd.get("lateral", 0.27)
        rows = gd.get("rows", [[lateral, -lateral]])
        count = gd.get("count", 12)
        wanted = []
        r, slot = 0, 0
        for i in range(count):
            offsets = rows[min(r, len(rows) - 1)]
            wanted.append((first + row * r + stagger * slot, offsets[slot], i))
            slot += 1
            if slot == len(offsets):
                r, slot = r + 1, 0
        self.grid = [None] * count
        lanes = sorted(set(off for _, off, _ in wanted))
        travelled = {off: 0.0 for off in lanes}  # each lane's arc length behind the line
        step = 0.005
        d = 0.0
        pending = sorted(wanted)
        while pending:
            _, _, _, k = self.frame(self.L - d)
            d += step
            for off in lanes:
                travelled[off] += step * (1.0 - k * off)
            for item in list(pending):
                want, off, i = item
                if travelled[off] >= want:
                    p, t, n, _ = self.frame(self.L - d)
                    pos = g.add(p, g.mul(n, off))
                    rot = g.wrap_deg(g.heading_deg(t) - 90.0)
                    self.grid[i] = {"position": pos, "rotation": rot, "behind": d, "heading": t}
                    pending.remove(item)

    # ----------------------------------------------------------------- markers
    def _build_markers(self):
        self.markers = {}
        for name, m in self.desc["markers"].items():
            self.markers[name] = dict(m)
        # The finish effects stand just off both ends of the start line.
        p, t, n, _ = self.frame(0.0)
        off = self.width / 2 + self.desc.get("effect_offset", 0.45)
        rot = g.wrap_deg(g.heading_deg(t) - 90.0)
        self.markers["posMetaParticleEffectLeft"] = {
            "position": g.add(p, g.mul(n, off)), "rotation": rot, "scale": 1.0}
        self.markers["posMetaParticleEffectRight"] = {
            "position": g.sub(p, g.mul(n, off)), "rotation": rot, "scale": 1.0}
        cam = self.desc.get("camera", {})
        self.markers["posMetaCamera"] = {
            "position": cam.get("position", p), "rotation": 0.0, "scale": cam.get("scale", 1.0)}

    # ----------------------------------------------------------------- fans
    def _build_fans(self):
        self.fans = [dict(zip(
            ("size", "x", "spreadX", "y", "spreadY", "rotateZ", "spreadRotateZ", "order"), row))
            for row in self.desc.get("fans", [])]
        self.fan_strips = self.desc.get("fan_strips", [])

    # ----------------------------------------------------------------- checks
    def check(self):
        """Returns a list of problems; empty when the track is sound."""
        bad = []
        w = self.width
        if w < 1.0:
            bad.append("road narrower than 1.0: %.2f" % w)
        rmin = self.line.min_radius()
        if rmin < 0.9:
            bad.append("curve radius %.2f below 0.9" % rmin)
        # Road inside its allowed box.
        box = self.desc.get("road_box", (-3.45, 3.45, -5.9, 5.35))
        for _, p in self.left + self.right:
            if not (box[0] <= p[0] <= box[1] and box[2] <= p[1] <= box[3]):
                bad.append("road edge outside the allowed box at (%.2f, %.2f)" % p)
                break
        # The road never touches a far part of itself, except where it crosses.
        cc = self.centre_samples(0.08)
        gap = self.desc.get("min_gap", 0.3)
        for i in range(len(cc)):
            si, pi = cc[i]
            for j in range(i + 1, len(cc)):
                sj, pj = cc[j]
                dsij = self.ds(si, sj)
                if dsij < math.pi * w:
                    continue
                d = g.length(g.sub(pi, pj))
                if d < w + gap:
                    if self.crossing and self.level_at(si) != LAYER_GROUND and self.level_at(sj) != LAYER_GROUND:
                        continue
                    bad.append("road parts at s=%.2f and s=%.2f only %.2f apart" % (si, sj, d - w))
                    break
            else:
                continue
            break
        # Sensors: count, spacing, names, perpendicular, wall to wall.
        if len(self.sensors) < 20:
            bad.append("fewer than 20 sensors")
        names = [s["name"] for s in self.sensors]
        if len(set(names)) != len(names):
            bad.append("duplicate sensor names")
        for i, sen in enumerate(self.sensors):
            nxt = self.sensors[(i + 1) % len(self.sensors)]
            d = g.length(g.sub(nxt["centre"], sen["centre"]))
            if not 0.4 <= d <= 0.9:
                bad.append("sensors %s and %s %.2f apart" % (sen["name"], nxt["name"], d))
            across = g.norm(g.sub(sen["right"], sen["left"]))
            if abs(g.dot(across, sen["tangent"])) > 0.02:
                bad.append("sensor %s not across the road" % sen["name"])
            # Both ends touch a barrier of a level the sensor's riders meet.
            for end in (sen["left"], sen["right"]):
                dmin = min(self._dist_to_barriers(end, sen["layer"]))
                if dmin > 0.01:
                    bad.append("sensor %s end %.3f from the wall" % (sen["name"], dmin))
            # No wall of its own level cuts through the middle of the sensor.
            for k in range(1, 20):
                q = g.lerp(sen["left"], sen["right"], k / 20)
                if min(self._dist_to_barriers(q, sen["layer"])) < 0.02:
                    bad.append("sensor %s crosses a wall" % sen["name"])
                    break
        # Grid: behind the line, on the road, riders apart.
        for i, gp in enumerate(self.grid):
            corners = g.rect_corners(gp["position"], RIDER_W, RIDER_L, gp["rotation"])
            for c in corners:
                if self.dist_to_road_centre(c) > w / 2 - 0.05:
                    bad.append("grid place %d not on the road" % i)
                    break
            if gp["behind"] < RIDER_L / 2 + 0.1:
                bad.append("grid place %d touches the start line" % i)
            for j in range(i):
                if g.length(g.sub(gp["position"], self.grid[j]["position"])) < 0.45:
                    bad.append("grid places %d and %d overlap" % (j, i))
        if len(self.grid) < 11:
            bad.append("fewer than 11 starting places")
        # Fans stand beside the road, never on it.
        for k, f in enumerate(self.fans):
            r = FAN_RADIUS[f["size"]]
            for dx in (-f["spreadX"], f["spreadX"]):
                for dy in (-f["spreadY"], f["spreadY"]):
                    p = (f["x"] + dx, f["y"] + dy)
                    if self.dist_to_road_centre(p) < w / 2 + r:
                        bad.append("fan row %d at (%.2f, %.2f) on the road" % (k + 1, f["x"], f["y"]))
                        break
                else:
                    continue
                break
        for strip in self.fan_strips:
            x0, x1, y0, y1 = strip["box"]
            r = FAN_RADIUS[strip["size"]]
            steps = 12
            for a in range(steps + 1):
                for b in range(steps + 1):
                    p = (x0 + (x1 - x0) * a / steps, y0 + (y1 - y0) * b / steps)
                    if any(lo <= p[1] <= hi for lo, hi in strip.get("gaps", [])):
                        continue
                    if self.dist_to_road_centre(p) < w / 2 + r:
                        bad.append("fan strip %s reaches the road at (%.2f, %.2f)" % (strip["name"], p[0], p[1]))
                        break
                else:
                    continue
                break
        # Markers keep their room clear of the road.
        for name, m in self.markers.items():
            room = m.get("room")
            if not room:
                continue
            poly = g.rect_corners(m["position"], room[0], room[1], m.get("rotation", 0.0))
            for a in range(9):
                for b in range(9):
                    p = g.lerp(g.lerp(poly[0], poly[1], a / 8), g.lerp(poly[3], poly[2], a / 8), b / 8)
                    if self.on_road(p, 0.05):
                        bad.append("marker %s room overlaps the road" % name)
                        break
                else:
                    continue
                break
        gp = self.desc.get("grandpa")
        if gp:
            poly = g.rect_corners(gp["position"], gp["room"][0], gp["room"][1], gp.get("rotation", 0.0))
            for c in poly + [gp["position"]]:
                if self.on_road(c, 0.05):
                    bad.append("grandpa stands on the road")
                    break
        # Box2D chains collide on their right side: the road must lie there.
        for b in self.barriers:
            pts = b["points"]
            last = len(pts) if b["closed"] else len(pts) - 1
            for i in range(last):
                a, c = pts[i], pts[(i + 1) % len(pts)]
                if g.length(g.sub(c, a)) < 1e-6:
                    bad.append("barrier with a zero-length segment")
                    break
                right = g.mul(g.left_normal(g.norm(g.sub(c, a))), -0.08)
                if not self.on_road(g.add(g.lerp(a, c, 0.5), right)):
                    bad.append("barrier chain faces away from the road")
                    break
        if self.crossing and self.crossing["angle"] < 60:
            bad.append("crossing angle %.0f too flat" % self.crossing["angle"])
        return bad

    def _dist_to_barriers(self, p, layer):
        out = [1e9]
        for b in self.barriers:
            if not layers_collide(b["layer"], layer):
                continue
            pts = b["points"]
            n = len(pts)
            last = n if b["closed"] else n - 1
            for i in range(last):
                out.append(g.point_seg_dist(p, pts[i], pts[(i + 1) % n]))
        return out
