#!/usr/bin/env python3
"""velmorin-temps-exporter as Prometheus and its operators meet it, on emulated Macs.

usage: exporter_test.py MODE EXPORTER PLUGIN REPO_ROOT

  metrics     every shipped profile (profiles/*.profile, as found now) and two made here: the
              first scrape holds exactly the plugin's --once reply, value for value, and
              nothing the reply lacks; the command line
  promtool    `promtool check metrics` on what /metrics serves, for every profile, and while
              the plugin is down
  prometheus  a Prometheus server on 127.0.0.1 scrapes one exporter per profile every second;
              its HTTP API gives each group's average as the plugin's own reply for that
              profile
  faults      crash, hang and garbage are seen within the sample time limit, the scrape
              still answers, the plugin comes back after its back-off, which doubles while
              it cannot start; a plugin that cannot be started at all ends the exporter with
              status 2 and one line
  contained   a fake plugin (fake_plugin.py) that lies: bad replies (numbers out of the protocol's
              ranges among them) and the ranges' edges, output nobody asked for,
              lines at and over the limit, lines that could blow up the parse (peak memory);
              a plugin that leaves a child behind; SIGHUP's restart; the back-off's ceiling
  leaks       200 scrapes, 20 at once, on one plugin process, the exporter holding an
              inherited descriptor: no descriptor and no child more afterwards, and the
              plugin holds only its three

Exit status 77 (skipped) when promtool or prometheus is not installed for its mode.
"""
import concurrent.futures
import glob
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
from decimal import Decimal

sys.dont_write_bytecode = True  # keep the source tree clean when run from ctest
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "python"))
from harness import Cases, plugin_env  # noqa: E402

MODE = sys.argv[1] if len(sys.argv) > 1 else ""
EXPORTER, PLUGIN, ROOT = (os.path.abspath(a) for a in sys.argv[2:5]) if len(sys.argv) >= 5 else ("",) * 3
PREFIX = "velmorin_temps_"
HEALTH = {PREFIX + n for n in ("up", "plugin_restarts_total", "sample_failures_total",
                               "sample_duration_seconds", "restart_backoff_seconds", "plugin_info",
                               "sensors", "last_success_timestamp_seconds", "machine_info",
                               "build_info", "plugin_cpu_seconds_total",
                               "plugin_resident_memory_bytes")}


def terminate(proc, timeout):
    """SIGTERM, and a wait of TIMEOUT seconds: True when PROC ended by then; else it is killed
    and reaped, and False."""
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(timeout=timeout)
        return True
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        return False


def start_prometheus(work, config):
    """Prometheus on a free port of 127.0.0.1 with CONFIG, its data and prometheus.log in
    WORK: (process, port, open log)."""
    port = free_port()
    log = open(os.path.join(work, "prometheus.log"), "wb")
    server = subprocess.Popen(
        ["prometheus", f"--config.file={config}", f"--storage.tsdb.path={work}/data",
         f"--web.listen-address=127.0.0.1:{port}", "--log.level=warn"],
        stdin=subprocess.DEVNULL, stdout=log, stderr=log, cwd=work)
    return server, port, log


def profiles():
    """Every profile shipped in profiles/, looked up at run time."""
    found = sorted(glob.glob(os.path.join(ROOT, "profiles", "*.profile")))
    if not found:
        raise AssertionError("no profiles/*.profile")
    return found


LOGFMT_PAIR = re.compile(r'([^\s="]+)(?:=(?:("(?:[^"\\]|\\.)*")|([^\s="]*)))?(?: |$)')


def parse_logfmt(line):
    """One logfmt line as go-logfmt reads it (keys of bytes above blank but = and ", values
    bare or a JSON string): its pairs as a dict; ValueError for anything else."""
    pairs, at = {}, 0
    while at < len(line):
        m = LOGFMT_PAIR.match(line, at)
        if not m or m.end() == at:
            raise ValueError(f"not logfmt at {at}: {line!r}")
        pairs[m.group(1)] = json.loads(m.group(2)) if m.group(2) is not None else (m.group(3) or "")
        at = m.end()
    return pairs


LOG_TIME = re.compile(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z")


def log_lines(text, json_lines=False):
    """The exporter's log lines, each a dict with time, level, source and msg first, in that
    order; AssertionError for a line that is not one."""
    lines = []
    for line in text.splitlines():
        got = json.loads(line) if json_lines else parse_logfmt(line)
        if list(got)[:4] != ["time", "level", "source", "msg"] or not LOG_TIME.fullmatch(got["time"]) \
                or got["level"] not in ("debug", "info", "warn", "error") or \
                not re.fullmatch(r"[a-z_]+\.cpp:\d+", got["source"]):
            raise AssertionError(f"not a log line: {line!r}")
        lines.append(got)
    return lines


def messages(text):
    """The msg of each log line in TEXT, with its err field when it has one."""
    return [line["msg"] for line in log_lines(text)]


SERVING = re.compile(r' msg="Listening on" address=\S+ url=(https?)://(\S+):(\d+)/\S*\n')


class Exporter:
    """One exporter on 127.0.0.1, any free port; its standard error goes to a file."""

    def __init__(self, args=(), machine=None, simulate=None, extra_env=None, preexec=None,
                 pass_fds=()):
        self.work = tempfile.TemporaryDirectory()
        self.err_path = os.path.join(self.work.name, "stderr")
        env = plugin_env(machine, simulate)
        env.update(extra_env or {})
        with open(self.err_path, "wb") as err:
            self.proc = subprocess.Popen([EXPORTER, "--listen", "127.0.0.1:0", *args],
                                         stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                         stderr=err, env=env, preexec_fn=preexec,
                                         pass_fds=pass_fds)
        self.port = None
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            m = SERVING.search(self.stderr())
            if m:
                self.port = int(m.group(3))
                return
            if self.proc.poll() is not None:
                break
            time.sleep(0.02)
        err = self.stderr()
        self.close()
        raise AssertionError(f"exporter did not start: status {self.proc.returncode}, "
                             f"stderr {err!r}")

    def stderr(self):
        with open(self.err_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def said(self, wanted=None):
        """The messages of its log lines, one a line; with WANTED, once they hold it or after
        2 s (the log is written by a thread of its own, a moment after the scrape's answer)."""
        deadline = time.monotonic() + 2
        while True:
            text = "".join(m + "\n" for m in messages(self.stderr()))
            if wanted is None or wanted in text or time.monotonic() > deadline:
                return text
            time.sleep(0.02)

    def get(self, path="/metrics", timeout=10):
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}{path}", timeout=timeout) as r:
            return r.status, r.read().decode("utf-8")

    def scrape(self):
        status, text = self.get()
        if status != 200:
            raise AssertionError(f"/metrics answered {status}")
        return text

    def children(self):
        pids = []
        for task in glob.glob(f"/proc/{self.proc.pid}/task/*/children"):
            with open(task) as f:
                pids += [int(p) for p in f.read().split()]
        return pids

    def fds(self, like=None):
        """The open descriptors once the server has closed the last scrape's connection
        (0.3 s on); with LIKE, up to 2 s for their number to come back to that of LIKE."""
        deadline = time.monotonic() + (2 if like is not None else 0.3)
        while True:
            time.sleep(0.05)
            fds = sorted(os.listdir(f"/proc/{self.proc.pid}/fd"), key=int)
            if (like is not None and len(fds) == len(like)) or time.monotonic() > deadline:
                return fds

    def close(self):
        """SIGTERM; returns the exit status. The plugin must be gone with it."""
        if self.proc.poll() is None:
            children = self.children()
            if not terminate(self.proc, 10):
                raise AssertionError("exporter did not stop on SIGTERM")
            for pid in children:
                if os.path.exists(f"/proc/{pid}") and "State:\tZ" not in open(f"/proc/{pid}/status").read():
                    os.kill(pid, signal.SIGKILL)
                    raise AssertionError(f"plugin {pid} still running after the exporter stopped")
        self.work.cleanup()
        return self.proc.returncode

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        status = self.close()
        if exc[0] is None and status != 0:
            raise AssertionError(f"exporter ended with status {status}")


LINE = re.compile(r'^([a-zA-Z_:][a-zA-Z0-9_:]*)(?:\{(.*)\})? (\S+)$')
LABEL = re.compile(r'([a-zA-Z_][a-zA-Z0-9_]*)="((?:[^"\\]|\\.)*)",?')


def unescape(value):
    return re.sub(r'\\(.)', lambda m: "\n" if m.group(1) == "n" else m.group(1), value)


def samples(text):
    """{(name, ((label, value), ...)): value text} of an exposition; a repeated series fails."""
    out = {}
    for line in text.split("\n"):
        if not line or line.startswith("#"):
            continue
        m = LINE.match(line)
        if not m:
            raise AssertionError(f"line not understood: {line!r}")
        labels = tuple(sorted((k, unescape(v)) for k, v in LABEL.findall(m.group(2) or "")))
        key = (m.group(1), labels)
        if key in out:
            raise AssertionError(f"series twice: {line!r}")
        out[key] = m.group(3)
    return out


def value(got, metric, **labels):
    if metric == PREFIX + "sample_failures_total" and not labels:  # the sum over its reasons
        found = [float(v) for k, v in got.items() if k[0] == metric]
        return "%g" % sum(found) if found else None
    return got.get((metric, tuple(sorted(labels.items()))))


def expected_readings(reply):
    """The series a reply document gives, with the reply's numbers as written."""
    out = {}

    def put(name, labels, number):
        out[(PREFIX + name, tuple(sorted(labels.items())))] = number

    seen = {}
    for s in reply["sensors"]:
        seen[(s["source"], s["name"])] = seen.get((s["source"], s["name"]), 0) + 1
        put("sensor_temperature_celsius", {"name": s["name"], "source": s["source"],
            "group": s["group"] or "", "occurrence": str(seen[(s["source"], s["name"])])}, s["c"])
    for g in reply["groups"]:
        put("group_average_celsius", {"group": g["id"]}, g["avg"])
        put("group_maximum_celsius", {"group": g["id"]}, g["max"])
        put("group_sensors", {"group": g["id"]}, g["n"])
    for f in reply["fans"]:
        put("fan_speed_rpm", {"name": f["name"]}, f["rpm"])
        for member, name in (("min", "fan_minimum_speed_rpm"), ("max", "fan_maximum_speed_rpm")):
            if member in f:
                put(name, {"name": f["name"]}, f[member])
    if "system_w" in reply["power"]:
        put("system_power_watts", {}, reply["power"]["system_w"])
    return out


def once(machine):
    """The plugin's own handshake and reply for MACHINE, numbers kept as written."""
    r = subprocess.run([PLUGIN, "--once"], capture_output=True, timeout=30, env=plugin_env(machine))
    lines = r.stdout.decode().split("\n")
    if r.returncode != 0 or len(lines) != 3:
        raise AssertionError(f"plugin --once: status {r.returncode}, {r.stdout[:200]!r}")
    return (json.loads(lines[0]),
            json.loads(lines[1], parse_float=Decimal, parse_int=Decimal))


def same_value(text, number):
    """The exposition's number is the reply's: the same double, which Prometheus stores and
    shows as the reply writes it. (prometheus-cpp may write 16 significant digits, 68.35 as
    68.34999999999999: the same double.) A value rounded again, or another reading, differs."""
    return float(text) == float(number)


def health_problems(got, want, when):
    """Each health metric of want ({name without the prefix: value text}) as got has it."""
    return [f"{when}: {name} is {value(got, PREFIX + name)}, not {v}"
            for name, v in want.items() if value(got, PREFIX + name) != v]


def compare_scrape(got, reply, handshake):
    problems = []
    want = expected_readings(reply)
    readings = {k: v for k, v in got.items() if k[0].startswith(PREFIX) and k[0] not in HEALTH}
    for key in sorted(set(want) | set(readings)):
        if key not in readings:
            problems.append(f"missing {key}")
        elif key not in want:
            problems.append(f"not in the reply: {key} {readings[key]}")
        elif not same_value(readings[key], want[key]):
            problems.append(f"{key}: {readings[key]}, the reply has {want[key]}")
    problems += health_problems(got, {"up": "1", "plugin_restarts_total": "0",
                                      "sample_failures_total": "0",
                                      "restart_backoff_seconds": "0"}, "first scrape")
    if value(got, PREFIX + "plugin_info", version=handshake["version"]) != "1":
        problems.append("no plugin_info with the handshake's version")
    duration = value(got, PREFIX + "sample_duration_seconds")
    if duration is None or not 0 < float(duration) < 2:
        problems.append(f"sample_duration_seconds {duration}")
    return problems


def made_profiles(work):
    """Machines the shipped ones lack: none at all, and two HID services of one name."""
    empty = os.path.join(work, "empty.profile")
    with open(empty, "w") as f:
        f.write("# no SMC, no HID\n")
    twins = os.path.join(work, "twins.profile")
    with open(twins, "w") as f:
        f.write('hid 41.25 "PMU tdie1"\nhid 43.5 "PMU tdie1"\n')
    return [empty, twins]


# --- metrics -------------------------------------------------------------------------------

def first_scrape(machine):
    handshake, reply = once(machine)
    with Exporter(machine=machine) as e:
        got = samples(e.scrape())
    return compare_scrape(got, reply, handshake)


def made_machines():
    problems = []
    with tempfile.TemporaryDirectory() as work:
        empty, twins = made_profiles(work)
        problems += first_scrape(empty)
        with Exporter(machine=empty) as e:
            names = {k[0] for k in samples(e.scrape())}
        if names & {PREFIX + n for n in ("group_average_celsius", "fan_speed_rpm",
                                          "system_power_watts", "sensor_temperature_celsius")}:
            problems.append(f"an empty reply gives readings: {sorted(names)}")
        problems += first_scrape(twins)
        with Exporter(machine=twins) as e:
            got = samples(e.scrape())
        for occurrence, c in (("1", "41.25"), ("2", "43.5")):
            v = value(got, PREFIX + "sensor_temperature_celsius", name="PMU tdie1", source="hid",
                      group="soc", occurrence=occurrence)
            if v is None or not same_value(v, c):
                problems.append(f"PMU tdie1 occurrence {occurrence}: {v}, expected {c}")
    return problems


def command_line():
    problems = []
    cases = [(["--version"], 0, re.compile(r"velmorin-temps-exporter, version \d+\.\d+ \(branch: \S+, "
                                           r"revision: \w+\)\n  build date: .*\n  compiler: .*\n"
                                           r"  platform: .*\n"), ""),
             (["--help"], 0, re.compile(r"usage: velmorin-temps-exporter .*--web.listen-address "
                                        r"ADDRESS:PORT.*"
                                        r"127\.0\.0\.1:10070.*--sample-timeout.*", re.S), ""),
             (["--listen", "10070"], 2, "", "--listen"),
             (["--listen", "127.0.0.1:10070,127.0.0.1:10071"], 2, "", "--listen"),
             (["--sample-timeout", "0"], 2, "", "--sample-timeout"),
             (["--plugin"], 2, "", "--plugin"),
             (["--bogus"], 2, "", "--bogus")]
    for args, status, out, err in cases:
        r = subprocess.run([EXPORTER, *args], capture_output=True, timeout=10, env=plugin_env())
        o, e = r.stdout.decode(), r.stderr.decode()
        ok_out = out.fullmatch(o) if isinstance(out, re.Pattern) else o == out
        if r.returncode != status or not ok_out or (err and (err not in e or e.count("\n") != 1)) \
                or (not err and e):
            problems.append(f"{args}: status {r.returncode}, stdout {o[:80]!r}, stderr {e!r}")
    return problems


# --- promtool ------------------------------------------------------------------------------

def promtool(text):
    r = subprocess.run(["promtool", "check", "metrics"], input=text.encode(), capture_output=True,
                       timeout=30)
    out = (r.stdout + r.stderr).decode().strip()
    return [] if r.returncode == 0 and not out else [f"promtool: status {r.returncode}: {out}"]


def promtool_machine(machine):
    with Exporter(machine=machine) as e:
        return promtool(e.scrape())


def promtool_down():
    with Exporter(["--sample-timeout", "0.5"], machine=profiles()[0], simulate="crash") as e:
        e.scrape()
        e.scrape()
        text = e.scrape()
        if value(samples(text), PREFIX + "up") != "0":
            return ["the third scrape under crash is not down"]
        return promtool(text)


# --- prometheus ----------------------------------------------------------------------------

def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def api(port, query):
    url = f"http://127.0.0.1:{port}/api/v1/query?" + urllib.parse.urlencode({"query": query})
    with urllib.request.urlopen(url, timeout=5) as r:
        body = json.loads(r.read())
    if body.get("status") != "success":
        raise AssertionError(f"{query}: {body}")
    return body["data"]["result"]


def prometheus_server():
    problems = []
    machines = profiles()
    replies = {os.path.basename(m): once(m)[1] for m in machines}
    exporters = []
    with tempfile.TemporaryDirectory() as work:
        try:
            for m in machines:
                exporters.append(Exporter(machine=m))
            config = os.path.join(work, "prometheus.yml")
            with open(config, "w") as f:
                # Prometheus keeps the timeout at most the interval; 2 s leaves a loaded
                # machine room for a scrape that waits for its CPU.
                f.write("global:\n  scrape_interval: 2s\n  scrape_timeout: 2s\nscrape_configs:\n")
                for m, e in zip(machines, exporters):
                    f.write(f"  - job_name: '{os.path.basename(m)}'\n    static_configs:\n"
                            f"      - targets: ['127.0.0.1:{e.port}']\n")
            server, port, log = start_prometheus(work, config)
            try:
                # Until each exporter has been scraped; the first scrape is each plugin's
                # first sample, the one --once gives.
                deadline, result = time.monotonic() + 60, []
                while time.monotonic() < deadline:
                    if server.poll() is not None:
                        break
                    try:
                        result = api(port, f"{PREFIX}group_average_celsius[10m]")
                    except (urllib.error.URLError, ConnectionError, AssertionError):
                        result = []
                    jobs = {r["metric"]["job"] for r in result}
                    if all(j in jobs for j in replies if replies[j]["groups"]):
                        break
                    time.sleep(0.5)
                else:
                    problems.append("Prometheus had not scraped every exporter within 60 s")
                got = {}
                for r in result:
                    first = min(r["values"], key=lambda v: v[0])
                    got[(r["metric"]["job"], r["metric"]["group"])] = Decimal(first[1])
                want = {(job, g["id"]): g["avg"] for job, reply in replies.items()
                        for g in reply["groups"]}
                if got != want:
                    problems.append(f"group averages from Prometheus {got}\n"
                                    f"     the plugin's replies     {want}")
                ups = {r["metric"]["job"]: r["value"][1] for r in api(port, f"{PREFIX}up")}
                if ups != {job: "1" for job in replies}:
                    problems.append(f"{PREFIX}up in Prometheus: {ups}")
            finally:
                if not terminate(server, 20):
                    problems.append("Prometheus did not stop on SIGTERM")
                log.close()
                if problems:
                    with open(os.path.join(work, "prometheus.log"), errors="replace") as f:
                        problems.append("Prometheus log:\n" + f.read()[-3000:])
        finally:
            for e in exporters:
                e.close()
    return problems


# --- faults --------------------------------------------------------------------------------

TEMPERATURES = PREFIX + "sensor_temperature_celsius"


def timed_scrape(e):
    begin = time.monotonic()
    got = samples(e.scrape())
    return got, time.monotonic() - begin


def has_readings(got):
    return any(k[0] == TEMPERATURES for k in got)


def simulated(kind):
    """Two good samples, then the failure: seen within the limit, nothing stale served, the
    plugin started again after the back-off and giving readings; no descriptor left over."""
    limit = 0.5
    problems = []
    with Exporter(["--sample-timeout", str(limit)], machine=profiles()[0], simulate=kind) as e:
        for n in (1, 2):
            got, _ = timed_scrape(e)
            if value(got, PREFIX + "up") != "1" or not has_readings(got):
                problems.append(f"scrape {n}: not up with readings")
        fds, first = e.fds(), e.children()
        got, took = timed_scrape(e)
        shortest = limit if kind == "hang" else 0
        if not shortest <= took < limit + 1:
            problems.append(f"the failed scrape took {took:.2f} s (limit {limit} s)")
        problems += health_problems(got, {"up": "0", "sample_failures_total": "1",
                                          "plugin_restarts_total": "0",
                                          "restart_backoff_seconds": "0.5"}, "after the failure")
        if has_readings(got) or value(got, PREFIX + "plugin_info", version="1.0"):
            problems.append("readings served by a failed sample")
        if e.children():
            problems.append(f"plugin {e.children()} left after the failure")
        got, _ = timed_scrape(e)  # within the back-off: no start
        if value(got, PREFIX + "up") != "0" or value(got, PREFIX + "plugin_restarts_total") != "0" \
                or has_readings(got):
            problems.append("a scrape within the back-off started the plugin or served readings")
        time.sleep(0.6)
        got, _ = timed_scrape(e)
        if value(got, PREFIX + "up") != "1" or not has_readings(got) or \
                value(got, PREFIX + "plugin_restarts_total") != "1" or \
                value(got, PREFIX + "restart_backoff_seconds") != "0":
            problems.append("after the back-off the plugin did not come back: " +
                            str({k[0]: v for k, v in got.items() if k[0] in HEALTH}))
        if len(e.children()) != 1 or e.children() == first:
            problems.append(f"children {first} before, {e.children()} after the restart")
        if len(e.fds(fds)) != len(fds):
            problems.append(f"descriptors {fds} before the failure, {e.fds()} after the restart")
        # The whole line: a hang's end is the exporter's own kill, which tells nothing.
        reason = {"crash": "end of output (the plugin killed by signal 6)",
                  "hang": "no answer within the time limit",
                  "garbage": "a line that is not JSON"}[kind]
        reason = f"sample failed: {reason}; next start in 0.5 s\n"
        if reason not in e.said(reason):
            problems.append(f"no line with the failure's reason ({reason!r}) on standard error: "
                            f"{e.stderr()!r}")
    return problems


IGNORED = (signal.SIGCHLD, signal.SIGINT, signal.SIGQUIT, signal.SIGHUP)


def ignore_signals():
    for s in IGNORED:
        signal.signal(s, signal.SIG_IGN)


def inherited_ignores():
    """An exporter started with signals ignored (a shell's background job ignores SIGINT and
    SIGQUIT; some supervisors ignore SIGCHLD) still sees a crash as one, and its plugin starts
    with none of them ignored, nor SIGPIPE."""
    problems = []
    with Exporter(["--sample-timeout", "0.5"], machine=profiles()[0], simulate="crash",
                  preexec=ignore_signals) as e:
        e.scrape()
        children = e.children()
        with open(f"/proc/{children[0]}/status") as f:
            ignored = int(re.search(r"^SigIgn:\s*([0-9a-f]+)$", f.read(), re.M).group(1), 16)
        # SIGPIPE too, which the exporter itself ignores.
        kept = [s.name for s in IGNORED + (signal.SIGPIPE,) if ignored & (1 << (s - 1))]
        if kept:
            problems.append(f"the plugin starts with {kept} ignored")
        e.scrape()
        got = samples(e.scrape())  # the third sample crashes
        if value(got, PREFIX + "up") != "0":
            problems.append("the crash was not seen")
        if "(the plugin killed by signal 6)" not in e.said("(the plugin killed by signal 6)"):
            problems.append(f"the crash's end was not told: {e.stderr()!r}")
    return problems


def breakable(work, plugin):
    """A wrapper of PLUGIN in WORK that exits at once with status 3 while the file BROKEN is
    there: (wrapper, broken)."""
    broken = os.path.join(work, "broken")
    wrapper = os.path.join(work, "plugin")
    with open(wrapper, "w") as f:
        f.write(f'#!/bin/sh\n[ -e "{broken}" ] && exit 3\nexec "{plugin}" "$@"\n')
    os.chmod(wrapper, 0o755)
    return wrapper, broken


def growing_backoff():
    """A plugin killed from outside, then unable to start: each failed start doubles the
    wait (0.5, 1, 2 s), no start in between; once it can start, readings return, and the
    next failure waits 0.5 s again."""
    problems = []
    with tempfile.TemporaryDirectory() as work:
        wrapper, broken = breakable(work, PLUGIN)
        with Exporter(["--plugin", wrapper], machine=profiles()[0]) as e:
            if value(samples(e.scrape()), PREFIX + "up") != "1":
                return ["not up at first"]
            open(broken, "w").close()
            for pid in e.children():
                os.kill(pid, signal.SIGKILL)
            begin, seen = time.monotonic(), []
            while time.monotonic() - begin < 4.3:  # starts at 0.5, 1.5 and 3.5 s; the next at 7.5 s
                got = samples(e.scrape())
                step = (value(got, PREFIX + "restart_backoff_seconds"),
                        value(got, PREFIX + "plugin_restarts_total"), value(got, PREFIX + "up"))
                if not seen or seen[-1] != step:
                    seen.append(step)
                time.sleep(0.05)
            want = [("0.5", "0", "0"), ("1", "1", "0"), ("2", "2", "0"), ("4", "3", "0")]
            if seen != want:
                problems.append(f"(back-off, restarts, up) went {seen}, expected {want}")
            os.unlink(broken)
            deadline = time.monotonic() + 8
            while time.monotonic() < deadline:
                got = samples(e.scrape())
                if value(got, PREFIX + "up") == "1":
                    break
                time.sleep(0.1)
            if value(got, PREFIX + "up") != "1" or not has_readings(got) or \
                    value(got, PREFIX + "restart_backoff_seconds") != "0":
                problems.append("the plugin did not come back once it could start")
            # After a good sample the next failure waits the first back-off again.
            for pid in e.children():
                os.kill(pid, signal.SIGKILL)
            got = samples(e.scrape())
            if value(got, PREFIX + "restart_backoff_seconds") != "0.5":
                problems.append("after a good sample the back-off is "
                                f"{value(got, PREFIX + 'restart_backoff_seconds')}, not 0.5 again")
    return problems


def cannot_start():
    """No plugin at the path, a program that ends at once, one whose first line is not the
    handshake, one that writes nothing: status 2, one line naming the plugin. An address that
    cannot be listened on: status 2, one line naming it."""
    problems = []
    with tempfile.TemporaryDirectory() as work:
        wrong = os.path.join(work, "wrong-handshake")
        with open(wrong, "w") as f:
            f.write('#!/bin/sh\necho \'{"velmorin_plugin":2,"kind":"temperatures","version":"9"}\'\n'
                    'exec cat\n')
        os.chmod(wrong, 0o755)
        kinds = []
        for kind, member in (("fans", '"kind":"fans",'), ("none", "")):
            path = os.path.join(work, f"kind-{kind}")
            with open(path, "w") as f:
                f.write(f'#!/bin/sh\necho \'{{"velmorin_plugin":1,{member}"version":"1.0"}}\'\n'
                        'exec cat\n')
            os.chmod(path, 0o755)
            kinds.append((path, 'not of kind "temperatures"'))
        silent = os.path.join(work, "silent")
        with open(silent, "w") as f:
            f.write("#!/bin/sh\nexec sleep 30\n")
        os.chmod(silent, 0o755)
        cases = [(os.path.join(work, "no-such-plugin"), "No such file or directory"),
                 (shutil.which("true") or "/bin/true", "end of output"),
                 (wrong, "protocol 1"),
                 (silent, "time limit")] + kinds
        for path, reason in cases:
            begin = time.monotonic()
            r = subprocess.run([EXPORTER, "--plugin", path, "--listen", "127.0.0.1:0"],
                               capture_output=True, timeout=30, env=plugin_env())
            took = time.monotonic() - begin
            err = r.stderr.decode()
            said = messages(err)
            if r.returncode != 2 or r.stdout or len(said) != 1 or \
                    not said[0].startswith(f"cannot start the plugin {path}: ") \
                    or reason not in said[0] or took > 8:
                problems.append(f"{path}: status {r.returncode} after {took:.1f} s, "
                                f"stdout {r.stdout!r}, stderr {err!r}")
    # An address in use: the same, after the plugin has been told to quit.
    with socket.socket() as taken:
        taken.bind(("127.0.0.1", 0))
        taken.listen()
        address = "127.0.0.1:%d" % taken.getsockname()[1]
        r = subprocess.run([EXPORTER, "--listen", address], capture_output=True, timeout=30,
                           env=plugin_env(profiles()[0]))
    said = messages(r.stderr.decode())
    if r.returncode != 2 or len(said) != 1 or \
            not said[0].startswith(f"cannot listen on {address}: "):
        problems.append(f"{address} in use: status {r.returncode}, stderr {err!r}")
    return problems


# --- contained: a plugin that lies, leaves children, floods; reload ----------------------

FAKE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fake_plugin.py")
GROUP = {"id": "cpu-p", "label": "CPU performance cores", "note": "SMC Tp* keys", "avg": 40.5,
         "max": 41, "n": 2}
SENSOR = {"name": "Tp01", "group": "cpu-p", "source": "smc", "c": 40.5}
LIMIT = 256 * 1024  # the longest line the exporter takes, its line feed included


def reply_line(groups=(), fans=(), power=None, sensors=()):
    return json.dumps({"ok": True, "groups": list(groups), "fans": list(fans),
                       "power": power or {}, "sensors": list(sensors)},
                      separators=(",", ":"), ensure_ascii=False)


def fake_env(work, config):
    path = os.path.join(work, "fake.json")
    with open(path, "w") as f:
        json.dump(config, f)
    return {"VT_FAKE_PLUGIN": path}


def fake(config, args=(), **kwargs):
    """An exporter whose plugin is fake_plugin.py, told CONFIG."""
    work = tempfile.TemporaryDirectory()
    try:
        e = Exporter(["--plugin", FAKE, *args], extra_env=fake_env(work.name, config), **kwargs)
    except BaseException:
        work.cleanup()
        raise
    e.fake_work = work  # removed with the exporter
    return e


def in_parallel(function, cases):
    """FUNCTION(*case) for each case, five at a time (each exporter takes 2 s to stop)."""
    with concurrent.futures.ThreadPoolExecutor(max_workers=5) as pool:
        return [p for problems in pool.map(lambda c: function(*c), cases) for p in problems]


def down_for(e, reason):
    """This scrape's sample failed for REASON: down, no readings, told on standard error."""
    got = samples(e.scrape())
    problems = health_problems(got, {"up": "0", "sample_failures_total": "1"}, reason)
    if has_readings(got):
        problems.append(f"{reason}: readings served")
    if f"sample failed: {reason}" not in e.said(f"sample failed: {reason}"):
        problems.append(f"{reason}: not on standard error: {e.stderr()!r}")
    return problems


def bad_replies():
    """Lines that are no reply document, each the plugin's first answer: not served."""
    twice_ok = reply_line().replace('"ok":true', '"ok":true,"ok":true')
    unlisted = "with a member the protocol does not have"
    cases = [
        (reply_line(sensors=[dict(SENSOR, x=1)]), f"a sensor {unlisted}"),
        (reply_line()[:-1] + ',"error":"x"}', f"the reply {unlisted}"),
        ('{"ok":false,"error":"unknown command"}', f"the reply {unlisted}"),
        (reply_line().replace('"ok":true', '"ok":false'), 'a reply with "ok" false'),
        (reply_line(groups=[dict(GROUP, n=-2)]), 'a group\'s "n" has the wrong type'),
        (reply_line(groups=[dict(GROUP, n=1.5)]), 'a group\'s "n" has the wrong type'),
        (reply_line(groups=[{k: v for k, v in GROUP.items() if k != "note"}]),
         'a group without "note"'),
        (reply_line(fans=[{"name": "Fan 1", "min": 0}]), 'a fan without "rpm"'),
        (reply_line(sensors=[dict(SENSOR, c="hot")]), 'a sensor\'s "c" has the wrong type'),
        (reply_line(sensors=[dict(SENSOR, group=1)]), 'a sensor\'s "group" has the wrong type'),
        (reply_line(sensors=[1]), "a sensor is not an object"),
        (reply_line(sensors=[[SENSOR]]), "a sensor is not an object"),
        (reply_line(power={"system_w": 1, "other": 2}), f"the power {unlisted}"),
        (reply_line(power={"system_w": {}}), 'the power\'s "system_w" has the wrong type'),
        (twice_ok, 'the reply with "ok" twice'),
        (reply_line(groups=[GROUP, GROUP]), 'two groups with the id "cpu-p"'),
        (reply_line(fans=[{"name": "Fan 1", "rpm": 1}] * 2), 'two fans with the name "Fan 1"'),
        ('{"ok":true,"groups":[],"fans":[],"sensors":[]}', 'the reply without "power"'),
        # Each object's last member is as required as the others.
        ('{"ok":true,"groups":[],"fans":[],"power":{}}', 'the reply without "sensors"'),
        (reply_line(sensors=[{k: v for k, v in SENSOR.items() if k != "c"}]),
         'a sensor without "c"'),
        (reply_line(groups=[{k: v for k, v in GROUP.items() if k != "n"}]), 'a group without "n"'),
        # Numbers outside the ranges the plugin writes them in, and more elements than it has.
        *((reply_line(sensors=[dict(SENSOR, c=c)]), 'a sensor\'s "c" is out of range')
          for c in (1e300, -273.5, 0.99, 150.01, 0)),
        ('{"ok":true,"groups":[],"fans":[],"power":{},"sensors":[{"name":"a","group":null,'
         '"source":"smc","c":1e400}]}', "a line that is not JSON"),
        *((reply_line(groups=[dict(GROUP, **{k: v})]), f'a group\'s "{k}" is out of range')
          for k, v in (("avg", 150.5), ("max", 0.5), ("n", 0), ("n", 513))),
        *((reply_line(power={"system_w": w}), 'the power\'s "system_w" is out of range')
          for w in (-0.5, 1000.01, 1e300)),
        *((reply_line(fans=[dict({"name": "Fan 1", "rpm": 1}, **{k: v})]),
           f'a fan\'s "{k}" is out of range') for k, v in (("min", -1), ("max", -1))),
        (reply_line(sensors=[SENSOR] * 513), "more than 512 sensors"),
        (reply_line(fans=[{"name": f"Fan {n}", "rpm": 1} for n in range(5)]), "more than 4 fans"),
        (reply_line(groups=[dict(GROUP, id=str(n)) for n in range(7)]), "more than 6 groups"),
        ("[" * 100000, "the reply is not an object"),
        ("7", "the reply is not an object"),
        (reply_line() + " x", "a line that is not JSON"),
        (reply_line(sensors=[dict(SENSOR, name="\udcff")]), "a line that is not JSON"),  # byte 0xFF
    ]

    def one(line, reason):
        with fake({"replies": [line]}) as e:
            return [f"{line[:60]!r}: {p}" for p in down_for(e, reason)]

    return in_parallel(one, cases)


def range_edges():
    """The edges of the protocol's ranges are a reply, as the plugin prints them: a reading
    kept just above 1 or just below 150 prints as 1.00 or 150.00, 999.996 W as 1000.00, a fan
    maximum below 0.5 as 0. Also a group of 512 readings, a fan minimum of 0, a negative speed,
    512 sensors, six groups and four fans."""
    sensors = [dict(SENSOR, name=f"T{n}", c=(1.00, 150.00)[n % 2]) for n in range(512)]
    groups = [dict(GROUP, id=str(n), avg=1.00, max=150.00, n=512) for n in range(6)]
    fans = [{"name": f"Fan {n}", "rpm": -5, "min": 0, "max": (0, 0.5)[n % 2]} for n in range(4)]
    problems = []
    for power in (0, 1000.00):
        line = reply_line(groups, fans, {"system_w": power}, sensors)
        with fake({"replies": [line]}) as e:
            problems += [f"system_w {power}: {p}" for p in
                         compare_scrape(samples(e.scrape()), json.loads(line), {"version": "1.0"})]
    return problems


def kept_families():
    """Replies whose sensors, groups and fans change from one to the next, and back: each
    scrape is its own reply, nothing of the one before. An SMC key and an HID service of one
    name count their occurrences apart."""
    twin = dict(SENSOR, source="hid", group=None)
    a = reply_line([GROUP], [{"name": "Fan 1", "rpm": 1200, "min": 0}], {"system_w": 5.5},
                   [SENSOR, twin, dict(SENSOR, c=41)])
    a2 = reply_line([dict(GROUP, avg=50.25, max=52)], [{"name": "Fan 1", "rpm": 1300, "min": 0}],
                    {"system_w": 6.5},
                    [dict(SENSOR, c=50.25), dict(twin, c=51), dict(SENSOR, c=52)])
    b = reply_line([dict(GROUP, id="soc", n=1)], [{"name": "Fan 2", "rpm": 900, "max": 5000}], None,
                   [dict(SENSOR, name="PMU tdie1", source="hid", group="soc")])
    # As many of each as b, one name changed at a time: a sensor's, a group's, a fan's.
    d = b.replace("PMU tdie1", "PMU tdie2")
    e = d.replace('"id":"soc"', '"id":"ssd"')
    f = e.replace("Fan 2", "Fan 3")
    # Members in another order, integers where numbers stand: still a reply.
    c = '{"sensors":[{"c":42,"source":"smc","group":"cpu-p","name":"Tp01"}],"power":{},' \
        '"fans":[],"groups":[],"ok":true}'
    replies = [a, a2, b, d, e, f, a, c]
    problems = []
    with fake({"replies": replies}) as e:
        for n, line in enumerate(replies, 1):
            problems += [f"reply {n}: {p}" for p in
                         compare_scrape(samples(e.scrape()), json.loads(line), {"version": "1.0"})]
    return problems


def unasked_output():
    """Output between two commands, a line too many or a part of one, is a protocol fault:
    the plugin killed, nothing of it served."""
    problems = []
    extra = reply_line(sensors=[dict(SENSOR, c=99)]) + "\n"
    for text in (extra, "{"):
        with fake({"replies": [reply_line(sensors=[SENSOR])], "unasked": [0.2, text]}) as e:
            if value(samples(e.scrape()), PREFIX + "up") != "1":
                problems.append(f"{text!r}: the first scrape is not up")
            time.sleep(0.5)
            problems += [f"{text!r}: {p}" for p in down_for(e, "output that answers no command")]
    return problems


def padded_reply(length):
    """A good reply of LENGTH bytes with its line feed, a long sensor name making it up."""
    short = reply_line(sensors=[dict(SENSOR, name="")])
    return reply_line(sensors=[dict(SENSOR, name="x" * (length - 1 - len(short)))])


def line_limit():
    """A line of exactly the limit is taken, one byte longer is not."""
    problems = []
    with fake({"replies": [padded_reply(LIMIT)]}) as e:
        if value(samples(e.scrape()), PREFIX + "up") != "1":
            problems.append(f"a reply of {LIMIT} bytes is not taken")
    with fake({"replies": [padded_reply(LIMIT + 1)]}) as e:
        problems += down_for(e, f"a line longer than {LIMIT} bytes")
    return problems


def sanitized():
    with open(EXPORTER, "rb") as f:
        return b"AddressSanitizer" in f.read()


def peak_memory():
    """Lines up to the limit that a parse could blow up: the exporter's peak resident memory
    stays under 16 MiB, half its bound of 32 MiB (a parse into a document takes 24 MiB for
    the nested arrays). Not measured in the sanitizer build, whose allocator keeps memory."""
    if sanitized():
        return []
    room = LIMIT - 1 - len(reply_line())
    sensor = json.dumps(dict(SENSOR, name="a"), separators=(",", ":"))
    # As many sensors as a reply holds, with names long enough to fill the line.
    name = "a" * (room // 512 - len(sensor) - 1)
    many = reply_line(sensors=[dict(SENSOR, name=name)] * 512)
    lines = {"empty objects": reply_line()[:-2] + ",".join(["{}"] * (room // 3)) + "]}",
             "nested arrays": "[" * (LIMIT - 1),
             "nested objects": '{"ok":' * ((LIMIT - 1) // 6),
             "sensors up to the limit": many,
             "one long name": padded_reply(LIMIT)}

    def one(what, line):
        with fake({"replies": [line]}) as e:
            e.scrape()
            with open(f"/proc/{e.proc.pid}/status") as f:
                peak = int(re.search(r"VmHWM:\s+(\d+) kB", f.read()).group(1))
        return [f"{what}: peak memory {peak} KiB"] if peak >= 16 * 1024 else []

    return in_parallel(one, lines.items())


def group_of(pgid):
    """The live processes of process group PGID."""
    out = []
    for stat in glob.glob("/proc/[0-9]*/stat"):
        try:
            with open(stat) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[2]) == pgid and fields[0] != "Z":
            out.append(int(stat.split("/")[2]))
    return out


def left_children():
    """A plugin that starts a process holding its output: a crash is seen at once, not after
    the time limit, and a hang after it; both end the process it started."""
    problems = []
    with tempfile.TemporaryDirectory() as work:
        wrapper = os.path.join(work, "plugin")
        with open(wrapper, "w") as f:
            f.write(f'#!/bin/sh\nsleep 60 &\nexec "{PLUGIN}" "$@"\n')
        os.chmod(wrapper, 0o755)
        for kind, least, most, reason in (
                ("crash", 0, 1, "the plugin ended, its output held open by a process it started "
                                "(the plugin killed by signal 6)"),
                ("hang", 2, 3, "no answer within the time limit")):
            with Exporter(["--plugin", wrapper, "--sample-timeout", "2"], machine=profiles()[0],
                          simulate=kind) as e:
                e.scrape()
                e.scrape()
                leader = e.children()[0]
                if len(group_of(leader)) != 2:
                    problems.append(f"{kind}: group {group_of(leader)}, not the plugin and sleep")
                _, took = timed_scrape(e)
                if not least <= took < most:
                    problems.append(f"{kind}: the failed scrape took {took:.2f} s")
                if f"sample failed: {reason}; next start" not in \
                        e.said(f"sample failed: {reason}; next start"):
                    problems.append(f"{kind}: {e.stderr()!r}")
                if group_of(leader):
                    problems.append(f"{kind}: {group_of(leader)} left of the plugin's group")
                    for pid in group_of(leader):
                        os.kill(pid, signal.SIGKILL)
    return problems


def reload():
    """SIGHUP: the plugin is told to quit and started again, the server goes on; a plugin that
    cannot start on a reload leaves the exporter serving, down, until it starts again."""
    problems = []
    with tempfile.TemporaryDirectory() as work:
        log = os.path.join(work, "log")
        wrapper, broken = breakable(work, FAKE)
        config = {"replies": [reply_line(sensors=[SENSOR])], "log": log}
        with Exporter(["--plugin", wrapper], extra_env=fake_env(work, config)) as e:
            e.scrape()
            first = e.children()
            e.proc.send_signal(signal.SIGHUP)
            deadline = time.monotonic() + 5
            while "reloaded" not in e.stderr() and time.monotonic() < deadline:
                time.sleep(0.05)
            with open(log) as f:
                commands = f.read().split("\n")
            if f"{first[0]} quit" not in commands:
                problems.append(f"the plugin {first} was not told to quit: {commands}")
            got = samples(e.scrape())
            if value(got, PREFIX + "up") != "1" or not has_readings(got) or \
                    len(e.children()) != 1 or e.children() == first:
                problems.append(f"after the reload: children {first}, then {e.children()}, up "
                                f"{value(got, PREFIX + 'up')}")
            open(broken, "w").close()
            e.proc.send_signal(signal.SIGHUP)
            deadline = time.monotonic() + 5
            while "on reload" not in e.stderr() and time.monotonic() < deadline:
                time.sleep(0.05)
            got = samples(e.scrape())
            if value(got, PREFIX + "up") != "0" or e.children():
                problems.append(f"a reload that cannot start the plugin: up "
                                f"{value(got, PREFIX + 'up')}, children {e.children()}")
            os.unlink(broken)
            time.sleep(0.6)
            if value(samples(e.scrape()), PREFIX + "up") != "1":
                problems.append("the plugin did not come back after a failed reload")
    return problems


def backoff_ceiling():
    """A plugin that never starts again: the wait doubles from 0.5 s up to 30 s and no more."""
    problems = []
    with tempfile.TemporaryDirectory() as work:
        wrapper, broken = breakable(work, PLUGIN)
        with Exporter(["--plugin", wrapper], machine=profiles()[0]) as e:
            e.scrape()
            open(broken, "w").close()
            for pid in e.children():
                os.kill(pid, signal.SIGKILL)
            seen, deadline = [], time.monotonic() + 45  # starts at 0.5, 1.5, ... 15.5, 31.5 s
            while time.monotonic() < deadline and len(seen) < 7:
                backoff = value(samples(e.scrape()), PREFIX + "restart_backoff_seconds")
                if not seen or seen[-1] != backoff:
                    seen.append(backoff)
                time.sleep(0.2)
            want = ["0.5", "1", "2", "4", "8", "16", "30"]
            if seen != want:
                problems.append(f"the back-off went {seen}, expected {want}")
    return problems


# --- leaks ---------------------------------------------------------------------------------

def concurrent_scrapes():
    problems = []
    machine = os.path.join(ROOT, "profiles", "macbook-air-m2.profile")
    _, reply = once(machine)
    names = {(s["source"], s["name"]) for s in reply["sensors"]}
    # A descriptor the exporter inherits without close-on-exec stays the exporter's.
    inherited = os.open(os.devnull, os.O_RDONLY)
    try:
        e = Exporter(machine=machine, pass_fds=(inherited,))
    finally:
        os.close(inherited)
    with e:
        e.scrape()
        fds, children = e.fds(), e.children()

        def one(_):
            got = samples(e.scrape())
            return value(got, PREFIX + "up"), {(dict(k[1])["source"], dict(k[1])["name"])
                                               for k in got if k[0] == TEMPERATURES}

        with concurrent.futures.ThreadPoolExecutor(max_workers=20) as pool:
            results = list(pool.map(one, range(200)))
        bad = [r for r in results if r != ("1", names)]
        if bad:
            problems.append(f"{len(bad)} of 200 scrapes not up with every sensor")
        got = samples(e.scrape())
        if value(got, PREFIX + "sample_failures_total") != "0" or \
                value(got, PREFIX + "plugin_restarts_total") != "0":
            problems.append("failures or restarts under concurrent scrapes")
        if len(e.fds(fds)) != len(fds):
            problems.append(f"descriptors {fds} before, {e.fds()} after")
        if e.children() != children or len(children) != 1:
            problems.append(f"children {children} before, {e.children()} after")
        plugin_fds = sorted(os.listdir(f"/proc/{children[0]}/fd"), key=int)
        if plugin_fds != ["0", "1", "2"]:
            problems.append(f"the plugin holds descriptors {plugin_fds}, not just 0, 1 and 2")
    return problems


def main():
    modes = ("metrics", "promtool", "prometheus", "faults", "contained", "leaks")
    if len(sys.argv) != 5 or MODE not in modes:
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    needs = {"promtool": "promtool", "prometheus": "prometheus"}.get(MODE)
    if needs and not shutil.which(needs):
        print(f"{needs} not installed: apt install prometheus (Debian), brew install prometheus")
        return 77
    cases = Cases()
    if MODE == "metrics":
        for m in profiles():
            cases.run(f"first scrape is the --once reply: {os.path.basename(m)}", first_scrape, m)
        cases.run("made machines: nothing read, a repeated name", made_machines)
        cases.run("command line", command_line)
    elif MODE == "promtool":
        for m in profiles():
            cases.run(f"promtool check metrics: {os.path.basename(m)}", promtool_machine, m)
        with tempfile.TemporaryDirectory() as work:
            for m in made_profiles(work):
                cases.run(f"promtool check metrics: {os.path.basename(m)}", promtool_machine, m)
        cases.run("promtool check metrics: plugin down", promtool_down)
    elif MODE == "prometheus":
        cases.run("Prometheus scrapes every profile; group averages as the plugin's",
                  prometheus_server)
    elif MODE == "faults":
        for kind in ("crash", "hang", "garbage"):
            cases.run(f"simulated {kind}", simulated, kind)
        cases.run("signals ignored at start: a crash is still one, the plugin ignores none",
                  inherited_ignores)
        cases.run("killed plugin, failing starts: the back-off doubles", growing_backoff)
        cases.run("a plugin that cannot be started, an address in use: status 2, one line",
                  cannot_start)
    elif MODE == "contained":
        cases.run("bad replies: not served, the reason told", bad_replies)
        cases.run("the edges of the protocol's ranges: a reply", range_edges)
        cases.run("families kept between replies of changing sensors", kept_families)
        cases.run("output nobody asked for: a protocol fault", unasked_output)
        cases.run("the line limit, exactly", line_limit)
        cases.run("peak memory under 16 MiB for lines up to the limit", peak_memory)
        cases.run("a plugin's left children: killed with it, a crash seen at once", left_children)
        cases.run("SIGHUP restarts the plugin, the server goes on", reload)
        cases.run("the back-off stops at 30 s", backoff_ceiling)
    else:
        cases.run("200 scrapes, 20 at once: one plugin, no leaks", concurrent_scrapes)
    return cases.finish()


if __name__ == "__main__":
    sys.exit(main())
