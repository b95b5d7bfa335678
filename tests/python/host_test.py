#!/usr/bin/env python3
"""Runs the reference host examples/host.py against the plugin's simulated failures and
against a fake plugin for each row of the failure table of docs/protocol.md.

Usage: host_test.py PLUGIN REPO_ROOT [--standin]

For no simulation and for each of crash, hang and garbage, the host takes five samples with a
short interval and time-out. A simulated failure acts from a plugin's third sample on, so
the host must see exactly two failures of that kind, restart the plugin twice (the good
replies in between bring the back-off and the count back to their start), take samples 1-2, 3-4 and 5 from
three different plugin processes, and leave no plugin running. With --standin (the Linux
build) the plugin emulates the example machine with fans, and the tables must show its
groups, fans and power; a profile it cannot read must be a permanent failure.

Then each row of the failure table, with fake_plugin.py or a spawn that fails: the host must
keep the plugin, report it as permanent and give up at once, or restart it after the
doubling back-off and give up after --max-failures consecutive failures, as the row says.
"""

import concurrent.futures
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keep the source tree clean when run from ctest
from harness import Cases, test_arguments, plugin_env

SAMPLES = 5
HOST_ARGS = ["--samples", str(SAMPLES), "--interval", "0.02", "--timeout", "0.5",
             "--start-timeout", "10", "--backoff", "0.05", "--max-backoff", "1",
             "--max-failures", "2"]  # two failures in all, a good reply between: never reached
FAILURE_LINE = {
    "crash": re.compile(r"^host: plugin (\d+) crashed \(killed by SIGABRT\)$"),
    "hang": re.compile(r"^host: plugin (\d+) hung \(no line within 0\.5 s; killed\)$"),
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


def case_permanent_real(root, exe, machine, expect_detail):
    """The real plugin, or its absence, where the table says: reported, not started again."""
    status, out, err, _ = run_host(root, exe, machine, None)
    events = err.splitlines()
    problems = permanent_problems(status, events, expect_detail)
    if out:
        problems.append(f"host printed samples: {out[:200]!r}")
    if problems:
        problems.append("host output:\n" + err)
    return problems


# The failure table of docs/protocol.md, row by row: the fake plugin (fake_plugin.py) or the
# spawn error of each row, and the action the host must take.
#   kept       the plugin is kept: two samples from one process, stopped with quit
#   permanent  reported once and never started again; the host gives up at once
#   restarted  the word and detail of each failure; with --max-failures 3, two restarts after
#              0.05 and 0.10 s, then the host gives up
ROWS = [
    ("good", "kept", None, None),
    ("longest-line", "kept", None, None),
    ("spawn ENOENT", "permanent", "cannot be used", r"spawn: ENOENT"),
    ("spawn EACCES", "permanent", "cannot be used", r"spawn: EACCES"),
    ("spawn ENOEXEC", "permanent", "cannot be used", r"spawn: ENOEXEC"),
    ("spawn EPERM", "permanent", "cannot be used", r"spawn: EPERM"),
    ("spawn EAGAIN", "restarted", "failed to start", r"spawn: EAGAIN"),
    ("spawn ENOMEM", "restarted", "failed to start", r"spawn: ENOMEM"),
    ("no-handshake", "restarted", "failed to start", r"before its handshake: no line within 1\.5 s"),
    ("handshake-not-json", "permanent", "cannot be used", r"not JSON"),
    ("handshake-not-object", "permanent", "cannot be used", r"not a JSON object"),
    ("handshake-protocol-2", "permanent", "cannot be used", r"protocol 2, not 1"),
    ("handshake-kind", "permanent", "cannot be used", r"kind 'fans', not 'temperatures'"),
    ("handshake-stray", "permanent", "cannot be used", r"stray or missing member"),
    ("handshake-missing", "permanent", "cannot be used", r"stray or missing member"),
    ("handshake-twice", "permanent", "cannot be used", r"not JSON"),
    ("handshake-true", "permanent", "cannot be used", r"no JSON integer"),
    ("handshake-float", "permanent", "cannot be used", r"no JSON integer"),
    ("exit-2-at-start", "permanent", "cannot be used", r"before its handshake: exited with status 2$"),
    ("exit-1-at-start", "restarted", "failed to start", r"before its handshake: exited with status 1$"),
    ("signal-at-start", "restarted", "failed to start", r"before its handshake: killed by SIGILL$"),
    ("partial-handshake", "restarted", "failed to start", r"exited with status 0 \(partial line"),
    ("crash", "restarted", "crashed", r"^killed by SIGABRT$"),
    ("partial-line", "restarted", "crashed", r"^killed by SIGABRT \(partial line"),
    ("hang", "restarted", "hung", r"^no line within 0\.5 s; killed$"),
    ("garbage", "restarted", "sent a bad line", r"^not JSON: b'%% not json %%'$"),
    ("not-utf8", "restarted", "sent a bad line", r"^not JSON"),
    ("unknown-command-reply", "restarted", "sent a bad line", r"^not a reply document"),
    ("reply-stray-member", "restarted", "sent a bad line", r"^not a reply document"),
    ("reply-array", "restarted", "sent a bad line", r"^not a reply document"),
    ("oversize-line", "restarted", "sent a bad line", r"^no line feed in 262144 bytes$"),
    ("two-lines", "restarted", "wrote output no command asked for", r"^more than one line"),
]
# Limits with room for a Python fake on a loaded machine.
ROW_ARGS = ["--samples", "2", "--interval", "0", "--timeout", "0.5", "--start-timeout", "1.5",
            "--backoff", "0.05", "--max-backoff", "1", "--max-failures", "3"]
FAILURE_EVENT = re.compile(r"^host: plugin (?:\d+ )?(cannot be used|failed to start|crashed|hung|"
                           r"sent a bad line|wrote output no command asked for) \((.*)\)$")
# Runs the host with a spawn that fails with the errno named in argv[1].
FAILING_SPAWN = """import errno, os, sys
sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv[2])
import host
def spawn(path):
    code = getattr(errno, sys.argv[1])
    raise OSError(code, os.strerror(code))
host.spawn = spawn
sys.exit(host.main(sys.argv[3:]))
"""


# The row of docs/protocol.md's failure table that each case is of.
TABLE_ROW = {
    "spawn ENOENT": "spawn: the file",
    "spawn EACCES": "spawn: the file",
    "spawn ENOEXEC": "spawn: the file",
    "spawn EPERM": "spawn: the file",
    "spawn EAGAIN": "spawn: the moment",
    "spawn ENOMEM": "spawn: the moment",
    "no-handshake": "no handshake in time",
    "handshake-not-json": "handshake not JSON",
    "handshake-not-object": "handshake not JSON",
    "handshake-twice": "handshake not JSON",
    "handshake-protocol-2": "another protocol",
    "handshake-kind": "another kind",
    "handshake-stray": "stray or missing member",
    "handshake-missing": "stray or missing member",
    "handshake-true": "`velmorin_plugin` not an integer",
    "handshake-float": "`velmorin_plugin` not an integer",
    "exit-2-at-start": "exit status 2 at start",
    "exit-1-at-start": "other end at start",
    "signal-at-start": "other end at start",
    "partial-handshake": "other end at start",
    "crash": "crash",
    "partial-line": "crash",
    "hang": "hang",
    "garbage": "garbage",
    "not-utf8": "garbage",
    "unknown-command-reply": "garbage",
    "reply-stray-member": "garbage",
    "reply-array": "garbage",
    "oversize-line": "oversize line",
    "two-lines": "output unasked",
}


def case_table(root):
    """The failure table of docs/protocol.md says for each row what the cases above check."""
    with open(os.path.join(root, "docs", "protocol.md"), encoding="utf-8") as f:
        lines = f.read().split("\n")
    head = lines.index("| row | what goes wrong | what the host sees | action |")
    actions = {}
    for line in lines[head + 2:]:
        if not line.startswith("|"):
            break
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        actions[cells[0]] = cells[-1]
    problems = []
    for row, action, _, _ in ROWS:
        if row not in TABLE_ROW:
            continue
        said = actions.get(TABLE_ROW[row], "")
        if not re.search(rf"\b{action}\b", said):
            problems.append(f"the table's row {TABLE_ROW[row]!r} says {said!r}, the host: {action}")
    for name in set(actions) - set(TABLE_ROW.values()) - {"quit ignored", "the host is stopped"}:
        problems.append(f"no case runs the table's row {name!r}")
    return problems


def failures_of(events):
    return [m.groups() for m in map(FAILURE_EVENT.match, events) if m]


def permanent_problems(status, events, detail):
    problems = []
    if status != 1:
        problems.append(f"host exit status {status}, expected 1")
    failed = failures_of(events)
    if len(failed) != 1 or failed[0][0] != "cannot be used" or not re.search(detail, failed[0][1]):
        problems.append(f"failures {failed}, expected one 'cannot be used' matching {detail}")
    if [e for e in events if e.startswith("host: restart ")] or len(started_pids(events)) > 1:
        problems.append("a permanent failure was started again")
    if "host: giving up at once: starting it again would fail the same way" not in events:
        problems.append("the host did not give up at once")
    return problems


def started_pids(events):
    return [int(m.group(1)) for m in map(STARTED.match, events) if m]


def run_row(root, row, folder):
    """Runs the host on one row; (exit status, events, samples printed, seconds)."""
    host = os.path.join(root, "examples", "host.py")
    fake = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fake_plugin.py")
    env = plugin_env()
    env["VT_FAKE_ROW"] = row
    plugin = os.path.join(folder, "plugin")
    if row.startswith("spawn "):
        code = row.split()[1]
        if code in ("ENOENT", "EACCES", "ENOEXEC"):
            command = [sys.executable, host, *ROW_ARGS]
            plugin = os.path.join(folder, code)
            if code != "ENOENT":
                with open(plugin, "w") as f:
                    f.write("no program, and no #! line\n")
                os.chmod(plugin, 0o644 if code == "EACCES" else 0o755)
        else:
            command = [sys.executable, "-c", FAILING_SPAWN, code,
                       os.path.join(root, "examples"), *ROW_ARGS]
    else:
        with open(plugin, "w") as f:
            f.write(f"#!/bin/sh\nexec '{sys.executable}' '{fake}'\n")
        os.chmod(plugin, 0o755)
        command = [sys.executable, host, *ROW_ARGS]
    started = time.monotonic()
    done = subprocess.run([*command, plugin], capture_output=True, timeout=60, env=env,
                          stdin=subprocess.DEVNULL)
    return (done.returncode, done.stderr.decode("utf-8", "replace").splitlines(),
            done.stdout.decode("utf-8", "replace"), time.monotonic() - started)


def case_row(root, row, action, word, detail):
    with tempfile.TemporaryDirectory() as folder:
        status, events, out, elapsed = run_row(root, row, folder)
    started = started_pids(events)
    problems = []
    if action == "kept":
        if status != 0 or failures_of(events) or len(started) != 1:
            problems.append(f"status {status}, failures {failures_of(events)}, plugins {started}")
        heads = [m.group(2) for m in map(SAMPLE_HEAD.match, out.splitlines()) if m]
        if started and heads != [str(started[0])] * 2:
            problems.append(f"samples from plugins {heads}, expected two from {started}")
        if f"host: stopped plugin {started[0] if started else '?'} (exited with status 0)" not in events:
            problems.append("the plugin was not stopped with quit")
    elif action == "permanent":
        problems += permanent_problems(status, events, detail)
    else:
        failed = failures_of(events)
        if status != 1 or len(failed) != 3 or any(
                w != word or not re.search(detail, d) for w, d in failed):
            problems.append(f"status {status}, failures {failed}, expected 3 of '{word}' "
                            f"matching {detail}")
        restarts = [e for e in events if e.startswith("host: restart ")]
        if restarts != ["host: restart 1 in 0.05 s", "host: restart 2 in 0.10 s"]:
            problems.append(f"restarts {restarts}, expected after 0.05 and 0.10 s")
        if "host: giving up after 3 consecutive failures" not in events:
            problems.append("the host did not give up after 3 failures")
        if elapsed < 0.15:
            problems.append(f"done in {elapsed:.2f} s, less than the back-off of 0.15 s")
    left = [pid for pid in started if alive(pid)]
    if left:
        problems.append(f"plugins still running after the host ended: {left}")
    if problems:
        problems.append("host events:\n" + "\n".join(events))
    return problems


def case_quit_ignored(root):
    """A plugin that ignores quit is killed once the stop time-out has passed."""
    with tempfile.TemporaryDirectory() as folder:
        status, events, _, elapsed = run_row(root, "quit-ignored", folder)
    started = started_pids(events)
    problems = []
    want = f"host: stopped plugin {started[0] if started else '?'} (no exit within 0.5 s of quit; killed)"
    if status != 0 or want not in events:
        problems.append(f"status {status}, expected 0 and {want!r}")
    if elapsed < 0.5:
        problems.append(f"killed after {elapsed:.2f} s, before the 0.5 s stop time-out")
    if [pid for pid in started if alive(pid)]:
        problems.append("the plugin is still running")
    return problems + (["host events:\n" + "\n".join(events)] if problems else [])


def case_interrupted(root, signal_number):
    """The host's own SIGINT (to its whole process group, as a terminal's ^C) or SIGTERM:
    the plugin, in a group of its own, is told to quit and exits with status 0."""
    host = os.path.join(root, "examples", "host.py")
    fake = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fake_plugin.py")
    env = plugin_env()
    env["VT_FAKE_ROW"] = "good"
    with tempfile.TemporaryDirectory() as folder:
        plugin = os.path.join(folder, "plugin")
        with open(plugin, "w") as f:
            f.write(f"#!/bin/sh\nexec '{sys.executable}' '{fake}'\n")
        os.chmod(plugin, 0o755)
        proc = subprocess.Popen([sys.executable, host, "--interval", "0.05", plugin], env=env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, start_new_session=True)
        try:
            proc.stdout.readline()  # the first sample is there: the plugin runs
            os.killpg(proc.pid, signal_number)
            out, err = proc.communicate(timeout=30)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
    events = err.decode("utf-8", "replace").splitlines()
    started = started_pids(events)
    problems = []
    want = f"host: stopped plugin {started[0] if started else '?'} (exited with status 0)"
    if proc.returncode != 0 or want not in events:
        problems.append(f"status {proc.returncode}, expected 0 and {want!r}")
    if [pid for pid in started if alive(pid)]:
        problems.append("the plugin is still running")
    return problems + (["host events:\n" + "\n".join(events)] if problems else [])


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
    if standin:
        cases.run("reference host, a profile the plugin cannot read: permanent",
                  case_permanent_real, root, exe,
                  os.path.join(root, "profiles", "no-such-machine.profile"),
                  r"before its handshake: exited with status 2$")
    # The rows run four at a time, each in processes of its own; their reports in order.
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        done = [(row, action, pool.submit(case_row, root, row, action, word, detail))
                for row, action, word, detail in ROWS]
        for row, action, future in done:
            cases.run(f"failure table: {row}: {action}", future.result)
    cases.run("failure table: docs/protocol.md says what the host does", case_table, root)
    cases.run("failure table: quit ignored: killed after the stop time-out", case_quit_ignored,
              root)
    cases.run("failure table: the host's SIGINT to its group: the plugin quits",
              case_interrupted, root, signal.SIGINT)
    cases.run("failure table: the host's SIGTERM: the plugin quits", case_interrupted, root,
              signal.SIGTERM)
    return cases.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
