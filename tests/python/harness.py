"""Shared helpers of the process-level Python tests: a case runner and the plugin launcher."""

import os
import subprocess
import sys

STANDIN_VARIABLES = ("VELMORIN_TEMPS_MACHINE", "VELMORIN_TEMPS_TRACE", "VELMORIN_TEMPS_SIMULATE")


class Cases:
    """Runs named cases; a case is a function returning a list of problems (empty: passed)."""

    def __init__(self):
        self.passed = 0
        self.failed = 0

    def run(self, name, case, *args):
        try:
            problems = case(*args)
        except Exception as error:  # a case that breaks is a failed case, not a stopped run
            problems = [f"{type(error).__name__}: {error}"]
        if problems:
            self.failed += 1
            print(f"FAIL {name}")
            for problem in problems:
                print(f"     {problem}")
        else:
            self.passed += 1
            print(f"ok   {name}")
        sys.stdout.flush()

    def finish(self):
        print(f"{self.passed} passed, {self.failed} failed")
        return 1 if self.failed or not self.passed else 0


def test_arguments(argv, script):
    """PLUGIN REPO_ROOT [--standin] as (exe, root, standin), or None after the usage line."""
    if len(argv) < 2:
        print(f"usage: {script} PLUGIN REPO_ROOT [--standin]", file=sys.stderr)
        return None
    return argv[0], argv[1], "--standin" in argv[2:]


def plugin_env(machine=None, simulate=None):
    """The test's environment without the plugin's variables, then the ones given."""
    env = {k: v for k, v in os.environ.items() if k not in STANDIN_VARIABLES}
    if machine is not None:
        env["VELMORIN_TEMPS_MACHINE"] = machine
    if simulate is not None:
        env["VELMORIN_TEMPS_SIMULATE"] = simulate
    return env


def run_plugin(exe, args=(), stdin=b"", machine=None, simulate=None, timeout=30):
    """Runs the plugin to its end; returns (exit status, stdout bytes, stderr bytes)."""
    done = subprocess.run([exe, *args], input=stdin, capture_output=True, timeout=timeout,
                          env=plugin_env(machine, simulate))
    return done.returncode, done.stdout, done.stderr


def split_lines(out):
    """The output's lines without their line feeds; a missing last line feed is a problem."""
    problems = []
    if out and not out.endswith(b"\n"):
        problems.append(f"output does not end in a line feed: {out[-60:]!r}")
    lines = out.split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    return lines, problems
