#!/usr/bin/env python3
"""Writes the game's low-poly OBJ meshes into assets/meshes/.

Every car body comes in four damage states (intact, dented, battered, wrecked) for each of its
five damageable pieces: the painted shell ("body"), the glass band around the cabin ("windows"),
the hood lid ("hood"), the lamps ("lights") and the scorch marks ("soot", none when intact). The
states are the same shapes bent by growing deformations, with parts falling off and glass
breaking, so they read as the same car getting worse. Also written: the tutorial's pointer arrow
and the slats that run along the conveyor belt.

Deterministic: the same script writes the same files. Run it from anywhere:
    python3 scripts/make_meshes.py
"""

import math
import os
import random

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "meshes")

# Car frame: +z forward, +x right, +y up, the origin on the ground between the wheels.


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def centroid(points):
    n = float(len(points))
    return (sum(p[0] for p in points) / n, sum(p[1] for p in points) / n,
            sum(p[2] for p in points) / n)


def polygon_normal(points):
    # Newell's method: robust for any planar-ish polygon.
    nx = ny = nz = 0.0
    for i, p in enumerate(points):
        q = points[(i + 1) % len(points)]
        nx += (p[1] - q[1]) * (p[2] + q[2])
        ny += (p[2] - q[2]) * (p[0] + q[0])
        nz += (p[0] - q[0]) * (p[1] + q[1])
    return (nx, ny, nz)


def order_around(points, outward):
    """Sorts a convex face's corners counter-clockwise seen from `outward`."""
    c = centroid(points)
    helper = (1.0, 0.0, 0.0) if abs(outward[0]) < 0.9 else (0.0, 1.0, 0.0)
    u = cross(outward, helper)
    v = cross(outward, u)
    ordered = sorted(points, key=lambda p: math.atan2(dot(sub(p, c), v), dot(sub(p, c), u)))
    if dot(polygon_normal(ordered), outward) < 0.0:
        ordered.reverse()
    return ordered


def chamfer_box(x0, x1, y0, y1, z0, z1, bevel, caps=True):
    """A box with every edge bevelled by `bevel`: 6 faces, 12 edge strips, 8 corner triangles.

    Without caps only the four sides and their vertical strips are made (an open band)."""
    span = (x0, x1), (y0, y1), (z0, z1)
    centre = ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2)

    def corner_point(signs, flat_axis):
        point = []
        for axis in range(3):
            low, high = span[axis]
            edge = high if signs[axis] > 0 else low
            inset = 0.0 if axis == flat_axis or (axis == 1 and not caps) else bevel
            point.append(edge - signs[axis] * inset)
        return tuple(point)

    corners = [(sx, sy, sz) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
    faces = []
    for axis in range(3):
        if not caps and axis == 1:
            continue
        for sign in (-1, 1):
            points = [corner_point(c, axis) for c in corners if c[axis] == sign]
            normal = [0.0, 0.0, 0.0]
            normal[axis] = float(sign)
            faces.append(order_around(points, tuple(normal)))
    # Edge strips: the edge runs along `along`, between the faces of the other two axes.
    for along in range(3):
        if not caps and along != 1:
            continue
        a, b = [axis for axis in range(3) if axis != along]
        for sa in (-1, 1):
            for sb in (-1, 1):
                group = [c for c in corners if c[a] == sa and c[b] == sb]
                points = [corner_point(c, a) for c in group] + [corner_point(c, b) for c in group]
                normal = [0.0, 0.0, 0.0]
                normal[a], normal[b] = sa, sb
                faces.append(order_around(points, tuple(normal)))
    if caps:
        for c in corners:
            points = [corner_point(c, axis) for axis in range(3)]
            faces.append(order_around(points, tuple(float(s) for s in c)))
    return [orient(face, centre) for face in faces]


def orient(face, centre):
    if dot(polygon_normal(face), sub(centroid(face), centre)) < 0.0:
        return list(reversed(face))
    return face


def transform(faces, fn):
    return [[fn(p) for p in face] for face in faces]


def taper(y0, y1, narrow_x, zc, narrow_z, shift_z):
    """Narrows a piece towards its top: x by narrow_x, z about zc by narrow_z, moved by shift_z."""

    def fn(p):
        t = min(1.0, max(0.0, (p[1] - y0) / (y1 - y0)))
        return (p[0] * (1 - narrow_x * t), p[1], zc + (p[2] - zc) * (1 - narrow_z * t) + shift_z * t)

    return fn


def wedge(z_start, z_end, y0, y1, drop):
    """Lowers the top of a piece towards its front, for a low nose."""

    def fn(p):
        along = min(1.0, max(0.0, (p[2] - z_start) / (z_end - z_start)))
        up = min(1.0, max(0.0, (p[1] - y0) / (y1 - y0)))
        return (p[0], p[1] - drop * along * up, p[2])

    return fn


class Car:
    def __init__(self, name, body, cabin, hood, bevel, cabin_bevel, cabin_taper, nose_drop=0.0,
                 extras=()):
        self.name = name
        self.body = body  # (half width, y0, y1, z0, z1)
        self.cabin = cabin  # (half width, y0, y1, z0, z1)
        self.hood = hood  # (half width, thickness, length)
        self.bevel = bevel
        self.cabin_bevel = cabin_bevel
        self.cabin_taper = cabin_taper  # (narrow_x, narrow_z, shift_z)
        self.nose_drop = nose_drop
        self.extras = extras  # boxes (x0, x1, y0, y1, z0, z1, bevel) always on the shell

    def cabin_shape(self):
        w, y0, y1, z0, z1 = self.cabin
        nx, nz, sz = self.cabin_taper
        return taper(y0, y1, nx, (z0 + z1) / 2, nz, sz)

    def shell(self, level):
        w, y0, y1, z0, z1 = self.body
        faces = chamfer_box(-w, w, y0, y1, z0, z1, self.bevel)
        if self.nose_drop:
            faces = transform(faces, wedge((z0 + z1) / 2, z1, y0, y1, self.nose_drop))
        cw, cy0, cy1, cz0, cz1 = self.cabin
        faces += transform(chamfer_box(-cw, cw, cy0 - 0.05, cy1, cz0, cz1, self.cabin_bevel),
                           self.cabin_shape())
        bumper_h = 0.2
        bumper_y = y0 + 0.02
        if level < 2:  # the front bumper falls off when the car is battered
            faces += chamfer_box(-w + 0.05, w - 0.05, bumper_y, bumper_y + bumper_h, z1 - 0.1,
                                 z1 + 0.14, 0.06)
        if level < 3:  # the rear one when it is wrecked
            faces += chamfer_box(-w + 0.05, w - 0.05, bumper_y, bumper_y + bumper_h, z0 - 0.14,
                                 z0 + 0.1, 0.06)
        for box in self.extras:
            faces += chamfer_box(*box)
        return transform(faces, damage(self, level))

    def windows(self, level):
        cw, cy0, cy1, cz0, cz1 = self.cabin
        inset = 0.03
        band = chamfer_box(-cw - inset, cw + inset, cy0 + 0.06, cy1 - self.cabin_bevel - 0.04,
                           cz0 - inset, cz1 + inset, self.cabin_bevel, caps=False)
        band = transform(band, self.cabin_shape())
        band = shatter(band, level, seed=len(self.name))
        return transform(band, damage(self, level))

    def lights(self, level):
        """Head and tail lamps on the nose and the tail; they break as the car does."""
        w, y0, y1, z0, z1 = self.body
        y = y1 - 0.2 - (self.nose_drop if self.nose_drop else 0.0) * 0.8
        lamps = []
        for side in (-1, 1):
            x = side * (w - 0.3)
            front_broken = level >= 3 or (level == 2 and side > 0)
            if not front_broken:
                lamps += chamfer_box(x - 0.16, x + 0.16, y - 0.07, y + 0.07, z1 - 0.05, z1 + 0.04,
                                     0.03)
            if level < 3 or side < 0:
                ty = y1 - 0.18
                lamps += chamfer_box(x - 0.15, x + 0.15, ty - 0.06, ty + 0.06, z0 - 0.04, z0 + 0.05,
                                     0.03)
        return transform(lamps, damage(self, level))

    def soot(self, level):
        """Dark scorch patches on the paint: none when intact, more and larger with the damage."""
        if level == 0:
            # A speck inside the shell: the holder needs a mesh, and none is to be seen.
            return [[(0.0, 0.5, 0.0), (0.01, 0.5, 0.0), (0.0, 0.51, 0.0)]]
        w, y0, y1, z0, z1 = self.body
        cw, cy0, cy1, cz0, cz1 = self.cabin
        rng = random.Random(len(self.name) * 31 + level)
        count = {1: 4, 2: 8, 3: 14}[level]
        radius = {1: 0.16, 2: 0.24, 3: 0.32}[level]
        spots = []
        for i in range(count):
            kind = i % 4
            if kind == 0:  # the right-hand flank
                spots.append(((w + 0.02, rng.uniform(y0 + 0.18, y1 - 0.14),
                               rng.uniform(z0 + 0.4, z1 - 0.4)), 0))
            elif kind == 1:  # the front deck and the tail
                z = rng.uniform(z1 - 0.9, z1 - 0.3) if i % 8 == 1 else rng.uniform(z0 + 0.2, cz0)
                spots.append(((rng.uniform(-w + 0.3, w - 0.3), y1 + 0.02, z), 1))
            elif kind == 2:  # the roof
                spots.append(((rng.uniform(-cw + 0.25, cw - 0.25), cy1 + 0.02,
                               rng.uniform(cz0 + 0.3, cz1 - 0.3)), 1))
            else:  # the left-hand flank
                spots.append(((-w - 0.02, rng.uniform(y0 + 0.18, y1 - 0.14),
                               rng.uniform(z0 + 0.4, z1 - 0.4)), 0))
        faces = []
        for (centre, axis) in spots:
            r = radius * rng.uniform(0.7, 1.2)
            corners = []
            for k in range(7):
                angle = 2 * math.pi * k / 7
                a, b = math.cos(angle) * r * rng.uniform(0.6, 1.1), math.sin(angle) * r * rng.uniform(0.6, 1.1)
                if axis == 0:
                    corners.append((centre[0], centre[1] + a * 0.7, centre[2] + b))
                else:
                    corners.append((centre[0] + a, centre[1], centre[2] + b))
            outward = (1.0 if centre[0] > 0 else -1.0, 0.0, 0.0) if axis == 0 else (0.0, 1.0, 0.0)
            face = order_around(corners, outward)
            if axis == 1 and centre[1] > y1 + 0.01 and abs(centre[2] - (cz0 + cz1) / 2) < (cz1 - cz0) / 2:
                face = [self.cabin_shape()(p) for p in face]
            faces.append(face)
        return transform(faces, damage(self, level))

    def hood_lid(self, level):
        w, t, length = self.hood
        faces = chamfer_box(-w, w, -t, 0.0, 0.0, length, min(0.08, t / 3))
        return transform(faces, hood_damage(w, t, length, level))


def bump(centre, radius, push):
    """A smooth dent: points near `centre` move by `push`, fading out over `radius`."""

    def fn(p):
        d = math.sqrt(sum((p[i] - centre[i]) ** 2 for i in range(3)))
        k = max(0.0, 1.0 - d / radius)
        k = k * k * (3 - 2 * k)
        return (p[0] + push[0] * k, p[1] + push[1] * k, p[2] + push[2] * k)

    return fn


def jitter(amount, seed):
    def fn(p):
        rng = random.Random(hash_point(p) ^ seed)
        return tuple(p[i] + (rng.random() - 0.5) * 2 * amount for i in range(3))

    return fn


def hash_point(p):
    # Stable across runs and Python versions (no built-in hash of floats).
    return int(round(p[0] * 1000)) * 73856093 ^ int(round(p[1] * 1000)) * 19349663 ^ int(
        round(p[2] * 1000)) * 83492791


def damage(car, level):
    w, y0, y1, z0, z1 = car.body
    cw, cy0, cy1, cz0, cz1 = car.cabin
    steps = []
    if level >= 1:  # dents on the right-hand side, the one the line's camera sees
        steps.append(bump((w, (y0 + y1) / 2 + 0.05, z1 - 0.6), 0.7, (-0.26, -0.06, 0.0)))
        steps.append(bump((w, (y0 + y1) / 2, (z0 + z1) / 2 - 0.2), 0.6, (-0.2, 0.0, 0.0)))
        steps.append(bump((w * 0.5, cy1, cz0 + 0.4), 0.6, (0.0, -0.12, 0.0)))
    if level >= 2:  # a crumpled nose, a roof pushed in and tilted, a caved-in rear corner
        steps.append(bump((0.0, y1, z1 + 0.1), 1.0, (0.08, -0.22, -0.45)))
        steps.append(bump((w * 0.4, cy1, (cz0 + cz1) / 2), 1.0, (0.0, -0.3, 0.0)))
        steps.append(bump((-w, (y0 + y1) / 2, z0 + 0.5), 0.7, (0.22, 0.0, 0.1)))
    if level >= 3:  # crushed: squashed, twisted, rear caved in, every panel bent
        steps.append(bump((0.0, cy1 + 0.1, (cz0 + cz1) / 2), 1.5, (0.0, -0.42, 0.0)))
        steps.append(bump((0.0, y1, z0 - 0.1), 0.9, (0.0, -0.16, 0.4)))
        steps.append(twist((z0 + z1) / 2, z1 - z0, 16.0))
        steps.append(jitter(0.05, 7))

    return chain(steps)


def chain(steps):
    """The deformations one after the other."""

    def fn(p):
        for step in steps:
            p = step(p)
        return p

    return fn


def twist(zc, length, degrees):
    def fn(p):
        angle = math.radians(degrees) * (p[2] - zc) / length
        c, s = math.cos(angle), math.sin(angle)
        return (p[0] * c - p[1] * s * 0.3, p[0] * s * 0.3 + p[1] * c, p[2])

    return fn


def hood_damage(w, t, length, level):
    steps = []
    if level >= 1:
        steps.append(bump((w * 0.3, 0.0, length * 0.55), length * 0.35, (0.0, -0.07, 0.0)))
    if level >= 2:  # the front edge buckles upwards
        steps.append(bump((0.0, 0.0, length + 0.05), length * 0.6, (0.0, 0.14, -0.12)))
    if level >= 3:
        steps.append(bump((-w, 0.0, length * 0.5), length * 0.7, (0.05, 0.2, 0.0)))
        steps.append(jitter(0.03, 11))

    return chain(steps)


def shatter(faces, level, seed):
    """Broken glass: panes drop out of the band as the damage grows."""
    if level < 2:
        return faces
    rng = random.Random(1000 + seed)
    keep = 0.6 if level == 2 else 0.25
    kept = [face for face in faces if rng.random() < keep]
    return kept or faces[:1]


def write_obj(path, faces, comment):
    vertices = []
    index = {}
    lines = []
    for face in faces:
        ids = []
        for p in face:
            key = tuple(round(c, 4) for c in p)
            if key not in index:
                index[key] = len(vertices) + 1
                vertices.append(key)
            ids.append(index[key])
        # Drop corners that collapsed onto their neighbour.
        ids = [v for i, v in enumerate(ids) if v != ids[i - 1]]
        if len(ids) >= 3:
            lines.append("f " + " ".join(str(v) for v in ids))
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write("# " + comment + " (scripts/make_meshes.py)\n")
        for v in vertices:
            out.write("v %s %s %s\n" % tuple(fmt(c) for c in v))
        out.write("s off\n")
        out.write("\n".join(lines) + "\n")


def fmt(value):
    text = "%.4f" % value
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


CARS = [
    # A rounded little hatchback.
    Car("saucy", body=(0.85, 0.28, 0.86, -1.55, 1.6), cabin=(0.74, 0.86, 1.44, -1.4, 0.45),
        hood=(0.78, 0.18, 1.1), bevel=0.18, cabin_bevel=0.2, cabin_taper=(0.16, 0.14, -0.08)),
    # A tall box of a car with a roof rack.
    Car("stonehenge", body=(0.9, 0.32, 0.98, -1.65, 1.65), cabin=(0.84, 0.98, 1.76, -1.6, 0.55),
        hood=(0.82, 0.16, 1.05), bevel=0.08, cabin_bevel=0.08, cabin_taper=(0.04, 0.03, 0.0),
        extras=[(-0.7, -0.56, 1.74, 1.88, -1.45, 0.4, 0.03), (0.56, 0.7, 1.74, 1.88, -1.45, 0.4, 0.03)]),
    # A low, wide wedge with a rear wing.
    Car("hypercar", body=(0.94, 0.22, 0.64, -1.75, 1.75), cabin=(0.72, 0.64, 1.02, -0.95, 0.5),
        hood=(0.8, 0.14, 1.2), bevel=0.14, cabin_bevel=0.14, cabin_taper=(0.3, 0.3, -0.1),
        nose_drop=0.14,
        extras=[(-0.6, -0.48, 0.6, 0.94, -1.6, -1.45, 0.03), (0.48, 0.6, 0.6, 0.94, -1.6, -1.45, 0.03),
                (-0.92, 0.92, 0.92, 1.02, -1.8, -1.35, 0.04)]),
]


def arrow():
    """The tutorial's pointer: an arrow pointing down with its tip at the origin, 8 sides."""
    sides = 8
    faces = []
    tip = (0.0, 0.0, 0.0)
    head_y, head_r = 0.7, 0.55
    shaft_y, shaft_r = 1.7, 0.22
    ring = lambda y, r, k: (r * math.cos(2 * math.pi * k / sides), y,
                            r * math.sin(2 * math.pi * k / sides))
    for k in range(sides):
        a, b = k, (k + 1) % sides
        faces.append([tip, ring(head_y, head_r, a), ring(head_y, head_r, b)])
        faces.append([ring(head_y, head_r, a), ring(head_y, shaft_r, a), ring(head_y, shaft_r, b),
                      ring(head_y, head_r, b)])
        faces.append([ring(head_y, shaft_r, a), ring(shaft_y, shaft_r, a), ring(shaft_y, shaft_r, b),
                      ring(head_y, shaft_r, b)])
    faces.append([ring(shaft_y, shaft_r, k) for k in range(sides)])
    centre = (0.0, 0.9, 0.0)
    return [orient_arrow(face, centre) for face in faces]


def orient_arrow(face, centre):
    # The arrow is not convex at the head's shoulder; point every face away from the axis, or up.
    c = centroid(face)
    outward = (c[0] - 0.0, 0.0, c[2] - 0.0)
    if abs(outward[0]) + abs(outward[2]) < 1e-6:
        outward = (0.0, 1.0, 0.0)
    n = polygon_normal(face)
    if len(face) == 4 and abs(face[0][1] - face[1][1]) < 1e-6 and abs(face[0][1] - face[2][1]) < 1e-6:
        outward = (0.0, -1.0, 0.0)  # the underside of the head, around the shaft
    if dot(n, outward) < 0.0:
        return list(reversed(face))
    return face


def belt_stripes():
    """Dark slats across the belt, 1.5 apart along x from -17 to 11; the belt moves them."""
    faces = []
    x = -17.0
    while x <= 11.0 + 1e-6:
        faces += chamfer_box(x - 0.09, x + 0.09, 0.0, 0.02, -1.2, 1.2, 0.008)
        x += 1.5
    return faces


def main():
    os.makedirs(OUT, exist_ok=True)
    names = {0: "intact", 1: "dented", 2: "battered", 3: "wrecked"}
    for car in CARS:
        for level in range(4):
            for piece, faces in (("body", car.shell(level)), ("windows", car.windows(level)),
                                 ("hood", car.hood_lid(level)), ("lights", car.lights(level)),
                                 ("soot", car.soot(level))):
                write_obj(os.path.join(OUT, "%s_%s_%d.obj" % (car.name, piece, level)), faces,
                          "%s %s, %s" % (car.name, piece, names[level]))
    write_obj(os.path.join(OUT, "pointer_arrow.obj"), arrow(), "tutorial pointer arrow")
    write_obj(os.path.join(OUT, "belt_stripes.obj"), belt_stripes(), "conveyor belt slats")


if __name__ == "__main__":
    main()
