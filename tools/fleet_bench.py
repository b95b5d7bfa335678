#!/usr/bin/env python3
"""The cost of a fleet on one Prometheus server: N emulated Macs, each its own exporter and
plugin on 127.0.0.1, the shipped profiles taken in turn, scraped by a real Prometheus that
evaluates the shipped rules, for a stated time.

usage: fleet_bench.py EXPORTER [--macs N] [--seconds S] [--warmup S] [--interval S]
                      [--rules FILE] [--prometheus PROGRAM] [--profile FILE]...

EXPORTER is a build of velmorin-temps-exporter (its plugin beside it, as it starts by default)
in the emulating build. Each Mac is an exporter on a port of its own with
VELMORIN_TEMPS_MACHINE set to a profile (--profile, repeatable; default every profile of the
checkout's profiles/, in turn). Prometheus (Debian's prometheus by default) scrapes them as
the job mac-temperatures that the rules select, and evaluates the rules (--rules; default
examples/prometheus/velmorin-temps.rules.yml) at the same interval (--interval, default 5 s),
its data in a temporary folder. Once every target is up and WARMUP seconds (default 30) have
passed, S seconds (default 180) are measured; then everything is stopped.

Printed: the series a Mac (samples a scrape, by profile, from Prometheus's
scrape_samples_scraped, and the head's series divided by the Macs), the samples appended a
second (prometheus_tsdb_head_samples_appended_total), Prometheus's CPU (/proc) and resident
memory, in all and a Mac, each rule group's evaluation time
(prometheus_rule_group_last_duration_seconds, read every second: the mean and the longest of
the evaluations in the window) in all and a Mac, and the exporters' and plugins' CPU a Mac
(/proc). Exit status 1 when a target is down at the end, a rule evaluation failed, a plugin
was restarted or a rule group was not evaluated in the window; 77 when Prometheus is not
there. Linux only (/proc); every process listens on 127.0.0.1 only.
"""
import argparse
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.parse
import urllib.request

sys.dont_write_bytecode = True  # keep the source tree clean when run from ctest
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
JOB = "mac-temperatures"
TICK = os.sysconf("SC_CLK_TCK")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def cpu_seconds(pid):
    """User and system time of PID, seconds; 0 once it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except OSError:
        return 0.0
    return (int(fields[11]) + int(fields[12])) / TICK


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        return int(re.search(r"VmRSS:\s+(\d+) kB", f.read())[1])


def children(pid):
    out = []
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/children") as f:
                out += [int(p) for p in f.read().split()]
    except OSError:
        pass
    return out


def get(url, timeout=10):
    with urllib.request.urlopen(url, timeout=timeout) as r:
        return r.read().decode()


def query(base, expr):
    url = base + "/api/v1/query?" + urllib.parse.urlencode({"query": expr})
    return json.loads(get(url))["data"]["result"]


def metrics(base):
    """Prometheus's own metrics: {(name, labels text): value}."""
    out = {}
    for line in get(base + "/metrics").split("\n"):
        m = re.match(r"([a-zA-Z_:][\w:]*)(\{[^}]*\})? (\S+)$", line)
        if m:
            out[(m[1], m[2] or "")] = float(m[3])
    return out


def group_of(labels):
    m = re.search(r'rule_group="[^"]*;([^"]*)"', labels)
    return m[1] if m else labels


class Mac:
    """An exporter on 127.0.0.1:PORT on the emulated Mac of PROFILE."""

    def __init__(self, exporter, profile, work, index):
        self.profile = os.path.basename(profile)
        self.log = open(os.path.join(work, f"exporter-{index}.log"), "wb")
        env = dict(os.environ, VELMORIN_TEMPS_MACHINE=profile)
        env.pop("VELMORIN_TEMPS_SIMULATE", None)
        self.port = free_port()
        self.proc = subprocess.Popen([exporter, "--listen", f"127.0.0.1:{self.port}"],
                                     stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
                                     env=env)
        self.target = f"127.0.0.1:{self.port}"

    def answers(self):
        try:
            get(f"http://{self.target}/metrics", timeout=5)
            return True
        except (urllib.error.URLError, OSError):
            return False

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)

    def reap(self):
        try:
            self.proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.log.close()


def start_macs(args, work):
    macs = [Mac(args.exporter, args.profile[i % len(args.profile)], work, i)
            for i in range(args.macs)]
    deadline = time.monotonic() + 60
    for i, mac in enumerate(macs):
        while not mac.answers():
            if mac.proc.poll() is not None or time.monotonic() > deadline:
                # The port may have been taken meanwhile by another program: one more try.
                mac.reap()
                mac = macs[i] = Mac(args.exporter, args.profile[i % len(args.profile)], work, i)
                if not wait_for(mac.answers, 20):
                    raise SystemExit(f"fleet_bench: the exporter on {mac.profile} did not start")
    return macs


def wait_for(condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.2)
    return False


def start_prometheus(args, macs, work):
    port = free_port()
    rules = os.path.abspath(args.rules)
    targets = ", ".join(f"'{m.target}'" for m in macs)
    with open(os.path.join(work, "prometheus.yml"), "w") as f:
        f.write(f"""global:
  scrape_interval: {args.interval}s
  scrape_timeout: {min(args.interval, 10)}s
  evaluation_interval: {args.interval}s
rule_files:
  - '{rules}'
scrape_configs:
  - job_name: {JOB}
    static_configs:
      - targets: [{targets}]
""")
    log = open(os.path.join(work, "prometheus.log"), "wb")
    proc = subprocess.Popen([args.prometheus, "--config.file=prometheus.yml",
                             f"--storage.tsdb.path={os.path.join(work, 'data')}",
                             f"--web.listen-address=127.0.0.1:{port}"],
                            stdin=subprocess.DEVNULL, stdout=log, stderr=log, cwd=work)
    base = f"http://127.0.0.1:{port}"

    def ready():
        try:
            return get(base + "/-/ready", timeout=2) is not None
        except (urllib.error.URLError, OSError):
            return proc.poll() is not None

    if not wait_for(ready, 60) or proc.poll() is not None:
        raise SystemExit(f"fleet_bench: Prometheus did not start (its log: {log.name})")
    return proc, base, log


def up_count(base):
    result = query(base, f'count(up{{job="{JOB}"}} == 1)')
    return int(float(result[0]["value"][1])) if result else 0


def measure(args, macs, proc, base):
    """The figures of the window, as a dictionary."""
    if not wait_for(lambda: up_count(base) == len(macs), max(60, 3 * args.interval)):
        raise SystemExit(f"fleet_bench: {up_count(base)} of {len(macs)} targets up")
    time.sleep(args.warmup)
    plugins = {m: children(m.proc.pid) for m in macs}
    start_metrics = metrics(base)
    start = time.monotonic()
    load_start = os.getloadavg()
    prom_cpu0 = cpu_seconds(proc.pid)
    exporter_cpu0 = sum(cpu_seconds(m.proc.pid) for m in macs)
    plugin_cpu0 = sum(cpu_seconds(p) for ps in plugins.values() for p in ps)
    evaluations = {}  # group: {evaluation timestamp: duration}
    rss = []
    while time.monotonic() - start < args.seconds:
        tick = time.monotonic()
        now = metrics(base)
        for (name, labels), value in now.items():
            if name == "prometheus_rule_group_last_duration_seconds":
                stamp = now.get(("prometheus_rule_group_last_evaluation_timestamp_seconds",
                                 labels))
                if stamp and stamp > 0:
                    evaluations.setdefault(group_of(labels), {})[stamp] = value
        rss.append(rss_kib(proc.pid))
        time.sleep(max(0.0, 1 - (time.monotonic() - tick)))
    elapsed = time.monotonic() - start
    prom_cpu = cpu_seconds(proc.pid) - prom_cpu0
    exporter_cpu = sum(cpu_seconds(m.proc.pid) for m in macs) - exporter_cpu0
    plugin_cpu = sum(cpu_seconds(p) for ps in plugins.values() for p in ps) - plugin_cpu0
    end_metrics = metrics(base)
    restarted = [m.profile for m in macs if children(m.proc.pid) != plugins[m]]

    def delta(name):
        return sum(v for (n, _), v in end_metrics.items() if n == name) - \
            sum(v for (n, _), v in start_metrics.items() if n == name)

    series = {}
    by_target = {m.target: m.profile for m in macs}
    for r in query(base, f'scrape_samples_scraped{{job="{JOB}"}}'):
        profile = by_target.get(r["metric"]["instance"])
        series.setdefault(profile, set()).add(int(float(r["value"][1])))
    first = {}
    for (name, labels), value in start_metrics.items():
        if name == "prometheus_rule_group_last_evaluation_timestamp_seconds":
            first[group_of(labels)] = value
    # Only the evaluations that ended in the window.
    for group, stamps in evaluations.items():
        for stamp in [s for s in stamps if s <= first.get(group, 0)]:
            del stamps[stamp]
    return {"elapsed": elapsed, "load": (load_start, os.getloadavg()), "series": series,
            "head_series": end_metrics.get(("prometheus_tsdb_head_series", ""), 0),
            "samples": delta("prometheus_tsdb_head_samples_appended_total") / elapsed,
            "prom_cpu": prom_cpu / elapsed, "rss": (min(rss), max(rss)),
            "groups": evaluations, "failures": delta("prometheus_rule_evaluation_failures_total"),
            "exporter_cpu": exporter_cpu / elapsed, "plugin_cpu": plugin_cpu / elapsed,
            "up": up_count(base), "restarted": restarted}


def report(args, f):
    n = args.macs
    problems = []
    print(f"fleet_bench: {n} emulated Macs, scrape and rule evaluation every {args.interval} s, "
          f"{f['elapsed']:.0f} s measured after {args.warmup} s of warm-up; {os.cpu_count()} "
          f"CPUs, load average {f['load'][0][0]:.2f} at the start and {f['load'][1][0]:.2f} "
          f"at the end (a shared machine: other work runs beside it)")
    per = ", ".join(f"{p} {'/'.join(str(c) for c in sorted(s))}"
                    for p, s in sorted(f["series"].items(), key=lambda i: min(i[1])))
    print(f"series a Mac: {per}; the head {f['head_series']:.0f} series, "
          f"{f['head_series'] / n:.0f} a Mac")
    print(f"samples appended a second: {f['samples']:,.0f}")
    print(f"Prometheus: CPU {f['prom_cpu']:.3f} cores, {f['prom_cpu'] / n * 1000:.3f} millicores "
          f"a Mac; resident {f['rss'][0] / 1024:.0f} to {f['rss'][1] / 1024:.0f} MB, "
          f"{f['rss'][1] / n:.0f} KB a Mac")
    total_mean = total_max = 0.0
    for group in sorted(f["groups"]):
        durations = list(f["groups"][group].values())
        if len(durations) < 2:
            problems.append(f"rule group {group}: {len(durations)} evaluations in the window")
            continue
        mean, worst = sum(durations) / len(durations), max(durations)
        total_mean, total_max = total_mean + mean, total_max + worst
        print(f"rule group {group}: {len(durations)} evaluations, {mean * 1000:.2f} ms "
              f"(longest {worst * 1000:.2f} ms), {mean / n * 1000:.4f} ms a Mac")
    if not f["groups"]:
        problems.append("no rule group evaluated")
    print(f"rule groups, all: {total_mean * 1000:.2f} ms an evaluation (the longest of each "
          f"summed {total_max * 1000:.2f} ms), {total_mean / n * 1000:.4f} ms a Mac")
    print(f"exporters: {f['exporter_cpu'] / n * 1000:.3f} millicores a Mac; plugins: "
          f"{f['plugin_cpu'] / n * 1000:.3f} millicores a Mac")
    if f["up"] != n:
        problems.append(f"{f['up']} of {n} targets up at the end")
    if f["failures"]:
        problems.append(f"{f['failures']:.0f} rule evaluations failed")
    if f["restarted"]:
        problems.append(f"plugins restarted on {', '.join(f['restarted'])}")
    for p in problems:
        print(f"fleet_bench: {p}")
    return 1 if problems else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("exporter")
    parser.add_argument("--macs", type=int, default=100)
    parser.add_argument("--seconds", type=int, default=180)
    parser.add_argument("--warmup", type=int, default=30)
    parser.add_argument("--interval", type=int, default=5)
    parser.add_argument("--rules", default=os.path.join(ROOT, "examples", "prometheus",
                                                        "velmorin-temps.rules.yml"))
    parser.add_argument("--prometheus", default=shutil.which("prometheus"))
    parser.add_argument("--profile", action="append")
    args = parser.parse_args()
    if not args.prometheus or not os.path.exists(args.prometheus):
        print("fleet_bench: prometheus not found (Debian: apt install prometheus)")
        return 77
    if args.macs < 1 or args.seconds < 1 or args.interval < 1:
        parser.error("--macs, --seconds and --interval take a number above 0")
    if not args.profile:
        folder = os.path.join(ROOT, "profiles")
        args.profile = sorted(os.path.join(folder, p) for p in os.listdir(folder)
                              if p.endswith(".profile"))
    args.exporter = os.path.abspath(args.exporter)
    import resource
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    with tempfile.TemporaryDirectory(prefix="fleet-bench-") as work:
        macs, proc, log = [], None, None
        try:
            macs = start_macs(args, work)
            proc, base, log = start_prometheus(args, macs, work)
            figures = measure(args, macs, proc, base)
        finally:
            if proc is not None and proc.poll() is None:
                proc.send_signal(signal.SIGTERM)
            for mac in macs:
                mac.stop()
            for mac in macs:
                mac.reap()
            if proc is not None:
                try:
                    proc.wait(timeout=30)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
                log.close()
    return report(args, figures)


if __name__ == "__main__":
    sys.exit(main())
