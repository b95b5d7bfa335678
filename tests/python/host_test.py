#!/usr/bin/env python3
"""Runs the reference host examples/host.py against the plugin and its simulated failures.

Usage: host_test.py PLUGIN REPO_ROOT [--standin]

For no simulation and for each of crash, hang and garbage, the host takes five samples with a
short interval and time-out. A simulated failure acts from a plugin's third sample on, so
the host must see exactly two failures of that kind, restart the plugin twice, take samples 1-2, 3-4 and 5 from three different plugin processes, and leave no
plugin running. With --standin (the Linux build) the plugin emulates the example machine with
fans, and the tables must show its groups, fans and power; a plugin that cannot start (an
unreadable profile, or no executable at all) must make the host back off, doubling the
delay, and give up.
"""

import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # keep the source tree clean when run from ctest
from harness import Cases, test_arguments, plugin_env

SAMPLES = 5
HOST_ARGS = ["--samples", str(SAMPLES), "--interval", "0.02", "--timeout", "0.5",
             "--start-timeout", "10", "--backoff", "0.05", "--max-backoff", "1",
             "--max-failures", "3"]
FAILURE_LINE = {
    "crash": re.compile(r"^host: plugin (\d+) crashed \(killed by SIGABRT\)$"),
    "hang": re.compile(r"^host: plugin (\d+) hung \(no reply within 0\.5 s; killed\)$"),
    "garbage": re.compile(r"^host: plugin (\d+) sent a bad line \(not JSON: b'%% not json %%'\)$"),
}
SAMPLE_HEAD = re.compile(r"^sample (\d+) \(plugin (\d+)\): (\d+) sensors$")
STARTED = re.compile(r"^host: started plugin (\d+)$")


def run_host(root, exe, machine, simulate, extra=()):
    host = os.path.join(root, "examples", "host.py")
    started = time.monotonic()
    done = subprocess.run([sys.executable, host, *HOST_ARGS, *extra, exe], capture_output=True,
                          timeout=120, env=plugin_env(machine, simulate), stdin=subprocess.DEVNULL)
    return (done.returncode, done.stdout.decode("utf-8", "replace"),
            done.stderr.decode("utf-8", "replace"), time.monotonic() - started)


def alive(pid):
    """True while the process exists and is not a zombie."""
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        state = subprocess.run(["ps", "-o", "stat=", "-p", str(pid)], capture_output=True,
                               text=True).stdout.strip()
        return bool(state) and not state.startswith("Z")


def case_mode(root, exe, machine, simulate):
    status, out, err, elapsed = run_host(root, exe, machine, simulate)
    problems = []
    if status != 0:
        problems.append(f"host exit status {status}")
    heads = [SAMPLE_HEAD.match(line) for line in out.splitlines()]
    heads = [m for m in heads if m]
    numbers = [int(m.group(1)) for m in heads]
    if numbers != list(range(1, SAMPLES + 1)):
        problems.append(f"sample numbers {numbers}")
    events = err.splitlines()
    started = [int(m.group(1)) for m in map(STARTED.match, events) if m]
    failed = []
    for line in events:
        for kind, pattern in FAILURE_LINE.items():
            m = pattern.match(line)
            if m:
                failed.append((kind, int(m.group(1))))
    restarts = [line for line in events if line.startswith("host: restart ")]

    if simulate is None:
        expected_plugins, expected_failures = 1, []
        groups_of_samples = [list(range(1, SAMPLES + 1))]
    else:
        expected_plugins = 3
        groups_of_samples = [[1, 2], [3, 4], [5]]
        expected_failures = [(simulate, pid) for pid in started[:2]]
    if len(started) != expected_plugins or len(set(started)) != len(started):
        problems.append(f"plugins started {started}, expected {expected_plugins} distinct")
    if failed != expected_failures:
        problems.append(f"failures {failed}, expected {expected_failures}")
    # a good sample in between brings the back-off back to its start
    expected_restarts = [f"host: restart {i} in 0.05 s" for i in range(1, expected_plugins)]
    if restarts != expected_restarts:
        problems.append(f"restarts {restarts}, expected {expected_restarts}")
    if len(started) == expected_plugins:
        served = {int(m.group(1)): int(m.group(2)) for m in heads}
        for pid, group in zip(started, groups_of_samples):
            if [served.get(n) for n in group] != [pid] * len(group):
                problems.append(f"samples {group} not all from plugin {pid}: {served}")
    if events[-1:] != [f"host: {SAMPLES} samples, {expected_plugins - 1} restarts"]:
        problems.append(f"last event {events[-1:]}")
    if simulate == "hang" and elapsed < 1.0:
        problems.append(f"two hangs detected in {elapsed:.2f} s, below twice the 0.5 s time-out")
    left = [pid for pid in started if alive(pid)]
    if left:
        problems.append(f"plugins still running after the host ended: {left}")
    if machine is not None:
        problems += table_problems(out)
    if problems:
        problems.append("host output:\n" + err + out[:2000])
    return problems


def table_problems(out):
    """The example machine has groups, two fans and the system power in every sample."""
    problems = []
    blocks = re.split(r"(?m)^(?=sample \d+ )", out)[1:]
    for block in blocks:
        lines = block.splitlines()
        head = lines[0]
        if not re.search(r"^  group +avg +max +n$", block, re.M):
            problems.append(f"{head}: no group table")
        for group in ("cpu-p", "cpu-e", "cpu-s", "gpu", "soc", "ssd"):
            if not re.search(rf"^  {group} +\d+\.\d\d +\d+\.\d\d +\d+$", block, re.M):
                problems.append(f"{head}: no row for group {group}")
        if len(re.findall(r"^  Fan [12] +\d+ rpm  min \d+  max \d+$", block, re.M)) != 2:
            problems.append(f"{head}: not two fans with min and max")
        if not re.search(r"^  power +\d+\.\d\d W$", block, re.M):
            problems.append(f"{head}: no power")
    return problems


def case_cannot_start(root, exe, machine, expect_detail):
    status, out, err, _ = run_host(root, exe, machine, None)
    problems = []
    if status != 1:
        problems.append(f"host exit status {status}, expected 1")
    if out:
        problems.append(f"host printed samples: {out[:200]!r}")
    failures = [line for line in err.splitlines() if expect_detail.search(line)]
    if len(failures) != 3:
        problems.append(f"{len(failures)} failures matching {expect_detail.pattern}, expected 3")
    events = err.splitlines()
    if "host: giving up after 3 consecutive failures" not in events:
        problems.append("host did not give up after 3 failures")
    restarts = [line for line in events if line.startswith("host: restart ")]
    if restarts != ["host: restart 1 in 0.05 s", "host: restart 2 in 0.10 s"]:
        problems.append(f"back-off does not double between consecutive failures: {restarts}")
    if problems:
        problems.append("host output:\n" + err)
    return problems


def main(argv):
    arguments = test_arguments(argv, "host_test.py")
    if arguments is None:
        return 2
    exe, root, standin = arguments
    machine = os.path.join(root, "profiles", "example-with-fans.profile") if standin else None
    cases = Cases()
    for simulate in (None, "crash", "hang", "garbage"):
        cases.run(f"reference host, VELMORIN_TEMPS_SIMULATE={simulate or '(unset)'}",
                  case_mode, root, exe, machine, simulate)
    cases.run("reference host gives up when the executable is missing", case_cannot_start,
              root, os.path.join(root, "no-such-plugin"), machine,
              re.compile(r"^host: plugin failed to start \(.*No such file"))
    if standin:
        cases.run("reference host gives up when the plugin exits before its handshake",
                  case_cannot_start, root, exe,
                  os.path.join(root, "profiles", "no-such-machine.profile"),
                  re.compile(r"^host: plugin \d+ crashed \(exited with status 2\)$"))
    return cases.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
