#!/usr/bin/env python3
"""Writes assets/animations/citizen.json: the citizens' clips and their controller. The clips
move the body parts of the citizen templates (templates/citizens/): the hips' node "Body" (its
height and lean), "Body/Head", the shoulders "Body/ArmL" and "Body/ArmR" and the hips' joints
"Body/LegL" and "Body/LegR". Every trigger leads from any state to its own clip, which returns
to the idle loop; the bool IsWalking walks. The idle and walk loops key every channel, so that
each clip hands over a whole pose. Run it after changing a clip:
  python3 scripts/make_citizen_animation.py && scripts/format-data.sh
"""

import json
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "animations",
                   "citizen.json")
HIP_HEIGHT = 0.95
LIMBS = ["Body", "Body/Head", "Body/ArmL", "Body/ArmR", "Body/LegL", "Body/LegR"]


def mirror(keys):
    """Keys of the left arm for the right one: the sideways angle turned the other way."""
    return [(t, (x, -y, -z)) for t, (x, y, z) in keys]


def clip(name, length, euler, height=None, loop=False):
    tracks = []
    if height is not None:
        tracks.append({"path": "Body", "property": "position",
                       "keys": [{"time": t, "value": [0, y, 0]} for t, y in height]})
    for path in LIMBS:
        if path in euler:
            tracks.append({"path": path, "property": "euler",
                           "keys": [{"time": t, "value": list(v)} for t, v in euler[path]]})
    return {"name": name, "length": length, "loop": loop, "tracks": tracks}


def still(value, length):
    return [(0, value), (length, value)]


def arms(left, right=None):
    return {"Body/ArmL": left, "Body/ArmR": mirror(left) if right is None else right}


def hops(times, high):
    keys = [(0, HIP_HEIGHT)]
    for up, down in times:
        keys += [(up, HIP_HEIGHT + high), (down, HIP_HEIGHT)]
    return keys


REST_ARM = (0, 0, -4)

CLIPS = [
    clip("Idle", 2.4, {
        "Body": [(0, (0, 0, 0)), (1.2, (0, 0, 1.5)), (2.4, (0, 0, 0))],
        "Body/Head": [(0, (0, 0, 0)), (0.8, (0, 8, 0)), (1.6, (0, -6, 0)), (2.4, (0, 0, 0))],
        **arms([(0, REST_ARM), (1.2, (0, 0, -7)), (2.4, REST_ARM)]),
        "Body/LegL": still((0, 0, 0), 2.4), "Body/LegR": still((0, 0, 0), 2.4),
    }, height=[(0, HIP_HEIGHT), (1.2, HIP_HEIGHT + 0.015), (2.4, HIP_HEIGHT)], loop=True),
    clip("Walk", 0.6, {
        "Body": still((4, 0, 0), 0.6), "Body/Head": still((0, 0, 0), 0.6),
        "Body/ArmL": [(0, (-22, 0, -4)), (0.3, (22, 0, -4)), (0.6, (-22, 0, -4))],
        "Body/ArmR": [(0, (22, 0, 4)), (0.3, (-22, 0, 4)), (0.6, (22, 0, 4))],
        "Body/LegL": [(0, (26, 0, 0)), (0.3, (-26, 0, 0)), (0.6, (26, 0, 0))],
        "Body/LegR": [(0, (-26, 0, 0)), (0.3, (26, 0, 0)), (0.6, (-26, 0, 0))],
    }, height=[(0, HIP_HEIGHT), (0.15, HIP_HEIGHT + 0.04), (0.3, HIP_HEIGHT),
               (0.45, HIP_HEIGHT + 0.04), (0.6, HIP_HEIGHT)], loop=True),
    clip("Wave", 1.5, {
        "Body/Head": [(0, (0, 0, 0)), (0.3, (0, 0, -6)), (1.2, (0, 0, -6)), (1.5, (0, 0, 0))],
        "Body/ArmR": [(0, (0, 0, 4)), (0.2, (0, 0, 150)), (0.45, (0, 0, 122)), (0.7, (0, 0, 160)),
                      (0.95, (0, 0, 122)), (1.2, (0, 0, 155)), (1.5, (0, 0, 4))],
    }),
    clip("Cheer", 1.3, arms([(0, REST_ARM), (0.2, (0, 0, -165)), (1.1, (0, 0, -165)),
                             (1.3, REST_ARM)]),
         height=hops([(0.25, 0.5), (0.75, 1.0)], 0.28)),
    clip("Victory", 1.4, {
        "Body/Head": [(0, (0, 0, 0)), (0.3, (-15, 0, 0)), (1.1, (-15, 0, 0)), (1.4, (0, 0, 0))],
        "Body/ArmR": [(0, (0, 0, 4)), (0.2, (0, 0, 172)), (0.5, (-25, 0, 160)),
                      (0.8, (0, 0, 172)), (1.2, (0, 0, 172)), (1.4, (0, 0, 4))],
    }, height=hops([(0.3, 0.6)], 0.32)),
    clip("Clap", 1.2, arms([(0, REST_ARM), (0.15, (-80, 0, -26)), (0.3, (-80, 0, -6)),
                            (0.45, (-80, 0, -26)), (0.6, (-80, 0, -6)), (0.75, (-80, 0, -26)),
                            (0.9, (-80, 0, -6)), (1.2, REST_ARM)])),
    clip("VictoryTwoHands", 1.5, arms([(0, REST_ARM), (0.2, (0, 0, -140)), (1.3, (0, 0, -140)),
                                       (1.5, REST_ARM)]),
         height=hops([(0.3, 0.6), (0.9, 1.2)], 0.3)),
    clip("Defeat_v1", 1.6, {
        "Body": [(0, (0, 0, 0)), (0.3, (12, 0, 0)), (1.3, (12, 0, 0)), (1.6, (0, 0, 0))],
        "Body/Head": [(0, (0, 0, 0)), (0.3, (35, 0, 0)), (1.3, (35, 0, 0)), (1.6, (0, 0, 0))],
        **arms([(0, REST_ARM), (0.3, (-12, 0, -2)), (1.3, (-12, 0, -2)), (1.6, REST_ARM)]),
    }),
    clip("Defeat_v2", 1.6, {
        "Body": [(0, (0, 0, 0)), (0.4, (0, 0, 4)), (0.8, (0, 0, -4)), (1.2, (0, 0, 4)),
                 (1.6, (0, 0, 0))],
        "Body/Head": [(0, (0, 0, 0)), (0.3, (20, 0, 0)), (1.3, (20, 0, 0)), (1.6, (0, 0, 0))],
        **arms([(0, REST_ARM), (0.25, (-40, 0, -158)), (1.35, (-40, 0, -158)), (1.6, REST_ARM)]),
    }),
    clip("Defeat_v3", 1.8, {
        "Body": [(0, (0, 0, 0)), (0.4, (20, 0, 0)), (1.4, (20, 0, 0)), (1.8, (0, 0, 0))],
        "Body/Head": [(0, (0, 0, 0)), (0.4, (15, 20, 0)), (0.7, (15, -20, 0)), (1.0, (15, 20, 0)),
                      (1.3, (15, -20, 0)), (1.8, (0, 0, 0))],
        **arms([(0, REST_ARM), (0.4, (-25, 0, -2)), (1.4, (-25, 0, -2)), (1.8, REST_ARM)]),
    }, height=[(0, HIP_HEIGHT), (0.4, HIP_HEIGHT - 0.05), (1.4, HIP_HEIGHT - 0.05),
               (1.8, HIP_HEIGHT)]),
    clip("Yelling", 1.3, {
        "Body": [(0, (0, 0, 0)), (0.2, (8, 0, 0)), (1.1, (8, 0, 0)), (1.3, (0, 0, 0))],
        "Body/Head": [(0, (0, 0, 0)), (0.2, (-10, 0, 0)), (1.1, (-10, 0, 0)), (1.3, (0, 0, 0))],
        **arms([(0, REST_ARM), (0.2, (-70, 0, -10)), (0.4, (-95, 0, -10)), (0.6, (-70, 0, -10)),
                (0.8, (-95, 0, -10)), (1.0, (-70, 0, -10)), (1.3, REST_ARM)]),
    }),
    clip("StandingYell", 1.5, {
        "Body": [(0, (0, 0, 0)), (0.25, (-10, 0, 0)), (1.25, (-10, 0, 0)), (1.5, (0, 0, 0))],
        "Body/Head": [(0, (0, 0, 0)), (0.25, (-22, 0, 0)), (1.25, (-22, 0, 0)), (1.5, (0, 0, 0))],
        **arms([(0, REST_ARM), (0.25, (0, 0, -70)), (0.5, (0, 0, -85)), (0.75, (0, 0, -70)),
                (1.0, (0, 0, -85)), (1.25, (0, 0, -70)), (1.5, REST_ARM)]),
    }),
    clip("Laughing", 1.5, {
        "Body": [(0, (0, 0, 0)), (0.25, (-8, 0, 0)), (0.5, (4, 0, 0)), (0.75, (-8, 0, 0)),
                 (1.0, (4, 0, 0)), (1.5, (0, 0, 0))],
        "Body/Head": [(0, (0, 0, 0)), (0.25, (-15, 0, 0)), (0.5, (0, 0, 0)), (0.75, (-15, 0, 0)),
                      (1.0, (0, 0, 0)), (1.5, (0, 0, 0))],
        "Body/ArmR": [(0, (0, 0, 4)), (0.2, (-50, 0, 22)), (1.2, (-50, 0, 22)), (1.5, (0, 0, 4))],
        "Body/ArmL": [(0, REST_ARM), (0.2, (-50, 0, -22)), (1.2, (-50, 0, -22)), (1.5, REST_ARM)],
    }, height=[(0, HIP_HEIGHT), (0.12, HIP_HEIGHT + 0.03), (0.25, HIP_HEIGHT),
               (0.37, HIP_HEIGHT + 0.03), (0.5, HIP_HEIGHT), (0.62, HIP_HEIGHT + 0.03),
               (0.75, HIP_HEIGHT), (1.5, HIP_HEIGHT)]),
]

TRIGGERS = ["Wave", "Cheer", "Victory", "Clap", "VictoryTwoHands", "Defeat_v1", "Defeat_v2",
            "Defeat_v3", "Yelling", "StandingYell", "Laughing"]


def controller():
    transitions = [{"from": "any", "to": "Walk", "conditions": [{"parameter": "IsWalking"}],
                    "duration": 0.1},
                   {"from": "Walk", "to": "Idle",
                    "conditions": [{"parameter": "IsWalking", "mode": "ifNot"}], "duration": 0.15}]
    for name in TRIGGERS:
        transitions.append({"from": "any", "to": name, "conditions": [{"parameter": name}],
                            "duration": 0.12, "canTransitionToSelf": True})
        transitions.append({"from": name, "to": "Idle", "exitTime": 1, "duration": 0.25})
    transitions.append({"from": "any", "to": "Idle", "conditions": [{"parameter": "Idle"}],
                        "duration": 0.2, "canTransitionToSelf": True})
    return {
        "parameters": [{"name": n, "type": "trigger"} for n in TRIGGERS + ["Idle"]] +
                      [{"name": "IsWalking", "type": "bool"}],
        "states": [{"name": c["name"], "clip": c["name"]} for c in CLIPS],
        "defaultState": "Idle",
        "transitions": transitions,
    }


def main():
    with open(OUT, "w", encoding="utf-8") as out:
        json.dump({"clips": CLIPS, "controller": controller()}, out, indent=2)
        out.write("\n")


if __name__ == "__main__":
    main()
