#!/usr/bin/env python3
"""The steps of scripts/screenshot.sh that read and write files: see that script for the whole.

  linger TOUCHES TRACE OUT  copies a touch file recorded by the autoplayer, with the player
                            waiting on the screens it leaves at once (the home screen before
                            PLAY, the result panels before CONTINUE or RETRY), so that each of
                            them stays long enough to be seen. Every touch after a wait moves
                            later by the wait: the game waits for the touch there, so the rest
                            of the run is the same, only later.
  moments KIND=TRACE...     prints "MOMENT SECONDS TRACE" for each moment found in the `--trace`
                            output of the replays (KIND "level" for a level played well,
                            "wreck" for a careless drive), one line per picture, in the order
                            of the strip.
  sheet OUT PICTURES...     puts the pictures side by side in a contact sheet, each captioned
                            with its file name's moment.

The moments come from the trace lines (state changes, touches, damage, the crowd and the
result panel), so that they follow the game when its timings change.
"""
import json
import re
import sys

HOME_WAIT = 2.0
PANEL_WAIT = 2.5

# Seconds from the traced event to each moment's picture: the arm is over the car a second
# after its part is tapped, a gate shows best just before the truck drives through it, the
# traffic a little before it hits, a hit a few frames after.
ARM_AT_WORK = 1.3
LOADING_INTO = 2.6
DRIVE_BEFORE_HIT = 0.6
CHECKPOINT_BEFORE = 0.35
HIT_INTO = 0.12
CROWD_AFTER = 0.4
SELLING_INTO = 2.2
PANEL_OPEN = 1.4
# The sale's income has counted up on the success panel by then.
INCOME_COUNTED = 3.4
HOME_BEFORE_PLAY = 0.6

LINE = re.compile(r"^t=(\d+(?:\.\d+)?) (\w+)(?: (.*))?$")


def read_trace(path):
    """(time, kind, rest) for every trace line; other output (logs, autoplay lines) is skipped."""
    events = []
    with open(path, encoding="utf-8") as stream:
        for line in stream:
            match = LINE.match(line.strip())
            if match:
                events.append((float(match.group(1)), match.group(2), match.group(3) or ""))
    return events


def first(events, kind, test=lambda rest: True):
    for time, what, rest in events:
        if what == kind and test(rest):
            return time
    return None


def damage_changes(events):
    """(time, change) of every damage line, the damage starting from zero each drive."""
    changes = []
    last = 0.0
    for time, what, rest in events:
        if what == "damage":
            value = float(rest)
            changes.append((time, value - last))
            last = value
        elif what == "state" and rest == "Home":
            last = 0.0
    return changes


def assembly_taps(events):
    """The touches while the car is being built; the last three are its body, wheels and engine."""
    start = first(events, "state", lambda s: s == "Assembling")
    end = first(events, "state", lambda s: s == "LoadingCars")
    if start is None or end is None:
        return []
    return [t for t, what, _ in events if what == "tap" and start < t < end]


def need(value, what):
    if value is None:
        sys.exit(f"screenshot_moments: a replay's trace has no {what}; if the game has changed, "
                 "record the replays again with scripts/screenshot.sh --record")
    return value


def level_moments(events):
    """The moments of a level played well: every station, the drive, a gate, the crowd, the sale."""
    moments = []
    assembling = need(first(events, "state", lambda s: s == "Assembling"), "Assembling state")
    moments.append(("home", max(0.05, assembling - HOME_BEFORE_PLAY)))
    taps = assembly_taps(events)
    if len(taps) < 3:
        need(None, "three part taps while the car is built")
    for station, tap in zip(("body", "wheels", "engine"), taps[-3:]):
        moments.append((station, tap + ARM_AT_WORK))
    loading = need(first(events, "state", lambda s: s == "LoadingCars"), "LoadingCars state")
    moments.append(("loading", loading + LOADING_INTO))
    repairs = [time for time, change in damage_changes(events) if change < 0]
    moments.append(("checkpoint", need(repairs[0] if repairs else None, "checkpoint") -
                    CHECKPOINT_BEFORE))
    moments.append(("crowd", need(first(events, "crowd"), "crowd passed") + CROWD_AFTER))
    selling = need(first(events, "state", lambda s: s == "SellingCars"), "SellingCars state")
    moments.append(("selling", selling + SELLING_INTO))
    success = need(first(events, "panel", lambda s: s.startswith("success")), "success panel")
    moments.append(("success", success + INCOME_COUNTED))
    return moments


def wreck_moments(events):
    """The moments of a careless drive: the traffic coming at the truck, the first hit and the
    wrecked truck's result."""
    hits = [time for time, change in damage_changes(events) if change > 0]
    hit = need(hits[0] if hits else None, "hit")
    fail = need(first(events, "panel", lambda s: s == "fail"), "fail panel")
    return [("drive", hit - DRIVE_BEFORE_HIT), ("hit", hit + HIT_INTO),
            ("fail", fail + PANEL_OPEN)]


MOMENTS = {"level": level_moments, "wreck": wreck_moments}
STRIP_ORDER = ["home", "body", "wheels", "engine", "loading", "drive", "hit", "checkpoint",
               "crowd", "selling", "success", "fail"]


def print_moments(pairs):
    found = {}
    for pair in pairs:
        kind, path = pair.split("=", 1)
        found.update((name, (at, path)) for name, at in MOMENTS[kind](read_trace(path)))
    for name in STRIP_ORDER:
        at, path = found[name]
        print(f"{name} {at:.3f} {path}")


def linger(touches_path, trace_path, out_path):
    events = read_trace(trace_path)
    waits = []
    for time, what, rest in events:
        if what == "state" and rest == "Home" and not waits:
            waits.append((0.0, HOME_WAIT))
        elif what == "panel" and rest != "hidden":
            waits.append((time, PANEL_WAIT))
    with open(touches_path, encoding="utf-8") as stream:
        touches = json.load(stream)
    for event in touches["events"]:
        delay = sum(wait for start, wait in waits if event["at"] >= start)
        event["at"] = round(event["at"] + delay, 6)
    with open(out_path, "w", encoding="utf-8") as stream:
        stream.write('{"events": [\n')
        stream.write(",\n".join("  " + json.dumps(e, separators=(",", ":"))
                                for e in touches["events"]))
        stream.write("\n]}\n")


def sheet(out_path, pictures):
    from PIL import Image, ImageDraw, ImageFont

    columns = 6
    width = 180
    caption = 26
    gap = 6
    frames = [Image.open(path).convert("RGB") for path in pictures]
    height = round(frames[0].height * width / frames[0].width)
    rows = (len(frames) + columns - 1) // columns
    strip = Image.new("RGB", (gap + columns * (width + gap), gap + rows * (height + caption + gap)),
                      (31, 36, 48))
    draw = ImageDraw.Draw(strip)
    try:
        font = ImageFont.truetype("assets/fonts/DejaVuSans.ttf", 16)
    except OSError:
        font = ImageFont.load_default()
    for index, (path, frame) in enumerate(zip(pictures, frames)):
        x = gap + (index % columns) * (width + gap)
        y = gap + (index // columns) * (height + caption + gap)
        strip.paste(frame.resize((width, height), Image.LANCZOS), (x, y))
        name = re.sub(r"^\d+_", "", path.rsplit("/", 1)[-1].rsplit(".", 1)[0])
        draw.text((x + width / 2, y + height + caption / 2), name, fill=(255, 255, 255),
                  font=font, anchor="mm")
    strip.save(out_path, optimize=True)


def main(argv):
    if len(argv) >= 2 and argv[1] == "moments":
        print_moments(argv[2:])
    elif len(argv) == 5 and argv[1] == "linger":
        linger(argv[2], argv[3], argv[4])
    elif len(argv) >= 4 and argv[1] == "sheet":
        sheet(argv[2], argv[3:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
