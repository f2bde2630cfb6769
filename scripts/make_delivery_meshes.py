#!/usr/bin/env python3
"""Writes the OBJ meshes of the delivery side under assets/meshes/ (deterministic: the same
files every run, so the output is committed beside this script).

  meshes/shapes/       unit shapes the templates scale: a gable roof (the bevelled box they
                       scale too is the engine's primitive "bevelled_box")
  meshes/scenery/      unit shapes of the scenery templates (a low-poly crown, a trunk)
  meshes/levels/N/     each level's road (asphalt, kerbs, pavement, lane marks) and scenery,
                       read from the level template's route and traffic paths

  templates/levels/    the templates of the levels planned here (PLANS), and the look of every
                       level's gates by their value

Run it again after moving a level's waypoints or traffic paths, then bring the JSON it wrote into
its canonical form:
  python3 scripts/make_delivery_meshes.py && scripts/format-data.sh
"""

import json
import math
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

ROAD_HALF_WIDTH = 6.0
KERB_WIDTH = 0.5
PAVEMENT_WIDTH = 2.5
SIDE_STREET_HALF_WIDTH = 5.0


class Mesh:
    """Triangles and quads with their own corners (flat shading) or smooth groups."""

    def __init__(self):
        self.verts = []
        self.faces = []  # (smooth group, [vertex indices])

    def vertex(self, p):
        self.verts.append(p)
        return len(self.verts)

    def face(self, points, smooth=0):
        self.faces.append((smooth, [self.vertex(p) for p in points]))

    def extend(self, other):
        base = len(self.verts)
        self.verts.extend(other.verts)
        self.faces.extend((s, [i + base for i in f]) for s, f in other.faces)

    def mapped(self, fn):
        out = Mesh()
        out.verts = [fn(p) for p in self.verts]
        out.faces = list(self.faces)
        return out

    def write(self, path):
        """Writes the mesh compactly, for the browser's download: each position once, just
        before the first face that uses it, and the faces' corners counted back from the latest
        position (negative indices, mostly the same few numbers, which compress well). The game
        builds the same mesh from it as from a position per corner: a flat face's corners get
        their own vertices whatever positions they share, so flat corners that print the same
        share one; a smooth face's corners keep the positions they were given, as its normals
        are smoothed across the corners that share a position."""
        full = os.path.join(ROOT, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        smooth = {i for group, face in self.faces if group for i in face}
        lines = ["# " + path + ", written by scripts/make_delivery_meshes.py"]
        written = {}  # the position's text (or its index, when smooth) -> its number in the file
        group = None
        for smooth_group, face in self.faces:
            corners = []
            for i in face:
                text = " ".join(number(c) for c in self.verts[i - 1])
                key = i if i in smooth else text
                if key not in written:
                    written[key] = len(written) + 1
                    lines.append("v " + text)
                corners.append(written[key])
            if smooth_group != group:
                lines.append("s %s" % (smooth_group if smooth_group else "off"))
                group = smooth_group
            lines.append("f " + " ".join(str(c - len(written) - 1) for c in corners))
        with open(full, "w", encoding="ascii") as out:
            out.write("\n".join(lines) + "\n")


def number(c):
    """A coordinate to a tenth of a millimetre, without the zeros that end it ("1.5", "0")."""
    text = "%.4f" % (0.0 if abs(c) < 5e-5 else c)
    return text.rstrip("0").rstrip(".")


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def yawed(p, degrees, origin=(0.0, 0.0, 0.0)):
    """p turned about +y by `degrees` (+z towards +x), then moved to origin."""
    r = math.radians(degrees)
    c, s = math.cos(r), math.sin(r)
    return (origin[0] + p[0] * c + p[2] * s, origin[1] + p[1], origin[2] - p[0] * s + p[2] * c)


def grid_coords(half, bevel, cell):
    """Grid lines across one side of a face: the bevel strip at each edge and cells of about
    `cell` between them (one cell when `cell` is None)."""
    if bevel <= 0 and cell is None:
        return [-half, half]
    span = 2 * half - 2 * bevel
    inner = 1 if cell is None else max(1, round(span / cell))
    coords = [-half]
    for i in range(inner + 1):
        coords.append(-half + bevel + span * i / inner)
    coords.append(half)
    return coords


def rounded_box(center, half, bevel, cell=None):
    """A box of half extents `half` whose edges and corners are cut by `bevel`; with `cell`,
    its faces are split into cells of about that size, so that dents can bend them."""
    mesh = Mesh()
    core = [max(h - bevel, 0.0) for h in half]
    for axis in range(3):
        for sign in (1, -1):
            u, v = ((axis + 1) % 3, (axis + 2) % 3) if sign > 0 else ((axis + 2) % 3,
                                                                       (axis + 1) % 3)
            us = grid_coords(half[u], bevel, cell)
            vs = grid_coords(half[v], bevel, cell)
            index = {}
            for a in range(len(us)):
                for b in range(len(vs)):
                    p = [0.0, 0.0, 0.0]
                    p[axis] = sign * half[axis]
                    p[u], p[v] = us[a], vs[b]
                    index[a, b] = mesh.vertex(add(center, round_onto(p, core, half, bevel)))
            for i in range(len(us) - 1):
                for j in range(len(vs) - 1):
                    mesh.faces.append((0, [index[i, j], index[i + 1, j], index[i + 1, j + 1],
                                           index[i, j + 1]]))
    return mesh


def round_onto(p, core, half, bevel):
    """Moves a point of the box surface onto the bevelled surface: a chamfer of the core."""
    clamped = [max(-c, min(c, x)) for x, c in zip(p, core)]
    d = [x - c for x, c in zip(p, clamped)]
    length = sum(abs(x) for x in d)
    if length < 1e-9 or bevel <= 0:
        return tuple(p)
    # Chamfer (an L1 ball): flat 45-degree cuts, which read as bevels with flat shading.
    return tuple(c + x * bevel / length for c, x in zip(clamped, d))


def cylinder(center, radius, height, segments=10, smooth=1, top_radius=None):
    """Upright cylinder (or cone frustum) standing on `center`."""
    mesh = Mesh()
    top_radius = radius if top_radius is None else top_radius
    ring = [(math.sin(2 * math.pi * i / segments), math.cos(2 * math.pi * i / segments))
            for i in range(segments)]
    for i in range(segments):
        a, b = ring[i], ring[(i + 1) % segments]
        p0 = add(center, (a[0] * radius, 0, a[1] * radius))
        p1 = add(center, (b[0] * radius, 0, b[1] * radius))
        p2 = add(center, (b[0] * top_radius, height, b[1] * top_radius))
        p3 = add(center, (a[0] * top_radius, height, a[1] * top_radius))
        if top_radius > 0:
            mesh.face([p0, p3, p2, p1], smooth)
        else:
            mesh.face([p0, p3, p1], smooth)
    mesh.face([add(center, (x * radius, 0, z * radius)) for x, z in ring])
    if top_radius > 0:
        mesh.face([add(center, (x * top_radius, height, z * top_radius))
                   for x, z in reversed(ring)])
    return mesh


def blob(center, radii):
    """A low-poly round crown: an icosahedron stretched to `radii`."""
    t = (1 + math.sqrt(5)) / 2
    raw = [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t), (0, 1, t), (0, -1, -t),
           (0, 1, -t), (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]
    faces = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4),
             (11, 10, 2), (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8),
             (3, 8, 9), (4, 9, 5), (2, 4, 11), (6, 2, 10), (8, 6, 7), (9, 8, 1)]
    n = math.sqrt(1 + t * t)
    pts = [add(center, (x / n * radii[0], y / n * radii[1], z / n * radii[2])) for x, y, z in raw]
    mesh = Mesh()
    for a, b, c in faces:
        mesh.face([pts[a], pts[c], pts[b]])
    return mesh


def gable_roof(center, half_x, half_z, height, overhang):
    """A pitched roof whose ridge runs along z, its eaves at center's height."""
    hx, hz = half_x + overhang, half_z + overhang
    c = center
    ridge_a, ridge_b = add(c, (0, height, -hz)), add(c, (0, height, hz))
    la, lb = add(c, (-hx, 0, -hz)), add(c, (-hx, 0, hz))
    ra, rb = add(c, (hx, 0, -hz)), add(c, (hx, 0, hz))
    mesh = Mesh()
    mesh.face([la, lb, ridge_b, ridge_a])
    mesh.face([ra, ridge_a, ridge_b, rb])
    mesh.face([la, ridge_a, ra])
    mesh.face([lb, rb, ridge_b])
    mesh.face([la, ra, rb, lb])
    return mesh


# --- shapes --------------------------------------------------------------------------------

def write_shapes():
    gable_roof((0, 0, 0), 0.5, 0.5, 0.5, 0.0).write("meshes/shapes/gable_roof.obj")


# --- levels --------------------------------------------------------------------------------

def chaikin(points, passes):
    """The open-curve corner cutting the route smooths its line with (end points kept, the last
    segment left whole)."""
    for _ in range(passes):
        if len(points) < 3:
            return points
        out = [points[0]]
        for j in range(len(points) - 2):
            a, b = points[j], points[j + 1]
            out.append(tuple(0.75 * x + 0.25 * y for x, y in zip(a, b)))
            out.append(tuple(0.25 * x + 0.75 * y for x, y in zip(a, b)))
        out.append(points[-1])
        points = out
    return points


def load_level(number):
    path = os.path.join(ROOT, "templates", "levels", "level_%d.json" % number)
    with open(path, encoding="utf-8") as source:
        root = json.load(source)["object"]
    fields = next(c["fields"] for c in root["components"] if c["type"] == "DeliveryRoute")

    def find(node_path):
        node, position = root, (0.0, 0.0, 0.0)
        for name in node_path.split("/"):
            node = next(child for child in node.get("children", []) if child["name"] == name)
            position = add(position, tuple(node.get("position", (0, 0, 0))))
        return position

    def positions(key):
        return [find(p) for p in fields.get(key, [])]

    return {
        "route": positions("_routeWaypoints"),
        "smooth": fields.get("_smoothPath", False),
        "smoothing": fields.get("_smoothingLevel", 1),
        "traffic": positions("_trafficCarsMainRoad"),
        "number": number,
        "offset": fields.get("_maxRouteOffset", 0.0),
        "crossroad": fields.get("_hasCrossroad", False),
        "right": positions("_crossroadPathRight"),
        "left": positions("_crossroadPathLeft"),
    }


def flat(p):
    return (p[0], 0.0, p[2])


def truck_tuning():
    path = os.path.join(ROOT, "templates", "delivery_truck.json")
    with open(path, encoding="utf-8") as source:
        root = json.load(source)["object"]
    fields = next(c["fields"] for c in root["components"] if c["type"] == "DeliveryTruck")
    return fields.get("_steerPower", 1.0), fields.get("_speed", 35.0)


def drive(route, offset=0.0, frame=1.0 / 60.0):
    """The line the truck drives along `route` in simple mode with a steady lateral offset:
    forward at its speed, turning towards the current waypoint (shifted along z) by its steer
    power, the waypoint reached within 10 units. Ends past the finish."""
    steer_power, speed = truck_tuning()
    x, z = route[0][0], route[0][2]
    yaw = 90.0
    index = 0
    line = [(x, 0.0, z)]
    while x < 745.0 and len(line) < 100000:
        r = math.radians(yaw)
        x += math.sin(r) * speed * frame
        z += math.cos(r) * speed * frame
        tx, tz = route[index][0], route[index][2] + offset
        if math.hypot(tx - x, tz - z) < 10.0:
            index = (index + 1) % len(route)
            tx, tz = route[index][0], route[index][2] + offset
        dx, dz = tx - x, tz - z
        local_x = dx * math.cos(r) - dz * math.sin(r)
        angle = local_x / (math.hypot(dx, dz) or 1.0) * 30.0
        yaw += steer_power * angle * frame
        line.append((x, 0.0, z))
    return line


def main_route(level):
    route = [flat(p) for p in level["route"]]
    return chaikin(route, level["smoothing"]) if level["smooth"] else route


def road_line(level):
    """The road's centre line: the line the truck drives with no offset, from the factory's end
    to beyond the last waypoint."""
    line = drive(main_route(level))
    thinned = [line[0]]
    for p in line[1:]:
        if math.dist(p, thinned[-1]) >= 4.0:
            thinned.append(p)
    return [(10.0, 0.0, thinned[0][2])] + thinned + [(830.0, 0.0, thinned[-1][2])]


def check_band(level, line):
    """The truck at either edge of its band stays on the road."""
    route = main_route(level)
    offset = level["offset"]
    for side in (-1, 1):
        worst = max(distance_to_line(p, line) for p in drive(route, side * offset)[::10])
        if worst > ROAD_HALF_WIDTH - 1.3:
            print("warning: level %s: the truck at offset %+.1f leaves the road by %.1f"
                  % (level["number"], side * offset, worst - (ROAD_HALF_WIDTH - 1.3)))


def resample(line, step):
    out = [line[0]]
    for a, b in zip(line, line[1:]):
        length = math.dist(a, b)
        n = max(1, int(length // step))
        for i in range(1, n + 1):
            t = i / n
            out.append(tuple(x + (y - x) * t for x, y in zip(a, b)))
    return out


def frames(line):
    """Per point: position, unit direction along the line, unit normal to its left."""
    out = []
    for i, p in enumerate(line):
        a = line[max(0, i - 1)]
        b = line[min(len(line) - 1, i + 1)]
        dx, dz = b[0] - a[0], b[2] - a[2]
        length = math.hypot(dx, dz) or 1.0
        d = (dx / length, 0.0, dz / length)
        out.append((p, d, (-d[2], 0.0, d[0])))
    return out


def strip(line_frames, inner, outer, height, skip=lambda p: False, sides=False):
    """A band from offset `inner` to `outer` along the line at `height`; with `sides`, its
    edges get vertical faces down to the ground (kerbs)."""
    mesh = Mesh()
    for (p0, _, n0), (p1, _, n1) in zip(line_frames, line_frames[1:]):
        mid = scale(add(p0, p1), 0.5)
        if skip(add(mid, scale(n0, (inner + outer) / 2))):
            continue
        a0 = add(add(p0, scale(n0, inner)), (0, height, 0))
        b0 = add(add(p0, scale(n0, outer)), (0, height, 0))
        a1 = add(add(p1, scale(n1, inner)), (0, height, 0))
        b1 = add(add(p1, scale(n1, outer)), (0, height, 0))
        # Facing up whichever side of the line the band lies on.
        quad = [a0, b0, b1, a1] if outer > inner else [a0, a1, b1, b0]
        mesh.face(quad)
        if sides:
            for e0, e1 in ((a0, a1), (b1, b0)) if outer > inner else ((b0, b1), (a1, a0)):
                g0, g1 = (e0[0], 0.0, e0[2]), (e1[0], 0.0, e1[2])
                mesh.face([g0, e0, e1, g1] if outer > inner else [g0, g1, e1, e0])
    return mesh


def dashes(line_frames, offset, width, dash, gap, height, skip=lambda p: False):
    mesh = Mesh()
    travelled = 0.0
    for (p0, d0, n0), (p1, _, _) in zip(line_frames, line_frames[1:]):
        length = math.dist(p0, p1)
        s = 0.0
        while s < length:
            phase = (travelled + s) % (dash + gap)
            if phase < dash:
                run = min(dash - phase, length - s)
                a = add(add(p0, scale(d0, s)), scale(n0, offset))
                b = add(a, scale(d0, run))
                if not skip(a):
                    w = scale(n0, width / 2)
                    up = (0, height, 0)
                    mesh.face([add(add(a, w), up), add(add(b, w), up),
                               add(add(b, scale(w, -1)), up), add(add(a, scale(w, -1)), up)])
                s += run
            else:
                s += dash + gap - phase
        travelled += length
    return mesh


def line_z_at(line, x):
    for a, b in zip(line, line[1:]):
        if a[0] <= x <= b[0] and b[0] > a[0]:
            t = (x - a[0]) / (b[0] - a[0])
            return a[2] + (b[2] - a[2]) * t
    return line[-1][2]


def side_streets(level, line):
    """Straight streets along z that meet the road: where the main-road traffic comes in and
    leaves, and the crossroad. Each is (x, z where it leaves the road, z at its far end)."""
    streets = []
    traffic = level["traffic"]
    if len(traffic) >= 2:
        entry = traffic[0]
        streets.append((entry[0], line_z_at(line, entry[0]), entry[2]))
        leave = traffic[-1]
        streets.append((leave[0], line_z_at(line, leave[0]), leave[2]))
    if level["crossroad"] and level["right"] and level["left"]:
        x = (level["right"][0][0] + level["left"][0][0]) / 2
        zs = [p[2] for p in level["right"] + level["left"]]
        z0 = line_z_at(line, x)
        streets.append((x, z0, min(zs)))
        streets.append((x, z0, max(zs)))
    return streets


def street_frames(street):
    x, z0, z1 = street
    direction = 1 if z1 > z0 else -1
    start = z0 + direction * (ROAD_HALF_WIDTH - 0.5)
    pts = [(x, 0.0, start + direction * i * 4.0) for i in range(int(abs(z1 - start) // 4) + 1)]
    return frames(pts)


def near_street(streets, p, reach):
    for x, z0, z1 in streets:
        lo, hi = min(z0, z1), max(z0, z1)
        if abs(p[0] - x) < reach and lo - 1 <= p[2] <= hi + 1:
            return True
    return False


def write_road(number, level, line, streets):
    base = "meshes/levels/level_%d/" % number
    fr = frames(resample(line, 4.0))
    asphalt = strip(fr, -ROAD_HALF_WIDTH, ROAD_HALF_WIDTH, 0.02)
    junction = SIDE_STREET_HALF_WIDTH + KERB_WIDTH + PAVEMENT_WIDTH

    def at_junction(p):
        return near_street(streets, p, junction)

    kerbs = Mesh()
    pavement = Mesh()
    marks = Mesh()
    for side in (-1, 1):
        inner, outer = side * ROAD_HALF_WIDTH, side * (ROAD_HALF_WIDTH + KERB_WIDTH)
        kerbs.extend(strip(fr, inner, outer, 0.16, at_junction, sides=True))
        pavement.extend(strip(fr, outer, side * (ROAD_HALF_WIDTH + KERB_WIDTH + PAVEMENT_WIDTH),
                              0.12, at_junction))
        marks.extend(dashes(fr, side * (ROAD_HALF_WIDTH - 0.5), 0.25, 1000.0, 0.0, 0.04,
                            at_junction))
    marks.extend(dashes(fr, 0.0, 0.32, 3.0, 3.0, 0.04, lambda p: near_street(streets, p, 6.0)))
    for street in streets:
        sf = street_frames(street)
        asphalt.extend(strip(sf, -SIDE_STREET_HALF_WIDTH, SIDE_STREET_HALF_WIDTH, 0.021))
        for side in (-1, 1):
            inner = side * SIDE_STREET_HALF_WIDTH
            outer = side * (SIDE_STREET_HALF_WIDTH + KERB_WIDTH)
            kerbs.extend(strip(sf[2:], inner, outer, 0.16, sides=True))
            pavement.extend(strip(sf[2:], outer, side * junction, 0.12))
        marks.extend(dashes(sf[3:], 0.0, 0.28, 3.0, 3.0, 0.041))
        # A stop line where the street meets the road.
        marks.extend(dashes(frames([add(sf[1][0], scale(sf[1][2], -SIDE_STREET_HALF_WIDTH)),
                                    add(sf[1][0], scale(sf[1][2], SIDE_STREET_HALF_WIDTH))]),
                            0.0, 0.5, 1000.0, 0.0, 0.041))
    # The finish line across the road at x = 700: a checker of two rows.
    finish = Mesh()
    z = line_z_at(line, 700.0)
    for row in range(2):
        for i in range(12):
            if (i + row) % 2:
                continue
            x0, z0 = 699.0 + row, z - ROAD_HALF_WIDTH + i
            finish.face([(x0, 0.045, z0), (x0, 0.045, z0 + 1), (x0 + 1, 0.045, z0 + 1),
                         (x0 + 1, 0.045, z0)])
    asphalt.write(base + "asphalt.obj")
    kerbs.write(base + "kerbs.obj")
    pavement.write(base + "pavement.obj")
    marks.write(base + "marks.obj")
    finish.write(base + "finish_line.obj")


# Where no scenery may stand: the loading yard, the crowd's place and the sale at the end.
KEEP_CLEAR = [(-60, 48, -30, 30), (580, 660, -24, 24), (670, 800, -26, 12)]

THEMES = {
    # weights of round trees, pines, houses, lamp posts; spacing along the road; house colours
    1: {"seed": 11, "round": 5, "pine": 2, "house": 1, "lamp": 0, "step": 9.0, "fields": True},
    2: {"seed": 13, "round": 2, "pine": 6, "house": 0.4, "lamp": 0, "step": 8.0, "lake": True},
    3: {"seed": 12, "round": 2, "pine": 0, "house": 5, "lamp": 3, "step": 7.0},
    4: {"seed": 14, "round": 4, "pine": 1, "house": 3, "lamp": 2, "step": 7.5},
    # Farmland by a river: fields, orchards and fences, a few farmhouses.
    5: {"seed": 15, "round": 5, "pine": 1, "house": 1.2, "lamp": 0, "fence": 1.5, "step": 8.0,
        "fields": True},
    # A town of blocks of flats, a few houses between them, street lamps, hardly a tree.
    6: {"seed": 16, "round": 1, "pine": 0, "house": 2, "lamp": 4, "fence": 0.3, "block": 5,
        "step": 6.5},
}


def distance_to_line(p, line):
    best = 1e9
    for a, b in zip(line, line[1:]):
        ax, az, bx, bz = a[0], a[2], b[0], b[2]
        dx, dz = bx - ax, bz - az
        length2 = dx * dx + dz * dz or 1.0
        t = max(0.0, min(1.0, ((p[0] - ax) * dx + (p[2] - az) * dz) / length2))
        best = min(best, math.hypot(p[0] - ax - t * dx, p[2] - az - t * dz))
    return best


def keep_clear(number):
    """The common keep-clear boxes and the level's own: its river and its overpass."""
    boxes = list(KEEP_CLEAR)
    plan = PLANS.get(number, {})
    if "river" in plan:
        x0, x1 = plan["river"]
        boxes.append((x0 - 3, x1 + 3, -300, 300))
    if "overpass" in plan:
        x = plan["overpass"]
        boxes.append((x - 9, x + 9, -175, 175))
    return boxes


def write_scenery(number, level, line, streets):
    theme = THEMES[number]
    clear_boxes = keep_clear(number)
    rng = random.Random(theme["seed"])
    base = "meshes/levels/level_%d/" % number
    parts = {name: Mesh() for name in ("crowns", "crowns_dark", "trunks", "walls_a", "walls_b",
                                       "walls_c", "roofs_a", "roofs_b", "posts", "lamps",
                                       "fields", "fields_green", "water", "rocks")}
    placed = []
    kinds = ["round", "pine", "house", "lamp", "fence", "block"]
    weights = [theme.get(k, 0) for k in kinds]
    fr = frames(resample(line, theme["step"]))

    def clear(p, room):
        if any(x0 - room <= p[0] <= x1 + room and z0 - room <= p[2] <= z1 + room
               for x0, x1, z0, z1 in clear_boxes):
            return False
        if distance_to_line(p, line) < ROAD_HALF_WIDTH + KERB_WIDTH + PAVEMENT_WIDTH + room:
            return False
        if near_street(streets, p, SIDE_STREET_HALF_WIDTH + PAVEMENT_WIDTH + room):
            return False
        return all(math.dist(p, q) >= room + r for q, r in placed)

    for p, d, n in fr:
        for side in (-1, 1):
            kind = rng.choices(kinds, weights)[0]
            if kind == "lamp":
                # Lamps stand on the pavement, at a steady rhythm.
                spot = add(p, scale(n, side * (ROAD_HALF_WIDTH + KERB_WIDTH + 1.6)))
                if rng.random() < 0.5 or near_street(streets, spot, 8.0) or any(
                        x0 <= spot[0] <= x1 and z0 <= spot[2] <= z1
                        for x0, x1, z0, z1 in clear_boxes):
                    continue
                if any(math.dist(spot, q) < 20 for q, r in placed if r == 0.5):
                    continue
                placed.append((spot, 0.5))
                heading = math.degrees(math.atan2(-side * n[0], -side * n[2]))
                parts["posts"].extend(cylinder(spot, 0.14, 5.2, 8).mapped(lambda q: q))
                arm = rounded_box((0, 5.15, 0.7), (0.09, 0.09, 0.8), 0.04)
                head = rounded_box((0, 5.0, 1.35), (0.3, 0.12, 0.45), 0.08)
                parts["posts"].extend(arm.mapped(lambda q, h=heading, s=spot: yawed(
                    (q[0], q[1], q[2]), h, s)))
                parts["lamps"].extend(head.mapped(lambda q, h=heading, s=spot: yawed(
                    (q[0], q[1], q[2]), h, s)))
                continue
            if kind == "fence":
                # A wooden fence along the pavement's outer edge, a few posts long.
                reach = ROAD_HALF_WIDTH + KERB_WIDTH + PAVEMENT_WIDTH + 0.8
                start = add(p, scale(n, side * reach))
                if near_street(streets, start, 9.0) or any(
                        x0 - 6 <= start[0] <= x1 + 6 and z0 - 6 <= start[2] <= z1 + 6
                        for x0, x1, z0, z1 in clear_boxes):
                    continue
                parts["trunks"].extend(fence(start, d, theme["step"]))
                continue
            distance = rng.uniform(4.0, 40.0) if kind != "house" else rng.uniform(6.0, 22.0)
            extra = ROAD_HALF_WIDTH + KERB_WIDTH + PAVEMENT_WIDTH
            spot = add(add(p, scale(n, side * (extra + distance))),
                       scale(d, rng.uniform(-3.0, 3.0)))
            room = {"round": 2.6, "pine": 2.2, "house": 6.0, "block": 8.0}[kind]
            if not clear(spot, room):
                continue
            placed.append((spot, room))
            if kind == "block":
                heading = math.degrees(math.atan2(-side * n[0], -side * n[2]))
                place = (lambda q, h=heading, s=spot: yawed(q, h, s))
                for part, mesh in block_of_flats(rng):
                    parts[part].extend(mesh.mapped(place))
            elif kind == "round":
                height = rng.uniform(1.6, 2.6)
                radius = rng.uniform(1.8, 2.8)
                parts["trunks"].extend(cylinder(spot, 0.32, height + 0.6, 7))
                crown = blob(add(spot, (0, height + radius * 0.8, 0)),
                             (radius, radius * rng.uniform(0.85, 1.1), radius))
                parts["crowns" if rng.random() < 0.6 else "crowns_dark"].extend(crown)
            elif kind == "pine":
                height = rng.uniform(5.0, 8.5)
                parts["trunks"].extend(cylinder(spot, 0.3, 1.4, 7))
                target = parts["crowns_dark" if rng.random() < 0.7 else "crowns"]
                for tier in range(3):
                    r = (1.0 - tier * 0.25) * height * 0.32
                    target.extend(cylinder(add(spot, (0, 1.0 + tier * height * 0.22, 0)), r,
                                           height * 0.42, 8, smooth=0, top_radius=0.0))
            else:
                heading = math.degrees(math.atan2(-side * n[0], -side * n[2]))
                hx, hz = rng.uniform(3.0, 4.5), rng.uniform(2.8, 4.0)
                hy = rng.uniform(1.6, 2.6) * (2 if rng.random() < 0.3 else 1)
                walls = rounded_box((0, hy, 0), (hx, hy, hz), 0.25)
                roof = gable_roof((0, 2 * hy, 0), hz, hx, rng.uniform(1.6, 2.6), 0.4)
                # The roof's ridge runs along the house's width, parallel to the road.
                roof = roof.mapped(lambda q: (q[2], q[1], q[0]))
                # Mirrored by the swap: turn the faces back outwards.
                roof.faces = [(s, list(reversed(f))) for s, f in roof.faces]
                # Doors and windows are plain boxes: small on screen, many in a town.
                door = rounded_box((0, 1.1, hz + 0.05), (0.6, 1.1, 0.08), 0.0)
                window = [rounded_box((wx, hy + 0.3, hz + 0.05), (0.55, 0.5, 0.06), 0.0)
                          for wx in (-hx * 0.55, hx * 0.55)]
                place = (lambda q, h=heading, s=spot: yawed(q, h, s))
                parts[rng.choice(["walls_a", "walls_b", "walls_c"])].extend(walls.mapped(place))
                parts[rng.choice(["roofs_a", "roofs_b"])].extend(roof.mapped(place))
                parts["posts"].extend(door.mapped(place))
                for w in window:
                    parts["lamps"].extend(w.mapped(place))
    if theme.get("fields"):
        for _ in range(60):
            spot = (rng.uniform(60, 560), 0.0, rng.choice((-1, 1)) * rng.uniform(30, 110))
            hx, hz = rng.uniform(10, 22), rng.uniform(8, 16)
            if not clear(spot, max(hx, hz)):
                continue
            placed.append((spot, max(hx, hz)))
            target = parts["fields" if rng.random() < 0.5 else "fields_green"]
            angle = rng.uniform(-20, 20)
            for row in range(int(hz // 2)):
                z0 = -hz + row * 2.0
                quad = [(-hx, 0.03, z0), (-hx, 0.03, z0 + 1.4), (hx, 0.03, z0 + 1.4),
                        (hx, 0.03, z0)]
                target.face([yawed(q, angle, spot) for q in quad])
    if theme.get("lake"):
        for centre, rx, rz in (((300, 0, -95), 55, 28), ((470, 0, 90), 40, 22)):
            if distance_to_line(centre, line) < rz + 12:
                continue
            ring = [(centre[0] + rx * math.sin(a) * (1 + 0.12 * math.sin(3 * a)), 0.03,
                     centre[2] + rz * math.cos(a) * (1 + 0.1 * math.cos(2 * a)))
                    for a in [2 * math.pi * i / 28 for i in range(28)]]
            parts["water"].face(ring)
            for i in range(10):
                a = 2 * math.pi * (i + 0.5) / 10
                rock = (centre[0] + (rx + 2) * math.sin(a), 0.0, centre[2] + (rz + 2) * math.cos(a))
                parts["rocks"].extend(blob(rock, (1.4, 0.8, 1.1)))
    for name, mesh in parts.items():
        if mesh.faces:
            mesh.write(base + name + ".obj")


def block_of_flats(rng):
    """A block of flats facing +z: three to six storeys, a flat roof with its rim, a lit strip of
    windows along each storey and a door. Returns (part, mesh) pairs."""
    hx, hz = rng.uniform(4.0, 6.0), rng.uniform(3.5, 4.5)
    storeys = rng.randint(3, 6)
    storey = 2.6
    height = storeys * storey
    walls = rounded_box((0, height / 2, 0), (hx, height / 2, hz), 0.3)
    roof = rounded_box((0, height + 0.2, 0), (hx + 0.2, 0.2, hz + 0.2), 0.0)
    windows = Mesh()
    for i in range(1, storeys):
        y = i * storey + storey * 0.5
        windows.extend(rounded_box((0, y, hz + 0.04), (hx - 0.7, 0.45, 0.05), 0.0))
    door = rounded_box((0, 1.1, hz + 0.05), (0.9, 1.1, 0.08), 0.0)
    return [(rng.choice(["walls_a", "walls_b", "walls_c"]), walls), ("roofs_b", roof),
            ("lamps", windows), ("posts", door)]


def fence(start, direction, length):
    """Posts every 2 units and two rails along `direction` from `start`."""
    mesh = Mesh()
    heading = math.degrees(math.atan2(direction[0], direction[2]))
    posts = max(2, int(length // 2.0) + 1)
    for i in range(posts):
        post = add(add(start, scale(direction, i * 2.0)), (0, 0.6, 0))
        mesh.extend(rounded_box(post, (0.14, 0.6, 0.14), 0.0))
    run = (posts - 1) * 2.0
    for height in (0.55, 1.0):
        rail = rounded_box((0, height, run / 2), (0.07, 0.08, run / 2 + 0.1), 0.0)
        mesh.extend(rail.mapped(lambda q, h=heading, s=start: yawed(q, h, s)))
    return mesh


# --- level templates -----------------------------------------------------------------------
# Levels 1 to 4 are authored by hand in their templates; the later ones are written here from a
# plan, so that their traffic lanes follow the road and their gates sit on the lines the truck
# drives. The list order in the game scene is the difficulty order.
#
# A plan: the waypoints (x, z), the Chaikin passes (0: not smoothed), the truck's lateral band,
# the traffic models (a model listed twice comes twice as often), the crossroad's x (its cross
# traffic runs along z), the gates as (x, lane, value) with the lane -1..1 across the band (the
# edges of the band are the oncoming traffic's lanes: the valuable gates sit there, in the bends
# and behind the crossroad), and the level's landmark: a river under a bridge or an overpass.

PLANS = {
    5: {
        "waypoints": [(30, 0), (110, 0), (180, 40), (250, 48), (360, 48), (440, -18),
                      (505, -26), (535, 0), (560, 0), (760, 0)],
        "smoothing": 2,
        "offset": 3.5,
        "traffic": ["sedan", "van", "sedan", "bus"],
        "crossroad": 470.0,
        "river": (282.0, 318.0),
        "gates": [(95, 0.0, 0.1), (160, 1.0, 0.3), (300, -0.6, 0.2), (400, -1.0, 0.4),
                  (490, 1.0, 0.3), (540, 0.0, 0.1)],
    },
    6: {
        "waypoints": [(30, 0), (90, 0), (145, -30), (195, -30), (255, 22), (305, 22),
                      (365, -25), (420, -25), (475, 12), (520, 0), (560, 0), (760, 0)],
        "smoothing": 2,
        "offset": 3.0,
        "traffic": ["sedan", "sedan", "van", "sedan", "bus"],
        "crossroad": 222.0,
        "overpass": 392.0,
        "gates": [(118, -1.0, 0.3), (180, 0.0, 0.1), (240, 1.0, 0.4), (335, 1.0, 0.4),
                  (410, -0.5, 0.2), (490, -1.0, 0.3), (535, 0.0, 0.1)],
    },
}

SCENERY_MATERIALS = [
    ("crowns", "Crowns", "DeliveryLeaves"), ("crowns_dark", "CrownsDark", "DeliveryLeavesDark"),
    ("trunks", "Trunks", "DeliveryTrunk"), ("walls_a", "WallsA", "DeliveryWallCream"),
    ("walls_b", "WallsB", "DeliveryWallPink"), ("walls_c", "WallsC", "DeliveryWallBlue"),
    ("roofs_a", "RoofsA", "DeliveryRoofRed"), ("roofs_b", "RoofsB", "DeliveryRoofSlate"),
    ("posts", "Posts", "DeliveryPost"), ("lamps", "Lamps", "DeliveryWindowLight"),
    ("fields", "Fields", "DeliveryField"), ("fields_green", "FieldsGreen", "DeliveryFieldGreen"),
    ("water", "Water", "DeliveryWater"), ("rocks", "Rocks", "DeliveryRock"),
    ("banks", "Banks", "DeliveryPavement"), ("bridge", "Bridge", "DeliveryKerb"),
    ("bridge_rails", "BridgeRails", "DeliveryGold"), ("overpass", "Overpass", "DeliveryKerb"),
    ("overpass_road", "OverpassRoad", "DeliveryRoad"),
    ("overpass_rails", "OverpassRails", "DeliveryGold"),
]


def plan_level(number):
    """A plan in the shape load_level gives, for the road and scenery of the template."""
    plan = PLANS[number]
    level = {
        "route": [(x, 0.0, z) for x, z in plan["waypoints"]],
        "smooth": plan["smoothing"] > 0,
        "smoothing": max(1, plan["smoothing"]),
        "number": number,
        "offset": plan["offset"],
        "crossroad": "crossroad" in plan,
    }
    return level


def point_at_x(line, x):
    """The point of `line` where it first reaches `x`, and its heading in degrees (+z is 0)."""
    for a, b in zip(line, line[1:]):
        if a[0] <= x <= b[0] and b[0] > a[0]:
            t = (x - a[0]) / (b[0] - a[0])
            heading = math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))
            return (x, 0.0, a[2] + (b[2] - a[2]) * t), heading
    return line[-1], 90.0


def along(line, step):
    """Points every `step` units of length along `line`."""
    out = [line[0]]
    left = step
    for a, b in zip(line, line[1:]):
        length = math.dist(a, b)
        s = left
        while s <= length:
            t = s / length
            out.append(tuple(x + (y - x) * t for x, y in zip(a, b)))
            s += step
        left = s - length
    return out


def traffic_path(line):
    """The oncoming lane's nodes: in from a side street at x = 548, along the road's centre line
    (the lanes are shifted by the band from the third node on) and out by a street at x = 56."""
    entry_z = line_z_at(line, 548.0)
    exit_z = line_z_at(line, 56.0)
    inner = [p for p in along(line, 24.0) if 70.0 < p[0] < 530.0]
    nodes = [(548.0, 0.0, entry_z + 90.0), (548.0, 0.0, entry_z + 12.0)]
    nodes += list(reversed(inner))
    nodes += [(56.0, 0.0, exit_z - 12.0), (56.0, 0.0, exit_z - 90.0)]
    return nodes


def rounded(p):
    return [round(p[0], 1), round(p[1], 1), round(p[2], 1)]


def node_list(letter, points):
    return [{"name": "%s%d" % (letter, i), "position": rounded(p)} for i, p in enumerate(points)]


def mesh_node(name, path, material, shadows=True):
    mesh = {"mesh": path, "material": material}
    if not shadows:
        mesh["castShadows"] = False
    return {"name": name, "mesh": mesh}


# A gate worth this much or more is gold, its label gold with dark figures: the one to go for.
VALUABLE_GATE = 0.3
GOLD = [0.961, 0.718, 0.192, 0.95]
INK = [0.122, 0.141, 0.188, 1]


def gate_overrides(value):
    overrides = {"": {"Checkpoint": {"_value": value}}}
    if value >= VALUABLE_GATE:
        overrides["Banner"] = {"mesh": {"material": "DeliveryGold"}}
        overrides["Label/Panel"] = {"Image": {"color": GOLD}}
        overrides["Label/PriceText"] = {"TextLabel": {"color": INK}}
    return overrides


def gild_gates(number):
    """Gives the gates of a hand-authored level template the look of their value."""
    path = os.path.join(ROOT, "templates", "levels", "level_%d.json" % number)
    with open(path, encoding="utf-8") as source:
        root = json.load(source)
    gates = next(c for c in root["object"]["children"] if c["name"] == "Checkpoints")
    for gate in gates["children"]:
        gate["overrides"] = gate_overrides(gate["overrides"][""]["Checkpoint"]["_value"])
    with open(path, "w", encoding="utf-8") as out:
        json.dump(root, out, indent=2)
        out.write("\n")


def checkpoint_nodes(level, plan):
    route = main_route(level)
    nodes = []
    for i, (x, lane, value) in enumerate(plan["gates"]):
        position, heading = point_at_x(drive(route, lane * plan["offset"]), x)
        nodes.append({
            "template": "templates/delivery/checkpoint.json",
            "name": "Checkpoint%d" % (i + 1),
            "position": rounded(position),
            "rotation": [0, round(heading, 1), 0],
            "overrides": gate_overrides(value),
        })
    return nodes


# The level's grass lies just over the scene's sand, from beyond the loading yard to the end.
GROUND_Y = 0.006
GROUND_WEST, GROUND_EAST = 46.0, 840.0


def ground_nodes(plan):
    """The grass: one plane, or two with the river between them."""
    x0, x1 = plan.get("river", (GROUND_EAST, GROUND_EAST))
    spans = [("Ground", GROUND_WEST, x0)] + ([("GroundEast", x1, GROUND_EAST)]
                                            if "river" in plan else [])
    return [{"name": name, "position": [(a + b) / 2, GROUND_Y, 0], "scale": [b - a, 1, 500],
             "mesh": {"mesh": "plane", "material": "DeliveryGrass", "castShadows": False}}
            for name, a, b in spans]


def finish_gate(z):
    def post(name, side):
        return {"name": name, "position": [0, 3.8, side * 8.2], "scale": [0.7, 7.6, 0.7],
                "mesh": {"mesh": "bevelled_box", "material": "DeliveryFinishLine"}}
    label = {
        "name": "Label", "position": [-0.45, 7.4, 0], "rotation": [0, 90, 0],
        "scale": [0.02, 0.02, 0.02],
        "components": [
            {"type": "Canvas", "fields": {"renderMode": "WorldSpace"}},
            {"type": "RectTransform", "fields": {"anchor": "center", "sizeDelta": [760, 80]}},
            {"type": "TextLabel", "fields": {"text": "FINISH", "fontSize": 64}},
        ],
    }
    banner = {"name": "Banner", "position": [0, 7.4, 0], "scale": [0.8, 1.6, 17],
              "mesh": {"mesh": "bevelled_box", "material": "DeliveryFinishBanner"}}
    return {"name": "FinishGate", "position": [700, 0, round(z, 1)],
            "children": [post("PostLeft", 1), post("PostRight", -1), banner, label]}


def write_level_template(number):
    """The level's template from its plan; its road and scenery meshes are written after it."""
    plan = PLANS[number]
    level = plan_level(number)
    line = road_line(level)
    fields = {
        "_routeWaypoints": ["Route/W%d" % i for i in range(len(plan["waypoints"]))],
        "_smoothPath": plan["smoothing"] > 0,
        "_smoothingLevel": max(1, plan["smoothing"]),
        "_maxRouteOffset": plan["offset"],
    }
    traffic = traffic_path(line)
    fields["_trafficCarsMainRoad"] = ["TrafficMainRoad/T%d" % i for i in range(len(traffic))]
    children = [
        {"name": "Route", "children": node_list("W",
                                                [(x, 0, z) for x, z in plan["waypoints"]])},
        {"name": "TrafficMainRoad", "children": node_list("T", traffic)},
    ]
    if "crossroad" in plan:
        x = plan["crossroad"]
        z = line_z_at(line, x)
        right = [(x - 2.5, 0, z - 95), (x - 2.5, 0, z), (x - 2.5, 0, z + 95)]
        left = [(x + 2.5, 0, z + 95), (x + 2.5, 0, z), (x + 2.5, 0, z - 95)]
        fields["_hasCrossroad"] = True
        fields["_crossroadPathRight"] = ["CrossroadRight/R%d" % i for i in range(3)]
        fields["_crossroadPathLeft"] = ["CrossroadLeft/L%d" % i for i in range(3)]
        children.append({"name": "CrossroadRight", "children": node_list("R", right)})
        children.append({"name": "CrossroadLeft", "children": node_list("L", left)})
    fields["_trafficCarsTemplates"] = ["templates/traffic/%s.json" % t for t in plan["traffic"]]
    gates = checkpoint_nodes(level, plan)
    fields["_checkpoints"] = ["Checkpoints/" + g["name"] for g in gates]
    children.append({"name": "Checkpoints", "children": gates})
    finish_z = line_z_at(line, 700.0)
    children.append(finish_gate(finish_z))
    children += ground_nodes(plan)
    base = "meshes/levels/level_%d/" % number
    children.append({"name": "Road", "children": [
        mesh_node("Asphalt", base + "asphalt.obj", "DeliveryRoad", False),
        mesh_node("Pavement", base + "pavement.obj", "DeliveryPavement", False),
        mesh_node("Kerbs", base + "kerbs.obj", "DeliveryKerb"),
        mesh_node("LaneMarks", base + "marks.obj", "DeliveryLaneMark", False),
        mesh_node("FinishLine", base + "finish_line.obj", "DeliveryLaneMark", False),
    ]})
    children.append({"name": "Scenery", "children": [
        mesh_node(name, base + stem + ".obj", material,
                  stem not in ("fields", "fields_green", "water", "banks"))
        for stem, name, material in SCENERY_MATERIALS
        if os.path.exists(os.path.join(ROOT, base + stem + ".obj"))]})
    root = {"object": {
        "name": "Level%d" % number,
        "components": [
            {"type": "DeliveryRoute", "fields": fields},
            {"type": "BoxCollider", "fields": {"isTrigger": True,
                                               "center": [700, 3, round(finish_z, 1)],
                                               "size": [4, 6, 28]}},
        ],
        "children": children,
    }}
    path = os.path.join(ROOT, "templates", "levels", "level_%d.json" % number)
    with open(path, "w", encoding="utf-8") as out:
        json.dump(root, out, indent=2)
        out.write("\n")


# --- landmarks -------------------------------------------------------------------------------

def box(lo, hi):
    """An axis-aligned box from corner `lo` to corner `hi` (flat faces, outwards)."""
    centre = scale(add(lo, hi), 0.5)
    half = tuple((b - a) / 2 for a, b in zip(lo, hi))
    return rounded_box(centre, half, 0.0)


def arch(x0, x1, z, rise, base):
    """A bowstring arch in the plane z: a chain of beams from x0 to x1 rising by `rise` over
    `base`, with hangers down to the deck."""
    mesh = Mesh()
    steps = 12
    points = [(x0 + (x1 - x0) * i / steps, base + rise * math.sin(math.pi * i / steps), z)
              for i in range(steps + 1)]
    for a, b in zip(points, points[1:]):
        centre = scale(add(a, b), 0.5)
        length = math.dist(a, b)
        tilt = math.atan2(b[1] - a[1], b[0] - a[0])
        beam = rounded_box((0, 0, 0), (length / 2 + 0.12, 0.3, 0.3), 0.1)
        mesh.extend(beam.mapped(lambda q, c=centre, t=tilt: (
            c[0] + q[0] * math.cos(t) - q[1] * math.sin(t),
            c[1] + q[0] * math.sin(t) + q[1] * math.cos(t), c[2] + q[2])))
    for px, py, pz in points[2:-2:2]:
        mesh.extend(rounded_box((px, (base + py) / 2, pz), (0.08, (py - base) / 2, 0.08), 0.03))
    return mesh


def write_river(number, line):
    """A river across the level, lying in a gap of the grass, with rocky banks, and an arch
    bridge carrying the road over it: a deck girder and yellow steel arches on both sides."""
    x0, x1 = PLANS[number]["river"]
    base = "meshes/levels/level_%d/" % number
    water, banks, bridge, rails, rocks = Mesh(), Mesh(), Mesh(), Mesh(), Mesh()
    far = 250.0
    water.face([(x0 + 2.5, 0.01, -far), (x0 + 2.5, 0.01, far), (x1 - 2.5, 0.01, far),
                (x1 - 2.5, 0.01, -far)])
    for a, b in ((x0, x0 + 2.5), (x1 - 2.5, x1)):
        banks.face([(a, 0.01, -far), (a, 0.01, far), (b, 0.01, far), (b, 0.01, -far)])
    z = line_z_at(line, (x0 + x1) / 2)
    reach = ROAD_HALF_WIDTH + KERB_WIDTH + PAVEMENT_WIDTH
    # The deck's edge girders along both sides and the abutments where it meets the banks.
    for side in (-1, 1):
        edge = z + side * (reach + 0.4)
        bridge.extend(rounded_box(((x0 + x1) / 2, 0.35, edge), ((x1 - x0) / 2 + 6, 0.35, 0.45),
                                  0.1))
    for end, facing in ((x0 - 3.0, -1), (x1 + 3.0, 1)):
        for side in (-1, 1):
            bridge.extend(rounded_box((end, 1.2, z + side * (reach + 0.9)), (1.6, 1.2, 1.0),
                                      0.2))
    for side in (-1, 1):
        rails.extend(arch(x0 - 2.0, x1 + 2.0, z + side * (reach + 0.4), 9.0, 0.7))
        # Cross braces over the road between the two arches, high enough for the truck.
    for fraction in (0.35, 0.5, 0.65):
        px = x0 - 2.0 + (x1 - x0 + 4.0) * fraction
        py = 0.7 + 9.0 * math.sin(math.pi * fraction)
        rails.extend(rounded_box((px, py, z), (0.2, 0.2, reach + 0.4), 0.06))
    rng = random.Random(500 + number)
    for _ in range(40):
        rx = rng.choice((x0 + rng.uniform(0.3, 2.5), x1 - rng.uniform(0.3, 2.5)))
        rz = rng.uniform(-160, 160)
        if abs(rz - z) < 12:
            continue
        rocks.extend(blob((rx, 0.0, rz), (rng.uniform(0.9, 1.8), rng.uniform(0.5, 0.9),
                                          rng.uniform(1.0, 1.8))))
    water.write(base + "water.obj")
    banks.write(base + "banks.obj")
    bridge.write(base + "bridge.obj")
    rails.write(base + "bridge_rails.obj")
    rocks.write(base + "rocks.obj")


def write_overpass(number, line):
    """A flyover on tall pillars crossing over the level's road along z, ramps down at both ends
    into the haze. Its deck runs higher than the drive camera (15 m over the truck), so that it
    never comes between the camera and the truck: from the road it reads as pillars and ramps
    rising out of the top of the screen."""
    x = PLANS[number]["overpass"]
    mid = line_z_at(line, x)
    base = "meshes/levels/level_%d/" % number
    deck, road, rails = Mesh(), Mesh(), Mesh()
    half, top, thick = 5.0, 18.0, 0.9
    # Heights along z: level over the road, sloping down far away on both sides.
    profile = [(mid + z, y) for z, y in
               ((-170, 0.0), (-110, top / 2), (-50, top), (50, top), (110, top / 2), (170, 0.0))]

    def height_at(z):
        for (za, ya), (zb, yb) in zip(profile, profile[1:]):
            if za <= z <= zb:
                return ya + (yb - ya) * (z - za) / (zb - za)
        return 0.0
    for (za, ya), (zb, yb) in zip(profile, profile[1:]):
        top_face = [(x - half, ya, za), (x - half, yb, zb), (x + half, yb, zb), (x + half, ya, za)]
        road.face([add(p, (0, 0.02, 0)) for p in top_face])
        under = [(px, py - thick, pz) for px, py, pz in top_face]
        deck.face(list(reversed(under)))
        for side in (-1, 1):
            sx = x + side * half
            a, b = (sx, ya, za), (sx, yb, zb)
            quad = [(sx, ya - thick, za), (sx, yb - thick, zb), b, a]
            deck.face(quad if side > 0 else list(reversed(quad)))
            rx = x + side * (half - 0.2)
            length = math.hypot(zb - za, yb - ya)
            tilt = math.degrees(math.atan2(yb - ya, zb - za))
            wall = rounded_box((0, 0.5, 0), (0.2, 0.5, length / 2 + 0.05), 0.06)

            def place(q, rx=rx, za=za, ya=ya, zb=zb, yb=yb, tilt=tilt):
                c, s = math.cos(math.radians(tilt)), math.sin(math.radians(tilt))
                y, z = q[1] * c + q[2] * s, q[2] * c - q[1] * s
                return (rx + q[0], (ya + yb) / 2 + y, (za + zb) / 2 + z)
            rails.extend(wall.mapped(place))
    for offset in (-80, -16, 16, 80):
        pz = mid + offset
        height = height_at(pz) - thick
        deck.extend(rounded_box((x, height / 2, pz), (1.2, height / 2, 1.2), 0.2))
        deck.extend(box((x - half, height - 0.5, pz - 1.4), (x + half, height, pz + 1.4)))
    road.extend(dashes(frames([(x, top + 0.05, mid - 50.0), (x, top + 0.05, mid + 50.0)]), 0.0,
                       0.3, 3.0, 3.0, 0.0))
    deck.write(base + "overpass.obj")
    road.write(base + "overpass_road.obj")
    rails.write(base + "overpass_rails.obj")


def write_scenery_shapes():
    """Unit shapes of the scenery templates, in the style of the roadside: a low-poly crown and
    a seven-sided trunk (both centred on the origin, one unit across)."""
    blob((0, 0, 0), (0.5, 0.5, 0.5)).write("meshes/scenery/crown.obj")
    cylinder((0, -0.5, 0), 0.5, 1.0, 7, smooth=0).write("meshes/scenery/trunk.obj")


def write_levels():
    write_scenery_shapes()
    for number in sorted(PLANS):
        write_level_template(number)
    for number in range(1, 7):
        if not os.path.exists(os.path.join(ROOT, "templates", "levels", "level_%d.json" % number)):
            continue
        if number not in PLANS:
            gild_gates(number)
        level = load_level(number)
        folder = os.path.join(ROOT, "meshes", "levels", "level_%d" % number)
        for stale in os.listdir(folder) if os.path.isdir(folder) else []:
            os.remove(os.path.join(folder, stale))
        line = road_line(level)
        check_band(level, line)
        streets = side_streets(level, line)
        write_road(number, level, line, streets)
        write_scenery(number, level, line, streets)
        if "river" in PLANS.get(number, {}):
            write_river(number, line)
        if "overpass" in PLANS.get(number, {}):
            write_overpass(number, line)
    for number in sorted(PLANS):
        # Again, now that the scenery's meshes are there to be listed.
        write_level_template(number)


def main():
    write_shapes()
    write_levels()


if __name__ == "__main__":
    main()
