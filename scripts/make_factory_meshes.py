#!/usr/bin/env python3
"""Writes the OBJ meshes of the factory under assets/meshes/factory/ (deterministic: the same
files every run, so the output is committed beside this script). Every mesh is modelled at its
size in the world, so that its bevels keep their width: the templates place them unscaled.

  station_floor    the platform a station stands on (its material shows the selection)
  station_housing  the station's machine block, and its top slab
  button_stand     a part button's dark plinth, and its cap (the cap's material shows the choice)
  crate            a wooden crate with its edge boards, a barrel, a pallet
  tyre_stack       the wheels station's pile of tyres and its hubs
  paint_cans       the body station's cans of paint, and their lids
  toolbox          the engine station's tool chest, and its drawer handles
  wall             the factory's back wall with its window openings, its pillars, the eave
  warehouse        the warehouse's walls, its roof and its roll-up door
  silos, chimney   the tall shapes behind the wall that say "factory" from afar, their bands

Run it again after changing a size here:
  python3 scripts/make_factory_meshes.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The shape builders the delivery side's meshes are made with.
from make_delivery_meshes import Mesh, cylinder, gable_roof, rounded_box  # noqa: E402

HEADER = "written by scripts/make_delivery_meshes.py"


def write(mesh, name):
    path = "meshes/factory/" + name + ".obj"
    mesh.write(path)
    full = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", path)
    with open(full, encoding="ascii") as stream:
        text = stream.read()
    with open(full, "w", encoding="ascii") as stream:
        stream.write(text.replace(HEADER, "written by scripts/make_factory_meshes.py", 1))


def merged(*meshes):
    out = Mesh()
    for mesh in meshes:
        out.extend(mesh)
    return out


def slab(x0, x1, y0, y1, z0, z1, bevel):
    """A bevelled box between the given bounds."""
    centre = ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2)
    half = ((x1 - x0) / 2, (y1 - y0) / 2, (z1 - z0) / 2)
    return rounded_box(centre, half, min(bevel, *half))


def station():
    write(slab(-3.3, 3.3, 0, 0.16, -4.2, 4.2, 0.08), "station_floor")
    write(slab(-1.8, 1.8, 0, 1.8, -0.9, 0.9, 0.22), "station_housing")
    write(slab(-1.95, 1.95, 0, 0.18, -1.05, 1.05, 0.08), "station_housing_top")


def part_button():
    write(slab(-0.85, 0.85, 0, 0.2, -0.85, 0.85, 0.08), "button_stand")
    write(slab(-0.72, 0.72, -0.25, 0.25, -0.72, 0.72, 0.16), "button_cap")


def props():
    boards = merged(*(slab(x0, x1, 0, 0.9, z0, z1, 0.03)
                      for x0, x1, z0, z1 in ((-0.47, -0.35, -0.47, 0.47), (0.35, 0.47, -0.47, 0.47),
                                             (-0.47, 0.47, -0.47, -0.35),
                                             (-0.47, 0.47, 0.35, 0.47))))
    write(slab(-0.45, 0.45, 0, 0.9, -0.45, 0.45, 0.07), "crate")
    write(merged(boards, slab(-0.47, 0.47, 0.78, 0.9, -0.47, 0.47, 0.03)), "crate_boards")
    write(merged(cylinder((0, 0, 0), 0.36, 1.0, segments=12),
                 cylinder((0, 0.3, 0), 0.38, 0.08, segments=12),
                 cylinder((0, 0.7, 0), 0.38, 0.08, segments=12)), "barrel")
    write(merged(slab(-0.6, 0.6, 0.1, 0.18, -0.5, 0.5, 0.02),
                 *(slab(-0.6, 0.6, 0, 0.1, z - 0.08, z + 0.08, 0.02) for z in (-0.42, 0, 0.42))),
          "pallet")


def station_props():
    tyres = [cylinder((0, 0.32 * i, 0), 0.46, 0.3, segments=14) for i in range(3)]
    tyres.append(cylinder((0.95, 0, 0.15), 0.46, 0.3, segments=14))
    write(merged(*tyres), "tyre_stack")
    write(merged(cylinder((0, 0.96, 0), 0.2, 0.02, segments=10),
                 cylinder((0.95, 0.3, 0.15), 0.2, 0.02, segments=10)), "tyre_hubs")
    cans = [((0, 0), 0.0), ((0.62, 0.12), 0.0), ((0.3, -0.5), 0.0), ((0.28, -0.1), 0.56)]
    write(merged(*(cylinder((x, y, z), 0.28, 0.52, segments=10) for (x, z), y in cans)),
          "paint_cans")
    write(merged(*(cylinder((x, y + 0.52, z), 0.29, 0.04, segments=10) for (x, z), y in cans)),
          "paint_lids")
    write(slab(-0.6, 0.6, 0, 1.1, -0.35, 0.35, 0.06), "toolbox")
    write(merged(*(slab(-0.3, 0.3, y, y + 0.05, -0.4, -0.34, 0.01) for y in (0.3, 0.6, 0.9))),
          "toolbox_handles")


def building():
    # The back wall runs along x behind the stations, with window openings between the pillars
    # (every 8 units, where the stations are) so that the sky's light shows through them.
    parts = [slab(-20, 20, 0, 1.6, -0.3, 0.3, 0.08), slab(-20, 20, 3.6, 5.2, -0.3, 0.3, 0.08)]
    edges = [-20, -17.4, -14.6, -9.4, -6.6, -1.4, 1.4, 6.6, 9.4, 14.6, 17.4, 20]
    for x0, x1 in zip(edges[0::2], edges[1::2]):
        parts.append(slab(x0, x1, 1.6, 3.6, -0.3, 0.3, 0.04))
    write(merged(*parts), "wall")
    # The pillars between the windows, one mesh (one draw) for all six.
    write(merged(*(slab(x - 0.5, x + 0.5, 0, 6.0, -0.5, 0.5, 0.12)
                   for x in (-20, -12, -4, 4, 12, 20))), "pillars")
    write(slab(-20.6, 20.6, 0, 0.5, -0.5, 0.5, 0.12), "eave")
    write(slab(-4, 4, 0, 5, -5.5, 5.5, 0.2), "warehouse_walls")
    write(merged(gable_roof((0, 5, 0), 4.0, 5.5, 1.6, 0.4)), "warehouse_roof")
    slats = [slab(-0.05, 0.08, y, y + 0.28, -1.8, 1.8, 0.03) for y in
             [0.1 + 0.34 * i for i in range(7)]]
    write(merged(*slats), "warehouse_door")


SILOS = ((0, 0), (3.8, 1.2))  # where the two silos stand, from the left one


def skyline():
    write(merged(*(merged(cylinder((x, 0, z), 1.6, 8.0, segments=14),
                          cylinder((x, 8.0, z), 1.7, 1.4, segments=14, top_radius=0.3))
                   for x, z in SILOS)), "silos")
    write(merged(*(cylinder((x, y, z), 1.63, 0.35, segments=14)
                   for x, z in SILOS for y in (2.4, 5.2))), "silo_bands")
    write(cylinder((0, 0, 0), 1.0, 12.0, segments=12, top_radius=0.7), "chimney")
    write(merged(*(cylinder((0, y, 0), 0.99 - 0.3 * y / 12 + 0.04, 1.0, segments=12,
                            top_radius=0.99 - 0.3 * (y + 1) / 12 + 0.04)
                   for y in (6.5, 9.5, 11.0))), "chimney_bands")


def main():
    station()
    part_button()
    props()
    station_props()
    building()
    skyline()


if __name__ == "__main__":
    main()
