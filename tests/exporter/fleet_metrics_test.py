#!/usr/bin/env python3
"""The exporter's metrics for a fleet, on emulated Macs: which Mac and which build it is, its
own process, and the health a rule can use.

usage: fleet_metrics_test.py MODE EXPORTER PLUGIN REPO_ROOT RECORDER COMPILER

  machine  velmorin_temps_machine_info of every shipped profile, of its recording, of one with
           hostile names and of one the exporter cannot read; build_info; the process_*
           metrics against /proc
  health   velmorin_temps_sensors as the reply's count, the last success's time, and
           velmorin_temps_sample_failures_total by reason for a crash, a hang, garbage, a
           reply of the wrong shape and a plugin that is gone at its restart
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keep the source tree clean when run from ctest
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "python"))
# exporter_test reads EXPORTER, PLUGIN and REPO_ROOT from the same places of the command line.
from exporter_test import PREFIX, Exporter, messages, once, profiles, samples, value  # noqa: E402
from harness import Cases, plugin_env  # noqa: E402

MODE = sys.argv[1] if len(sys.argv) > 1 else ""
EXPORTER, PLUGIN, ROOT, RECORDER = (os.path.abspath(a) for a in sys.argv[2:6]) \
    if len(sys.argv) >= 7 else ("",) * 4
COMPILER = sys.argv[6] if len(sys.argv) >= 7 else ""
REASONS = ("crash", "hang", "garbage", "protocol", "start")

# What each shipped profile names; a profile without machine lines is answered by the stand-in.
SHIPPED = {
    "macbook-air-m1.profile": ("MacBookAir10,1", "Apple M1", "14.6.1"),
    "macbook-air-m2.profile": ("Mac14,2", "Apple M2", "14.6.1"),
    "macbook-pro-16-m4-max.profile": ("Mac16,5", "Apple M4 Max", "15.1"),
}


# A plugin of its own: the handshake, then an empty reply to each sample but from the one
# numbered in $BAD on, whose reply is followed by a line nobody asked for.
EMPTY_PLUGIN = ('echo \'{"velmorin_plugin":1,"kind":"temperatures","version":"9"}\'\n'
                'n=0\n'
                'while read -r command; do\n'
                '  [ "$command" = quit ] && exit 0\n'
                '  n=$((n + 1))\n'
                '  if [ $n -lt "${BAD:-999999}" ]; then\n'
                '    echo \'{"ok":true,"groups":[],"fans":[],"power":{},"sensors":[]}\'\n'
                '  else\n'
                '    printf \'%s\\nx\\n\' \\\n'
                '      \'{"ok":true,"groups":[],"fans":[],"power":{},"sensors":[]}\'\n'
                '  fi\n'
                'done\n')


def write_script(path, text):
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + text)
    os.chmod(path, 0o755)


def standin_names(path):
    u = os.uname()
    return (f"stand-in Mac: {os.path.basename(path)}", "", f"{u.sysname} {u.release}")


def machine_info(got):
    """The one machine_info series as (model, chip, os_version)."""
    series = [dict(k[1]) for k in got if k[0] == PREFIX + "machine_info"]
    if len(series) != 1 or set(series[0]) != {"model", "chip", "os_version"} or \
            value(got, PREFIX + "machine_info", **series[0]) != "1":
        raise AssertionError(f"machine_info series {series}")
    return series[0]["model"], series[0]["chip"], series[0]["os_version"]


def scrape_machine(path):
    with Exporter(machine=path) as e:
        return machine_info(samples(e.scrape()))


def shipped_machines():
    problems = []
    found = {os.path.basename(p) for p in profiles()}
    if not set(SHIPPED) <= found:
        problems.append(f"shipped profiles {sorted(found)} lack {sorted(set(SHIPPED) - found)}")
    with tempfile.TemporaryDirectory() as work:
        for path in profiles():
            name = os.path.basename(path)
            want = SHIPPED.get(name, standin_names(path))
            got = scrape_machine(path)
            if got != want:
                problems.append(f"{name}: machine_info {got}, expected {want}")
            # Its recording names the same machine (where it names none, the stand-in answers
            # for the recording's own file name).
            recording = os.path.join(work, name)
            r = subprocess.run([RECORDER, "-o", recording], capture_output=True, timeout=30,
                               env=plugin_env(path))
            if r.returncode != 0:
                problems.append(f"{name}: recorder status {r.returncode}: {r.stderr!r}")
                continue
            replayed = scrape_machine(recording)
            if replayed != got:
                problems.append(f"{name}: its recording gives {replayed}, the profile {got}")
    return problems


def hostile_names():
    """Names with bytes that are not UTF-8, control bytes, quotes and backslashes, and more
    than a label holds: valid UTF-8 of at most 128 bytes, cut at a character's end; the
    exposition still reads."""
    problems = []
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "hostile.profile")
        with open(path, "w") as f:
            f.write('machine model "a\\"b\\\\c\\x0a\\x7fd"\n'
                    'machine chip "\\xff\\x01' + "\\xc3\\xa9" * 120 + '"\n'
                    'machine os-version "\\xc0\\xaf\\xc1\\xbf\\xe2\\x82"\n'  # C0, C1: overlong
                    'hid 30 x\n')
        got = scrape_machine(path)
        want = ('a"b\\c\ufffd\ufffdd', "\ufffd\ufffd" + "\u00e9" * 61, "\ufffd" * 6)
        if got != want:
            problems.append(f"machine_info {got!r}, expected {want!r}")
        for text in got:
            if len(text.encode()) > 128:
                problems.append(f"a label of {len(text.encode())} bytes")
    return problems


def unreadable_machine():
    """A profile the exporter cannot read (its plugin, a program of its own, needs none): one
    line that says why, and machine_info with every name empty."""
    with tempfile.TemporaryDirectory() as work:
        plugin = os.path.join(work, "plugin")
        write_script(plugin, EMPTY_PLUGIN)
        missing = os.path.join(work, "missing.profile")
        with Exporter(["--plugin", plugin], machine=missing) as e:
            got = machine_info(samples(e.scrape()))
            err = e.stderr()
    problems = []
    if got != ("", "", ""):
        problems.append(f"machine_info {got}")
    line = (f"the machine's names cannot be read: {missing}: cannot "
            "read: No such file or directory")
    if line not in messages(err):
        problems.append(f"standard error {err!r}, expected the line {line!r}")
    return problems


def build_info():
    problems = []
    with Exporter(machine=profiles()[0]) as e:
        got = samples(e.scrape())
    series = [dict(k[1]) for k in got if k[0] == PREFIX + "build_info"]
    if len(series) != 1 or set(series[0]) != {"version", "revision", "branch", "build_date",
                                                "compiler"}:
        return [f"build_info series {series}"]
    labels = series[0]
    version = subprocess.run([EXPORTER, "--version"], capture_output=True, text=True).stdout
    # --version tells what build_info does, as Prometheus's programs tell theirs.
    said = (f"velmorin-temps-exporter, version {labels['version']} (branch: {labels['branch']}, "
            f"revision: {labels['revision']})\n  build date:       {labels['build_date']}\n"
            f"  compiler:         {labels['compiler']}\n  platform:         ")
    if not version.startswith(said) or version.count("\n") != 4:
        problems.append(f"build_info {labels}, --version says {version!r}")
    if not re.fullmatch(r"\d{8}-\d\d:\d\d:\d\d|unknown", labels["build_date"]) or \
            (labels["revision"] == "unknown") != (labels["build_date"] == "unknown"):
        problems.append(f"build_date {labels['build_date']!r}")
    if labels["compiler"] != COMPILER:
        problems.append(f"compiler {labels['compiler']!r}, the build's is {COMPILER!r}")
    # The commit the build was made from: HEAD then, so HEAD or one of its ancestors now;
    # "unknown" only where the tree is no checkout.
    git = shutil.which("git")
    top = subprocess.run([git, "-C", ROOT, "rev-parse", "--show-toplevel"], capture_output=True,
                         text=True) if git else None
    if top is None or top.returncode != 0 or \
            os.path.realpath(top.stdout.strip()) != os.path.realpath(ROOT):
        if labels["revision"] != "unknown":
            problems.append(f"revision {labels['revision']!r} outside a checkout")
    elif len(labels["revision"]) != 40 or subprocess.run(
            [git, "-C", ROOT, "merge-base", "--is-ancestor", labels["revision"], "HEAD"],
            capture_output=True).returncode != 0:
        problems.append(f"revision {labels['revision']!r} is no commit of HEAD's history")
    return problems


def proc_figures(pid):
    """The exporter's own figures as /proc gives them: (cpu seconds, resident bytes, fds,
    soft descriptor limit)."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    cpu = (int(fields[11]) + int(fields[12])) / ticks
    resident = int(fields[21]) * os.sysconf("SC_PAGE_SIZE")
    fds = len(os.listdir(f"/proc/{pid}/fd"))
    with open(f"/proc/{pid}/limits") as f:
        limit = next(line.split()[3] for line in f if line.startswith("Max open files"))
    return cpu, resident, fds, limit


def process_metrics():
    """Each figure as /proc tells it, taken around the scrape: CPU time between the readings
    before and after, memory within 1 MiB of it, the descriptors /proc lists and the scrape's
    own connection, the start within the seconds the test took to start it."""
    problems = []
    before_start = time.time()
    with Exporter(machine=os.path.join(ROOT, "profiles", "macbook-pro-16-m4-max.profile")) as e:
        after_start = time.time()
        deadline = time.monotonic() + 10
        # Enough work for CPU time of several clock ticks, so that its unit shows.
        while proc_figures(e.proc.pid)[0] < 0.1 and time.monotonic() < deadline:
            for _ in range(20):
                e.scrape()
        cpu0, _, _, _ = proc_figures(e.proc.pid)
        got = samples(e.scrape())
        cpu1, resident, _, limit = proc_figures(e.proc.pid)
        fds = len(e.fds())  # once the scrape's connection is closed
    names = ("process_cpu_seconds_total", "process_resident_memory_bytes",
             "process_virtual_memory_bytes", "process_open_fds", "process_max_fds",
             "process_start_time_seconds")
    figures = {n: value(got, n) for n in names}
    if None in figures.values():
        return [f"process metrics missing: {figures}"]
    f = {n: float(v) for n, v in figures.items()}
    if cpu0 < 0.1 or not cpu0 - 0.01 <= f["process_cpu_seconds_total"] <= cpu1 + 0.01:
        problems.append(f"cpu {f['process_cpu_seconds_total']} s, /proc {cpu0} to {cpu1} s")
    if abs(f["process_resident_memory_bytes"] - resident) > 1 << 20:
        problems.append(f"resident {f['process_resident_memory_bytes']}, /proc {resident}")
    if f["process_virtual_memory_bytes"] < f["process_resident_memory_bytes"]:
        problems.append(f"virtual {f['process_virtual_memory_bytes']} below resident")
    if not fds <= f["process_open_fds"] <= fds + 1:
        problems.append(f"open fds {f['process_open_fds']}, /proc lists {fds} and the "
                        "scrape's connection")
    if figures["process_max_fds"] != limit:
        problems.append(f"max fds {figures['process_max_fds']}, /proc says {limit}")
    if not before_start - 2 <= f["process_start_time_seconds"] <= after_start + 1:
        problems.append(f"start {f['process_start_time_seconds']}, started between "
                        f"{before_start} and {after_start}")
    return problems


# --- health --------------------------------------------------------------------------------

def failures(got):
    return {r: value(got, PREFIX + "sample_failures_total", reason=r) for r in REASONS}


def counted(**counts):
    return {r: str(counts.get(r, 0)) for r in REASONS}


def sensors_and_success():
    """The sensors of each profile's reply, 0 for a machine with none; the last success's
    time moves with each good sample and stays, as the count does, over a failure."""
    problems = []
    with tempfile.TemporaryDirectory() as work:
        empty = os.path.join(work, "empty.profile")
        with open(empty, "w") as f:
            f.write("# no SMC, no HID\n")
        for path in profiles() + [empty]:
            _, reply = once(path)
            with Exporter(machine=path) as e:
                got = samples(e.scrape())
            want = str(len(reply["sensors"]))
            if value(got, PREFIX + "sensors") != want:
                problems.append(f"{os.path.basename(path)}: sensors "
                                f"{value(got, PREFIX + 'sensors')}, the reply has {want}")
            if failures(got) != counted():
                problems.append(f"{os.path.basename(path)}: first scrape's failures {failures(got)}")
    path = profiles()[0]
    _, reply = once(path)
    with Exporter(["--sample-timeout", "0.5"], machine=path, simulate="crash") as e:
        stamps = []
        for n in (1, 2, 3):  # the third sample crashes
            before = time.time()
            got = samples(e.scrape())
            after = time.time()
            stamp = float(value(got, PREFIX + "last_success_timestamp_seconds"))
            stamps.append(stamp)
            if n < 3 and not before - 0.01 <= stamp <= after + 0.01:
                problems.append(f"scrape {n}: last success {stamp}, scraped {before} to {after}")
            if value(got, PREFIX + "sensors") != str(len(reply["sensors"])):
                problems.append(f"scrape {n}: sensors {value(got, PREFIX + 'sensors')}")
            time.sleep(0.05)
        if not stamps[0] < stamps[1] == stamps[2]:
            problems.append(f"last success went {stamps}: not moving with good samples, "
                            "or moved by the failure")
    return problems


def by_reason(kind):
    """One failure of KIND: counted under its reason alone."""
    args, simulate, work = ["--sample-timeout", "0.5"], None, tempfile.TemporaryDirectory()
    extra = {}
    plugin = PLUGIN
    if kind in ("crash", "hang", "garbage"):
        simulate = kind
    elif kind == "protocol":
        # Two empty replies, then one with a line nobody asked for after it.
        plugin = os.path.join(work.name, "plugin")
        write_script(plugin, EMPTY_PLUGIN)
        extra = {"BAD": "3"}
    else:
        # The plugin crashes at its third sample and is gone when it is started again.
        plugin = os.path.join(work.name, "plugin")
        shutil.copy(PLUGIN, plugin)
        simulate = "crash"
    problems = []
    with work, Exporter(["--plugin", plugin, *args], machine=profiles()[0],
                        simulate=simulate, extra_env=extra) as e:
        got = samples(e.scrape())
        if failures(got) != counted():
            problems.append(f"first scrape: {failures(got)}")
        e.scrape()
        got = samples(e.scrape())  # the third sample fails
        if kind == "start":
            os.unlink(plugin)
            time.sleep(0.6)  # past the first back-off
            got = samples(e.scrape())
            want = counted(crash=1, start=1)
        else:
            want = counted(**{kind: 1})
        if failures(got) != want or value(got, PREFIX + "up") != "0":
            problems.append(f"failures {failures(got)}, up {value(got, PREFIX + 'up')}; "
                            f"expected {want}, up 0")
    return problems


def main():
    if len(sys.argv) != 7 or MODE not in ("machine", "health"):
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    cases = Cases()
    if MODE == "machine":
        cases.run("machine_info of every shipped profile and of its recording", shipped_machines)
        cases.run("machine_info of hostile names: valid UTF-8, bounded", hostile_names)
        cases.run("machine_info of a profile the exporter cannot read", unreadable_machine)
        cases.run("build_info: version, revision, compiler", build_info)
        cases.run("process metrics as /proc gives them", process_metrics)
    else:
        cases.run("sensors and the last success's time", sensors_and_success)
        for kind in REASONS:
            cases.run(f"sample_failures_total by reason: {kind}", by_reason, kind)
    return cases.finish()


if __name__ == "__main__":
    sys.exit(main())
