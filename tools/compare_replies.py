#!/usr/bin/env python3
"""Compares two runs of `velmorin-temps --once`: the real machine's and the replay of its
recording in the emulating build. They must list the same sensors (name, group, source, in
order), the same groups and fans, with temperatures within a tolerance, since the two replies
are read moments apart. Exit status 0 when they agree, 1 with the differences otherwise.

usage: compare_replies.py REAL REPLAYED [--tolerance DEGREES]
"""
import argparse
import json
import sys


def reply(path):
    with open(path, "rb") as f:
        lines = f.read().split(b"\n")
    if len(lines) != 3 or lines[2] != b"":
        raise SystemExit(f"{path}: not a handshake and one reply")
    doc = json.loads(lines[1].decode("utf-8"))
    if doc.get("ok") is not True:
        raise SystemExit(f"{path}: the reply is not ok")
    return doc


def compare(real, replayed, tolerance):
    problems = []
    names = lambda doc: [(s["name"], s["group"], s["source"]) for s in doc["sensors"]]
    if names(real) != names(replayed):
        problems.append(f"sensors differ:\n  real     {names(real)}\n  replayed {names(replayed)}")
    else:
        for a, b in zip(real["sensors"], replayed["sensors"]):
            if abs(a["c"] - b["c"]) > tolerance:
                problems.append(f"{a['name']}: {a['c']} against {b['c']}")
    groups = lambda doc: [g["id"] for g in doc["groups"]]
    if groups(real) != groups(replayed):
        problems.append(f"groups differ: {groups(real)} against {groups(replayed)}")
    fans = lambda doc: [f["name"] for f in doc["fans"]]
    if fans(real) != fans(replayed):
        problems.append(f"fans differ: {fans(real)} against {fans(replayed)}")
    if set(real["power"]) != set(replayed["power"]):
        problems.append(f"power differs: {real['power']} against {replayed['power']}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("real")
    parser.add_argument("replayed")
    parser.add_argument("--tolerance", type=float, default=5.0, help="degrees Celsius")
    args = parser.parse_args()
    real, replayed = reply(args.real), reply(args.replayed)
    problems = compare(real, replayed, args.tolerance)
    for p in problems:
        print(p)
    print(f"{len(real['sensors'])} sensors, {len(real['groups'])} groups, {len(real['fans'])} fans:"
          f" {'the same' if not problems else f'{len(problems)} differences'}"
          f" (tolerance {args.tolerance} degrees)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
