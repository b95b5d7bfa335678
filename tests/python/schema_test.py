#!/usr/bin/env python3
"""Validates the plugin's output against the JSON schemas in docs/schema/.

Usage: schema_test.py PLUGIN REPO_ROOT [--standin]
Exit status 77 when jsonschema is missing.

First checks that the schemas accept hand-made good documents and reject broken ones, so a
pass below means something. Then runs the plugin with a session of "sample", unknown and
quit lines, and with --once, and validates every line. With --standin (the Linux build) this
is done with no machine and under every profile in profiles/; without it, once against the
machine the test runs on. Every reply document is also checked for what a schema cannot
state: group order, and groups that agree with the sensors listed.
"""

import copy
import glob
import json
import os
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source tree clean when run from ctest
from harness import Cases, test_arguments, run_plugin, split_lines

# The interpreter ctest was given may lack the module (a venv made without it): skipped, with
# the reason, as when CMake finds no interpreter that has it.
try:
    from jsonschema import Draft202012Validator
except ImportError:
    print("jsonschema not installed: pip install jsonschema / apt install python3-jsonschema")
    sys.exit(77)

GROUP_ORDER = ["cpu-p", "cpu-e", "cpu-s", "gpu", "soc", "ssd"]
EMPTY_REPLY = b'{"ok":true,"groups":[],"fans":[],"power":{},"sensors":[]}'
HANDSHAKE = b'{"velmorin_plugin":1,"kind":"temperatures","version":"1.0"}'
UNKNOWN = b'{"ok":false,"error":"unknown command"}'

# A full reply: one HID sensor in no group, two SMC keys of cpu-p, one fan, the power.
FULL_REPLY = (
    '{"ok":true,"groups":[{"id":"cpu-p","label":"CPU performance cores","note":"SMC Tp* keys",'
    '"avg":53.75,"max":55.00,"n":2}],"fans":[{"name":"Fan 1","rpm":1200,"min":0,"max":4900}],'
    '"power":{"system_w":12.50},"sensors":[{"name":"HID sensor","group":null,"source":"hid",'
    '"c":35.00},{"name":"Tp01","group":"cpu-p","source":"smc","c":52.50},{"name":"Tp05",'
    '"group":"cpu-p","source":"smc","c":55.00}]}')

# The session sent to the plugin: each line with the kinds of line it must get back.
SESSION = [
    (b"sample\n", ["reply"]),
    (b"sample\n", ["reply"]),
    (b"Sample\n", ["error"]),
    (b"\n", ["error"]),
    (b" sample\n", ["error"]),
    (b"sampl\n", ["error"]),
    (b"sample with words\n", ["reply"]),
    (b"samples\r\n", ["reply"]),
    (b"status\n", ["error"]),
    (b"sample" + b" " * 294 + b"\n", ["reply", "error"]),  # read as 255 + 46 bytes
    (b"sample\n", ["reply"]),
    (b"quit now\n", []),
    (b"sample\n", []),  # after quit: never read
]


def load_schemas(root):
    schemas = {}
    for kind, name in (("handshake", "handshake"), ("reply", "reply"), ("error", "error")):
        with open(os.path.join(root, "docs", "schema", f"{name}.schema.json")) as f:
            schemas[kind] = json.load(f)
    return schemas


def mutated(document, change):
    doc = copy.deepcopy(document)
    change(doc)
    return doc


def bad_replies():
    """Reply documents that each break one rule; the reply schema must reject every one."""
    full = json.loads(FULL_REPLY)
    g = lambda d: d["groups"][0]
    f = lambda d: d["fans"][0]
    s = lambda d, i=1: d["sensors"][i]
    return {
        "ok false": mutated(full, lambda d: d.update(ok=False)),
        "member missing": mutated(full, lambda d: d.pop("power")),
        "extra member": mutated(full, lambda d: d.update(time=1)),
        "group id unknown": mutated(full, lambda d: g(d).update(id="cpu")),
        "group label of another group": mutated(full, lambda d: g(d).update(label="GPU")),
        "group n 0": mutated(full, lambda d: g(d).update(n=0)),
        "group n not integer": mutated(full, lambda d: g(d).update(n=2.5)),
        "group avg a string": mutated(full, lambda d: g(d).update(avg="53.75")),
        "group extra member": mutated(full, lambda d: g(d).update(min=1.0)),
        "group max above 150": mutated(full, lambda d: g(d).update(max=151.0)),
        "seven groups": mutated(full, lambda d: d.update(groups=[g(d)] * 7)),
        "fan 5": mutated(full, lambda d: f(d).update(name="Fan 5")),
        "fan 0": mutated(full, lambda d: f(d).update(name="Fan 0")),
        "fan rpm missing": mutated(full, lambda d: f(d).pop("rpm")),
        "fan min negative": mutated(full, lambda d: f(d).update(min=-1)),
        "five fans": mutated(full, lambda d: d.update(fans=[f(d)] * 5)),
        "power negative": mutated(full, lambda d: d["power"].update(system_w=-0.5)),
        "power extra member": mutated(full, lambda d: d["power"].update(cpu_w=3.0)),
        "sensor source unknown": mutated(full, lambda d: s(d).update(source="usb")),
        "sensor group unknown": mutated(full, lambda d: s(d).update(group="CPU-P")),
        "sensor c 0.5": mutated(full, lambda d: s(d).update(c=0.5)),
        "sensor name too long": mutated(full, lambda d: s(d, 0).update(name="x" * 64)),
        "smc sensor without group": mutated(full, lambda d: s(d).update(group=None)),
        "smc sensor in the wrong group": mutated(full, lambda d: s(d).update(group="gpu")),
        "hid sensor in a cpu group": mutated(full, lambda d: s(d, 0).update(group="cpu-p")),
        "sensor group missing": mutated(full, lambda d: s(d).pop("group")),
    }


def case_schemas_valid(schemas):
    problems = []
    for kind, schema in schemas.items():
        try:
            Draft202012Validator.check_schema(schema)
        except Exception as error:
            problems.append(f"{kind} schema: {error}")
    return problems


def case_schemas_accept(validators):
    good = [
        ("handshake", HANDSHAKE), ("error", UNKNOWN), ("reply", EMPTY_REPLY),
        ("reply", FULL_REPLY.encode()),
        ("reply", b'{"ok":true,"groups":[],"fans":[{"name":"Fan 2","rpm":0}],"power":{},'
                  b'"sensors":[{"name":"NAND CH0 temp","group":"ssd","source":"hid","c":150.00},'
                  b'{"name":"TH0x","group":"ssd","source":"smc","c":1.00}]}'),
    ]
    return [f"{kind} rejected: {text[:60]!r}: {error.message}"
            for kind, text in good for error in validators[kind].iter_errors(json.loads(text))]


def case_schemas_reject(validators):
    problems = [f"reply schema accepts: {name}"
                for name, doc in bad_replies().items() if validators["reply"].is_valid(doc)]
    for kind, doc in (("handshake", {"velmorin_plugin": 2, "kind": "temperatures",
                                     "version": "1.0"}),
                      ("handshake", {"velmorin_plugin": 1, "kind": "fans", "version": "1.0"}),
                      ("error", {"ok": False, "error": "unknown command", "line": "x"})):
        if validators[kind].is_valid(doc):
            problems.append(f"{kind} schema accepts {doc}")
    return problems


def reply_consistency(doc):
    """What the schema cannot state about one valid reply document."""
    problems = []
    ids = [group["id"] for group in doc["groups"]]
    if ids != sorted(ids, key=GROUP_ORDER.index) or len(set(ids)) != len(ids):
        problems.append(f"groups out of order or repeated: {ids}")
    for group in doc["groups"]:
        values = [s["c"] for s in doc["sensors"] if s["group"] == group["id"]]
        if len(values) != group["n"]:
            problems.append(f"group {group['id']}: n {group['n']}, {len(values)} sensors")
        elif group["max"] != max(values) or abs(group["avg"] - sum(values) / len(values)) > 0.0101:
            problems.append(f"group {group['id']}: avg/max {group['avg']}/{group['max']} "
                            f"do not match its sensors {values}")
    counted = {s["group"] for s in doc["sensors"] if s["group"] is not None}
    if counted - set(ids):
        problems.append(f"sensors in groups that are not listed: {sorted(counted - set(ids))}")
    numbers = [int(fan["name"].split()[1]) for fan in doc["fans"]]
    if numbers != sorted(set(numbers)):
        problems.append(f"fans out of order or repeated: {numbers}")
    sources = [s["source"] for s in doc["sensors"]]
    if sources != sorted(sources):  # "hid" sorts before "smc"
        problems.append("an SMC sensor stands before an HID sensor")
    return problems


def check_lines(validators, lines, kinds):
    """Validates each output line as the kind expected; returns problems and the replies."""
    problems, replies = [], []
    if len(lines) != len(kinds):
        problems.append(f"{len(lines)} lines, expected {len(kinds)}: {[l[:40] for l in lines]}")
    for number, (line, kind) in enumerate(zip(lines, kinds), 1):
        where = f"line {number} ({kind})"
        if b"\r" in line:
            problems.append(f"{where}: carriage return")
        try:
            doc = json.loads(line.decode("utf-8"))
        except (UnicodeDecodeError, ValueError) as error:
            problems.append(f"{where}: not UTF-8 JSON ({error}): {line[:60]!r}")
            continue
        problems += [f"{where}: {e.json_path}: {e.message}"
                     for e in validators[kind].iter_errors(doc)]
        if kind == "reply":
            problems += [f"{where}: {p}" for p in reply_consistency(doc)]
            replies.append(doc)
    return problems, replies


def expected_content(profile):
    """What a profile must show in a reply: readings, and fans and power where it has the keys."""
    if profile is None:
        return None
    with open(profile, encoding="utf-8") as f:
        text = f.read()
    return {"fans": 'smc "FNum"' in text, "power": 'smc "PSTR"' in text}


def case_session(exe, validators, machine, expect, exact_empty):
    stdin = b"".join(line for line, _ in SESSION)
    kinds = ["handshake"] + [kind for _, answer in SESSION for kind in answer]
    status, out, err = run_plugin(exe, stdin=stdin, machine=machine)
    lines, problems = split_lines(out)
    if status != 0:
        problems.append(f"exit status {status}")
    if err:
        problems.append(f"wrote to stderr: {err[:200]!r}")
    found, replies = check_lines(validators, lines, kinds)
    problems += found
    if exact_empty:
        problems += [f"reply is not the empty document: {line[:80]!r}"
                     for line, kind in zip(lines, kinds) if kind == "reply" and line != EMPTY_REPLY]
    if expect is not None:
        for number, doc in enumerate(replies, 1):
            if not doc["sensors"] or not doc["groups"]:
                problems.append(f"reply {number}: no sensors or no groups")
            if expect["fans"] and not doc["fans"]:
                problems.append(f"reply {number}: no fans although the profile has FNum")
            if expect["power"] != ("system_w" in doc["power"]):
                problems.append(f"reply {number}: power {doc['power']}, PSTR in profile: "
                                f"{expect['power']}")
    return problems


def case_once(exe, validators, machine, simulate, exact_empty):
    status, out, err = run_plugin(exe, ["--once"], stdin=b"sample\nsample\n", machine=machine,
                                  simulate=simulate)
    lines, problems = split_lines(out)
    if status != 0:
        problems.append(f"exit status {status}")
    if err:
        problems.append(f"wrote to stderr: {err[:200]!r}")
    found, _ = check_lines(validators, lines, ["handshake", "reply"])
    problems += found
    if exact_empty and lines[1:] != [EMPTY_REPLY]:
        problems.append(f"reply is not the empty document: {lines[1:]!r}")
    return problems


def case_bad_profile(exe, root):
    """A profile that cannot be read: one message on stderr, status 2, nothing on stdout."""
    missing = os.path.join(root, "profiles", "no-such-machine.profile")
    status, out, err = run_plugin(exe, stdin=b"sample\n", machine=missing)
    problems = []
    if status != 2:
        problems.append(f"exit status {status}, expected 2")
    if out:
        problems.append(f"wrote to stdout: {out[:80]!r}")
    text = err.decode("utf-8", "replace")
    if not (text.startswith(f"velmorin-temps: {missing}:") and text.count("\n") == 1
            and text.endswith("\n")):
        problems.append(f"stderr is not one 'velmorin-temps: FILE:LINE: ...' line: {text!r}")
    return problems


# Sensor names that the string writer must turn into valid JSON (profile text, then the name
# as it must read after JSON decoding). HID names are CoreFoundation strings, so always UTF-8:
# quotes, backslashes, control characters, characters beyond the BMP; one of 64 bytes or more
# does not fit the plugin's buffer and is reported under the default name.
AWKWARD_NAMES = [
    (r'a\"b\\c\x09d\x0ae', 'a"b\\cde'),
    (r"fine \xe2\x82\xac \xf0\x9f\x8c\xa1 tdie", "fine \u20ac \U0001f321 tdie"),
    ("N" * 61 + r"\xe2\x82\xac", "HID sensor"),
]

# SMC keys are four raw bytes, and discovery takes "Tp" followed by any two: bytes that are no
# UTF-8 reach the reply there.
AWKWARD_KEYS = [
    (r"Tp\x80c", "Tp\ufffdc"),
    (r"Tp\xe2\x82", "Tp\ufffd\ufffd"),
    (r"Tp\xc0\xaf", "Tp\ufffd\ufffd"),
    (r"Tp\xed\xa0", "Tp\ufffd\ufffd"),
    (r"Tp\xf4\x90", "Tp\ufffd\ufffd"),
    (r"Tp\xc3\xa9", "Tp\u00e9"),
    (r'Tp\"\\', 'Tp"\\'),
]


def case_awkward_names(exe, validators, directory):
    profile = os.path.join(directory, "awkward-names.profile")
    with open(profile, "w", encoding="ascii") as f:
        for number, (text, _) in enumerate(AWKWARD_NAMES):
            f.write(f'hid {40 + number} "{text}"\n')
        for number, (key, _) in enumerate(AWKWARD_KEYS):
            f.write(f'smc "{key}" "flt " 4 ={50 + number}\n')
    status, out, err = run_plugin(exe, ["--once"], machine=profile)
    lines, problems = split_lines(out)
    if status != 0 or err:
        problems.append(f"exit status {status}, stderr {err[:200]!r}")
    found, replies = check_lines(validators, lines, ["handshake", "reply"])
    problems += found
    if replies:
        names = [sensor["name"] for sensor in replies[0]["sensors"]]
        expected = [name for _, name in AWKWARD_NAMES + AWKWARD_KEYS]
        problems += [f"name {got!r}, expected {want!r}"
                     for got, want in zip(names, expected) if got != want]
        if len(names) != len(expected):
            problems.append(f"{len(names)} sensors, expected {len(expected)}")
    return problems


def main(argv):
    arguments = test_arguments(argv, "schema_test.py")
    if arguments is None:
        return 2
    exe, root, standin = arguments
    schemas = load_schemas(root)
    validators = {kind: Draft202012Validator(schema) for kind, schema in schemas.items()}
    cases = Cases()
    cases.run("schemas are valid draft 2020-12", case_schemas_valid, schemas)
    cases.run("schemas accept good documents", case_schemas_accept, validators)
    cases.run("schemas reject broken documents", case_schemas_reject, validators)

    if standin:
        machines = [("no machine", None)] + [
            (os.path.basename(p), p)
            for p in sorted(glob.glob(os.path.join(root, "profiles", "*.profile")))]
    else:
        machines = [("this machine", None)]
    for label, machine in machines:
        exact_empty = standin and machine is None
        cases.run(f"session, {label}", case_session, exe, validators, machine,
                  expected_content(machine), exact_empty)
        for simulate in (None, "crash"):
            name = f"--once, {label}" + (f", VELMORIN_TEMPS_SIMULATE={simulate}" if simulate else "")
            cases.run(name, case_once, exe, validators, machine, simulate, exact_empty)
    if standin:
        cases.run("unreadable profile", case_bad_profile, exe, root)
        with tempfile.TemporaryDirectory() as directory:
            cases.run("awkward names give valid JSON", case_awkward_names, exe, validators,
                      directory)
    return cases.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
