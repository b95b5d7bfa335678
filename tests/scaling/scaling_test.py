#!/usr/bin/env python3
"""A fleet past one server: the configurations of examples/prometheus/ for sharding, remote
write and laptops' agents, and the fleet benchmark, against real Prometheus tools.

usage: scaling_test.py MODE REPO_ROOT [EXPORTER]

  configs  promtool check config on every file of examples/prometheus/sharding/ and
           remote-write/ and on the agent variants (agent-*.yml, in agent mode); every one that
           scrapes the Macs' job loads the shipped rules file, by a path relative to itself
  shards   two Prometheus servers on 127.0.0.1 from sharding/shard.yml, server 0 as shipped
           and server 1 changed as the file says, with the same 40 targets: each target is
           kept by exactly one of them, and each keeps some
  bench    tools/fleet_bench.py with 3 emulated Macs for 12 s (EXPORTER): its status is 0 and
           it prints every figure, from every profile's Mac

Exit status 77 (skipped) when promtool, prometheus or the yaml module is missing.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request
import json

sys.dont_write_bytecode = True  # keep the source tree clean when run from ctest
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "python"))
from harness import Cases  # noqa: E402

MODE = sys.argv[1] if len(sys.argv) > 1 else ""
ROOT = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else ""
EXAMPLES = os.path.join(ROOT, "examples", "prometheus")
RULES = os.path.join(EXAMPLES, "velmorin-temps.rules.yml")
JOB = "mac-temperatures"


def load_yaml(path):
    import yaml
    with open(path, encoding="utf-8") as f:
        return yaml.safe_load(f)


def scaling_configs():
    """(path, agent mode) of every configuration for a fleet past one server."""
    out = []
    for folder in ("sharding", "remote-write"):
        for name in sorted(os.listdir(os.path.join(EXAMPLES, folder))):
            if name.endswith(".yml"):
                out.append((os.path.join(EXAMPLES, folder, name), False))
    for name in sorted(os.listdir(EXAMPLES)):
        if name.startswith("agent-") and name.endswith(".yml"):
            out.append((os.path.join(EXAMPLES, name), True))
    return out


def check_config(path, agent):
    problems = []
    argv = ["promtool", "check", "config", *(["--agent"] if agent else []), path]
    r = subprocess.run(argv, capture_output=True, text=True, timeout=60)
    if r.returncode != 0:
        problems.append(f"{' '.join(argv[1:])}: status {r.returncode}\n{r.stdout}{r.stderr}")
    document = load_yaml(path)
    jobs = [s.get("job_name") for s in document.get("scrape_configs", [])]
    rules = [os.path.normpath(os.path.join(os.path.dirname(path), r))
             for r in document.get("rule_files", []) or []]
    if any(os.path.isabs(r) for r in document.get("rule_files", []) or []):
        problems.append(f"{path}: a rules file by an absolute path")
    if JOB in jobs and not agent and rules != [RULES]:
        problems.append(f"{path}: scrapes {JOB} but loads {rules}, not the shipped rules")
    if agent and (JOB not in jobs or not document.get("remote_write")):
        problems.append(f"{path}: an agent without the job {JOB} or remote write")
    return problems


def configs():
    found = scaling_configs()
    folders = {os.path.basename(os.path.dirname(p)) for p, _ in found}
    problems = [] if {"sharding", "remote-write"} <= folders and any(a for _, a in found) \
        else [f"configurations missing: {found}"]
    for path, agent in found:
        problems += check_config(path, agent)
    return problems


def free_port():
    import socket
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def get_json(url):
    with urllib.request.urlopen(url, timeout=5) as r:
        return json.loads(r.read())


def shard_config(number, targets, work):
    """sharding/shard.yml as server NUMBER of it: the shipped file for 0; for another the keep
    step's regex and the shard label set to the number, as the file says. Its targets the
    ones given, its rules the shipped file, no Alertmanager (nothing leaves 127.0.0.1)."""
    import yaml
    document = load_yaml(os.path.join(EXAMPLES, "sharding", "shard.yml"))
    if number != 0:
        document["global"]["external_labels"]["shard"] = str(number)
        keep = [r for r in document["scrape_configs"][0]["relabel_configs"]
                if r.get("action") == "keep"]
        keep[0]["regex"] = str(number)
    document["scrape_configs"][0]["static_configs"] = [{"targets": targets}]
    document["rule_files"] = [RULES]
    document.pop("alerting", None)
    path = os.path.join(work, f"shard-{number}.yml")
    with open(path, "w", encoding="utf-8") as f:
        yaml.safe_dump(document, f)
    return path


def targets_kept(proc, port, count):
    """The instances a Prometheus on PORT scrapes once it has all COUNT targets, kept or
    dropped; None when it does not within 30 s."""
    url = f"http://127.0.0.1:{port}/api/v1/targets"
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline and proc.poll() is None:
        try:
            data = get_json(url)["data"]
            if len(data["activeTargets"]) + len(data["droppedTargets"]) == count:
                return {t["labels"]["instance"] for t in data["activeTargets"]}
        except (urllib.error.URLError, OSError, ValueError):
            pass
        time.sleep(0.2)
    return None


def shards():
    problems = []
    # Ports below 1024 that nothing listens on: the scrapes fail at once, on loopback.
    targets = [f"127.0.0.1:{port}" for port in range(600, 640)]
    with tempfile.TemporaryDirectory() as work:
        kept, servers = [], []
        try:
            # Both started first: each reads its targets some 5 s after its start.
            for number in (0, 1):
                port = free_port()
                data = os.path.join(work, f"data-{number}")
                log = open(os.path.join(work, f"prometheus-{number}.log"), "wb")
                servers.append((subprocess.Popen(
                    ["prometheus", f"--config.file={shard_config(number, targets, work)}",
                     f"--storage.tsdb.path={data}", f"--web.listen-address=127.0.0.1:{port}"],
                    stdin=subprocess.DEVNULL, stdout=log, stderr=log), log, port))
            for number, (proc, log, port) in enumerate(servers):
                got = targets_kept(proc, port, len(targets))
                if got is None:
                    log.flush()
                    with open(log.name, "rb") as f:
                        tail = f.read()[-2000:].decode(errors="replace")
                    return [f"server {number}: its targets not read\n{tail}"]
                kept.append(got)
        finally:
            for proc, log, _ in servers:
                proc.send_signal(signal.SIGTERM)
            for proc, log, _ in servers:
                try:
                    proc.wait(timeout=30)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
                log.close()
    if kept[0] & kept[1]:
        problems.append(f"kept by both servers: {sorted(kept[0] & kept[1])}")
    if kept[0] | kept[1] != set(targets):
        problems.append(f"kept by neither: {sorted(set(targets) - kept[0] - kept[1])}")
    if not kept[0] or not kept[1]:
        problems.append(f"a server keeps none: {len(kept[0])} and {len(kept[1])}")
    return problems


def bench(exporter):
    argv = [sys.executable, os.path.join(ROOT, "tools", "fleet_bench.py"), exporter,
            "--macs", "3", "--seconds", "12", "--warmup", "2", "--interval", "2",
            "--profile", os.path.join(ROOT, "profiles", "macbook-air-m1.profile"),
            "--profile", os.path.join(ROOT, "profiles", "macbook-air-m2.profile"),
            "--profile", os.path.join(ROOT, "profiles", "macbook-pro-16-m4-max.profile")]
    r = subprocess.run(argv, capture_output=True, text=True, timeout=120)
    problems = [] if r.returncode == 0 else [f"fleet_bench: status {r.returncode}"]
    out = r.stdout
    expected = [r"series a Mac: .*macbook-air-m1\.profile \d+.*macbook-air-m2\.profile \d+.*"
                r"macbook-pro-16-m4-max\.profile \d+",
                r"samples appended a second: [1-9]",
                r"Prometheus: CPU \d+\.\d+ cores, .* millicores a Mac; resident [1-9]\d* to",
                r"rule group velmorin-temps\.cpu: \d+ evaluations, \d+\.\d+ ms",
                r"rule groups, all: \d+\.\d+ ms an evaluation.*ms a Mac",
                r"exporters: \d+\.\d+ millicores a Mac; plugins: \d+\.\d+ millicores a Mac"]
    for pattern in expected:
        if not re.search(pattern, out):
            problems.append(f"no line like {pattern!r}")
    if problems:
        problems.append(f"its output:\n{out}{r.stderr}")
    return problems


def main():
    try:
        import yaml  # noqa: F401
    except ImportError:
        print("skipped: Python's yaml module is missing (Debian: python3-yaml)")
        return 77
    needs = {"configs": ["promtool"], "shards": ["prometheus"], "bench": ["prometheus"]}
    if MODE not in needs or not ROOT or (MODE == "bench" and len(sys.argv) < 4):
        print(__doc__, file=sys.stderr)
        return 2
    missing = [p for p in needs[MODE] if shutil.which(p) is None]
    if missing:
        print(f"skipped: {', '.join(missing)} not found (Debian: apt install prometheus)")
        return 77
    cases = Cases()
    if MODE == "configs":
        cases.run("promtool check config, the shipped rules loaded", configs)
    elif MODE == "shards":
        cases.run("hashmod sharding: each Mac on one server", shards)
    else:
        cases.run("the fleet benchmark, 3 Macs", bench, os.path.abspath(sys.argv[3]))
    return cases.finish()


if __name__ == "__main__":
    sys.exit(main())
