#!/usr/bin/env python3
"""Writes two OBJ meshes into assets/meshes/: the tutorial's pointer arrow and the slats that run
along the conveyor belt. (The vehicles are model files of kit parts under assets/models/.)

Deterministic: the same script writes the same files. Run it from anywhere:
    python3 scripts/make_meshes.py
"""

import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "meshes")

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
    write_obj(os.path.join(OUT, "pointer_arrow.obj"), arrow(), "tutorial pointer arrow")
    write_obj(os.path.join(OUT, "belt_stripes.obj"), belt_stripes(), "conveyor belt slats")


if __name__ == "__main__":
    main()
