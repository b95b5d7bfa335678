#!/usr/bin/env python3
"""The Python tests under an interpreter that lacks the modules they need (as a venv made
without them): each must exit with status 77, which ctest shows as skipped, and say which
module is missing, not fail with a traceback.

usage: missing_module_test.py PLUGIN RECORDER REPO_ROOT
The interpreter is this one with -S: no site-packages, so neither jsonschema nor PyYAML.
Plain Python 3 standard library; exit status 77 when -S still finds one of the modules.
"""
import os
import subprocess
import sys

sys.dont_write_bytecode = True
from harness import Cases

PLUGIN, RECORDER, ROOT = (os.path.abspath(a) for a in sys.argv[1:4])
BARE = [sys.executable, "-S", "-E", "-B"]  # -B: no bytecode in the source tree

# Each test script, the module it needs, its arguments.
SCRIPTS = [
    ("schema_test.py", "jsonschema", [PLUGIN, ROOT, "--standin"]),
    ("macos_job_test.py", "yaml", [PLUGIN, RECORDER, ROOT]),
]


def skipped(script, module, args):
    done = subprocess.run(BARE + [os.path.join(ROOT, "tests", "python", script), *args],
                          capture_output=True, timeout=60)
    out, err = done.stdout.decode(errors="replace"), done.stderr.decode(errors="replace")
    problems = []
    if done.returncode != 77:
        problems.append(f"status {done.returncode}, not 77")
    name = "PyYAML" if module == "yaml" else module
    if not out.startswith(f"{name} not installed: "):
        problems.append(f"no reason on standard output: {out[:200]!r}")
    if err:
        problems.append(f"standard error: {err[-300:]!r}")
    return problems


def main():
    for _, module, _ in SCRIPTS:
        if subprocess.run(BARE + ["-c", f"import {module}"], capture_output=True).returncode == 0:
            print(f"{sys.executable} -S finds {module}: nothing to test")
            return 77
    cases = Cases()
    for script, module, args in SCRIPTS:
        cases.run(f"{script} without {module}: skipped", skipped, script, module, args)
    return cases.finish()


if __name__ == "__main__":
    sys.exit(main())
