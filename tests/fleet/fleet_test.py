#!/usr/bin/env python3
"""The fleet's files (examples/prometheus/, examples/grafana/) against real Prometheus tools.

usage: fleet_test.py MODE EXPORTER PLUGIN REPO_ROOT

  rules         promtool check rules and promtool test rules on the shipped rules; every alert
                has a severity, a summary, a description and a runbook_url with its section in
                docs/runbook.md, a `for:` of at least Prometheus's default grace period, and
                every rule and alert is in the unit tests; amtool checks the Alertmanager example
  mixin         jsonnet renders mixin/ to exactly the shipped files of examples/; rendered with
                another job selector, no query of the rules or the dashboard keeps the old one
  profiles      the CPU rules, which read the exporter's group series, against the earlier
                rules that read every sensor: one scrape of an exporter on each shipped profile,
                both sets of rules under promtool test rules, the same groups chosen, the same
                maximum and the mean within the reply's rounding, for every profile
  alertmanager  a Prometheus with the mixin's rules (rendered with durations of seconds) and an
                Alertmanager with the shipped example's inhibit rules and a webhook receiver,
                all on 127.0.0.1; emulated Macs made here from shipped profiles: a Mac that
                turns hot fires after its window plus for:, a cool one not; Prometheus
                restarted while the alert fires sends no resolved notification; a laptop whose
                agent stops pushing gives VelmorinTempsMacSilent; a hot Mac whose plugin crashes
                at every third sample alerts as hot and pages once, with the restart storm (the
                failing warning fires and is held back); an exporter killed, its down alert
  dashboard     every query of the shipped dashboard, its variables substituted, returns
                series from a Prometheus with the shipped rules and two emulated Macs
  agent         the shipped agent configuration: Prometheus in agent mode scrapes an exporter
                and remote-writes to a central Prometheus, which is stopped for 30 s and
                started again; every sample of the outage arrives

EXPORTER and PLUGIN are not used by `rules`. Exit status 77 (skipped) when a program the mode
needs (promtool, prometheus, prometheus-alertmanager) or the yaml module is missing.
"""
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.parse
import urllib.request

sys.dont_write_bytecode = True  # keep the source tree clean when run from ctest
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "python"))
sys.path.insert(0, os.path.join(HERE, "..", "exporter"))
from harness import Cases  # noqa: E402

MODE = sys.argv[1] if len(sys.argv) > 1 else ""
ROOT = os.path.abspath(sys.argv[4]) if len(sys.argv) >= 5 else ""
RULES = os.path.join(ROOT, "examples", "prometheus", "velmorin-temps.rules.yml")
RULES_TEST = os.path.join(ROOT, "examples", "prometheus", "velmorin-temps.rules.test.yml")
ALERTMANAGER = os.path.join(ROOT, "examples", "prometheus", "alertmanager.yml")
RUNBOOK = os.path.join(ROOT, "docs", "runbook.md")
MIXIN = os.path.join(ROOT, "mixin", "render.jsonnet")
# Prometheus's default --rules.alert.for-grace-period: a `for:` below it is not restored
# after a restart of Prometheus.
GRACE_PERIOD = 600
AGENT = os.path.join(ROOT, "examples", "prometheus", "agent.yml")
DASHBOARD = os.path.join(ROOT, "examples", "grafana", "velmorin-temps.json")
JOB = "mac-temperatures"


def load_yaml(path):
    import yaml
    with open(path, encoding="utf-8") as f:
        return yaml.safe_load(f)


def write_yaml(path, document):
    import yaml
    with open(path, "w", encoding="utf-8") as f:
        yaml.safe_dump(document, f, sort_keys=False)


# --- rules ---------------------------------------------------------------------------------

def promtool(*args):
    r = subprocess.run(["promtool", *args], capture_output=True, text=True, timeout=60,
                       cwd=os.path.dirname(RULES))
    if r.returncode != 0:
        return [f"promtool {' '.join(args)}: status {r.returncode}\n{r.stdout}{r.stderr}"]
    return []


def seconds(duration):
    """A Prometheus duration such as 90s, 10m or 1h30m, in seconds."""
    units = {"ms": 0.001, "s": 1, "m": 60, "h": 3600, "d": 86400, "w": 604800, "y": 31536000}
    parts = re.findall(r"(\d+)(ms|[smhdwy])", duration)
    if not parts or "".join(n + u for n, u in parts) != duration:
        raise ValueError(f"not a duration: {duration}")
    return sum(int(n) * units[u] for n, u in parts)


def runbook_anchors():
    """The anchors of docs/runbook.md's headings, as GitHub makes them."""
    with open(RUNBOOK, encoding="utf-8") as f:
        return {re.sub(r"[^\w\- ]", "", m.group(1).strip().lower()).replace(" ", "-")
                for m in re.finditer(r"^#+ (.+)$", f.read(), re.M)}


def rules_complete():
    """Every alert carries severity, summary, description and a runbook_url whose section
    exists, and a `for:`, where it has one, of at least the grace period; every recorded
    series and every alert appears in the unit tests, an alert in at least one case where it
    fires."""
    problems = []
    anchors = runbook_anchors()
    groups = load_yaml(RULES)["groups"]
    tests = load_yaml(RULES_TEST)["tests"]
    exprs = " ".join(t["expr"] for test in tests for t in test.get("promql_expr_test", []))
    fired = {a["alertname"] for test in tests for a in test.get("alert_rule_test", [])
             if a.get("exp_alerts")}
    for group in groups:
        for rule in group["rules"]:
            if "alert" in rule:
                name = rule["alert"]
                if rule.get("labels", {}).get("severity") not in ("info", "warning", "critical"):
                    problems.append(f"{name}: no severity label of info, warning or critical")
                for key in ("summary", "description", "runbook_url"):
                    if not rule.get("annotations", {}).get(key):
                        problems.append(f"{name}: no {key} annotation")
                anchor = rule.get("annotations", {}).get("runbook_url", "").partition("#")[2]
                if anchor not in anchors:
                    problems.append(f"{name}: runbook_url's #{anchor} is no section of docs/runbook.md")
                if "for" in rule and seconds(rule["for"]) < GRACE_PERIOD:
                    problems.append(f"{name}: for: {rule['for']} is under the grace period of "
                                    f"{GRACE_PERIOD} s: a restart of Prometheus resolves it")
                if name not in fired:
                    problems.append(f"{name}: no unit test in which it fires")
            elif not re.search(re.escape(rule["record"]) + r"(?![\w:])", exprs):
                problems.append(f"{rule['record']}: in no promql_expr_test")
    return problems


def amtool_check():
    r = subprocess.run(["amtool", "check-config", ALERTMANAGER], capture_output=True, text=True,
                       timeout=60)
    return [] if r.returncode == 0 else [f"amtool check-config: {r.stdout}{r.stderr}"]


# --- mixin ---------------------------------------------------------------------------------

def render(out, config=None):
    """The mixin's files under OUT (prometheus/, grafana/), CONFIG overriding its config."""
    for d in ("prometheus", "grafana"):
        os.makedirs(os.path.join(out, d), exist_ok=True)
    r = subprocess.run(["jsonnet", "-S", "-m", out, "--tla-code", f"config={json.dumps(config or {})}",
                        MIXIN], capture_output=True, text=True, timeout=60)
    if r.returncode != 0:
        raise AssertionError(f"jsonnet: status {r.returncode}\n{r.stderr}")
    return sorted(os.path.relpath(p.strip(), out) for p in r.stdout.splitlines())


def mixin_renders_shipped():
    problems = []
    with tempfile.TemporaryDirectory() as work:
        for name in render(work):
            with open(os.path.join(work, name), "rb") as f:
                fresh = f.read()
            try:
                with open(os.path.join(ROOT, "examples", name), "rb") as f:
                    shipped = f.read()
            except FileNotFoundError:
                shipped = None
            if fresh != shipped:
                problems.append(f"examples/{name} is not what mixin/ renders: run "
                                "`jsonnet -S -m examples mixin/render.jsonnet`")
    return problems


def mixin_selector():
    """Rendered with another job selector, the old one is nowhere and every query of the
    rules and the dashboard that reads an exporter's series selects the new one."""
    problems = []
    selector = 'job="macs",env="lab"'
    with tempfile.TemporaryDirectory() as work:
        render(work, {"velmorinSelector": selector})
        rules = load_yaml(os.path.join(work, "prometheus", "velmorin-temps.rules.yml"))
        with open(os.path.join(work, "grafana", "velmorin-temps.json"), encoding="utf-8") as f:
            text = f.read()
        exprs = [r["expr"] for g in rules["groups"] for r in g["rules"]]
        dashboard = json.loads(text)
        exprs += [expr for _, expr, _ in dashboard_targets(dashboard)[1]]
        for expr in exprs + [text]:
            if JOB in expr:
                problems.append(f"the job {JOB} is left in: {expr[:200]}")
        # A raw series of the exporter or up: selected; recorded series carry the job already.
        for expr in exprs:
            for m in re.finditer(r"\b((?:velmorin_temps_|process_|up\b)\w*)(\{[^}]*\})?", expr):
                if selector not in (m.group(2) or ""):
                    problems.append(f"{m.group(1)} without the selector in {expr[:200]}")
    return problems


# --- profiles ------------------------------------------------------------------------------

# The CPU rules as they were when they read every sensor series: the reference that the rules
# over the group series must agree with.
SENSOR_RULES = {
    "info": """velmorin_temps:cpu_temperature_group:by_chip
or
label_replace(label_replace(
  group by (job, instance) (velmorin_temps_sensor_temperature_celsius)
    unless on (job, instance) velmorin_temps:cpu_temperature_group:by_chip,
  "basis", "default", "", ""), "group", "soc", "", "")""",
    "max": """max by (job, instance) (
  velmorin_temps_sensor_temperature_celsius
    and on (job, instance, group) sensor_rules:cpu_temperature_group:info)""",
    "avg": """avg by (job, instance) (
  velmorin_temps_sensor_temperature_celsius
    and on (job, instance, group) sensor_rules:cpu_temperature_group:info)""",
}
SERIES = re.compile(r"^(velmorin_temps_\w+)(\{.*\})? (\S+)$")
# Each reading and each group's mean is written with 2 decimals: the two means differ by at
# most 0.005 + 0.005.
ROUNDING = 0.01


def scraped_series(text, instance):
    """The velmorin_temps_ series of one exposition, as promtool's input series."""
    out = []
    for line in text.splitlines():
        m = SERIES.match(line)
        if not m:
            continue
        labels = (m.group(2) or "{}")[1:-1]
        labels = f'job="{JOB}",instance="{instance}"' + ("," + labels if labels else "")
        out.append({"series": f"{m.group(1)}{{{labels}}}", "values": f"{m.group(3)}x5"})
    return out


def profiles_agree(ex):
    problems = []
    profiles = sorted(p for p in os.listdir(os.path.join(ROOT, "profiles")) if p.endswith(".profile"))
    series, instances = [], []
    for name in profiles:
        instance = name[:-len(".profile")]
        exporter = ex.Exporter(machine=os.path.join(ROOT, "profiles", name))
        try:
            series += scraped_series(exporter.scrape(), instance)
        finally:
            exporter.close()
        instances.append(instance)
    with tempfile.TemporaryDirectory() as work:
        reference = os.path.join(work, "sensor-rules.yml")
        write_yaml(reference, {"groups": [{"name": "sensor-rules", "rules": [
            {"record": f"sensor_rules:cpu_temperature_{'group' if k == 'info' else 'celsius'}:{k}",
             "expr": e} for k, e in SENSOR_RULES.items()]}]})
        new = "velmorin_temps:cpu_temperature_"
        old = "sensor_rules:cpu_temperature_"
        both = f"({new}group:info and on (job, instance, group, basis) {old}group:info)"
        checks = {
            # As many groups for each Mac, and all of them the same.
            f"(count by (job, instance) ({new}group:info) == bool count by (job, instance) ({old}group:info))"
            f" * (count by (job, instance) {both} == bool count by (job, instance) ({old}group:info))": "groups",
            f"{new}celsius:max == bool {old}celsius:max": "maximum",
            f"abs({new}celsius:avg - {old}celsius:avg) <= bool {ROUNDING}": "mean",
        }
        test = {"rule_files": [RULES, reference], "evaluation_interval": "1m",
                "tests": [{"interval": "1m", "input_series": series, "promql_expr_test": [
                    {"expr": expr, "eval_time": "3m", "exp_samples": [
                        {"labels": f'{{job="{JOB}",instance="{i}"}}', "value": 1} for i in instances]}
                    for expr in checks]}]}
        path = os.path.join(work, "profiles.test.yml")
        write_yaml(path, test)
        r = subprocess.run(["promtool", "test", "rules", path], capture_output=True, text=True,
                           timeout=60)
        if r.returncode != 0:
            problems.append(f"the rules over the group series and over the sensors differ on "
                            f"{', '.join(profiles)} (groups, maximum, mean within {ROUNDING}):\n"
                            f"{r.stdout[-4000:]}{r.stderr[-2000:]}")
        print(f"     {len(series)} series of {len(profiles)} profiles: {', '.join(instances)}")
    return problems


# --- servers -------------------------------------------------------------------------------

def exporter_module(argv):
    import exporter_test
    exporter_test.EXPORTER, exporter_test.PLUGIN, exporter_test.ROOT = (
        os.path.abspath(a) for a in argv[2:5])
    return exporter_test


def free_port():
    import socket
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def get_json(url, timeout=5):
    with urllib.request.urlopen(url, timeout=timeout) as r:
        return json.loads(r.read())


class Server:
    """A Prometheus or Alertmanager on 127.0.0.1, its log in WORK; stopped with stop()."""

    def __init__(self, name, argv, port, work):
        self.name, self.port, self.work = name, port, work
        self.log_path = os.path.join(work, f"{name}.log")
        self.log = open(self.log_path, "ab")
        self.proc = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=self.log,
                                     stderr=self.log, cwd=work)
        self.url = f"http://127.0.0.1:{port}"
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and self.proc.poll() is None:
            try:
                with urllib.request.urlopen(self.url + "/-/ready", timeout=2) as r:
                    if r.status == 200:
                        return
            except (urllib.error.URLError, ConnectionError, OSError):
                pass
            time.sleep(0.2)
        self.stop()
        raise AssertionError(f"{name} did not become ready:\n{self.tail()}")

    def tail(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()[-3000:]

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()

    def query(self, expr, at=None):
        params = {"query": expr}
        if at is not None:
            params["time"] = f"{at:.3f}"
        body = get_json(f"{self.url}/api/v1/query?" + urllib.parse.urlencode(params))
        if body.get("status") != "success":
            raise AssertionError(f"{expr}: {body}")
        return body["data"]["result"]

    def query_range(self, expr, start, end, step):
        params = {"query": expr, "start": f"{start:.3f}", "end": f"{end:.3f}", "step": step}
        body = get_json(f"{self.url}/api/v1/query_range?" + urllib.parse.urlencode(params))
        if body.get("status") != "success":
            raise AssertionError(f"{expr}: {body}")
        return body["data"]["result"]


def prometheus(work, config, name="prometheus", extra=(), port=None, data=None):
    port = port or free_port()
    return Server(name, ["prometheus", f"--config.file={config}",
                         f"--storage.tsdb.path={data or os.path.join(work, name + '-data')}",
                         f"--web.listen-address=127.0.0.1:{port}", "--log.level=warn", *extra],
                  port, work)


def wait_for(what, check, seconds):
    """Calls CHECK every 0.5 s until it returns something true, at most SECONDS."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        got = check()
        if got:
            return got
        time.sleep(0.5)
    raise AssertionError(f"not within {seconds} s: {what}")


def derived_profile(source, work, name, pattern, value):
    """SOURCE with every reading of the lines matching PATTERN (an smc key's data, a hid
    service's values) replaced by VALUE; its machine lines kept."""
    out = []
    with open(source, encoding="utf-8") as f:
        for line in f:
            m = re.match(pattern, line)
            if m:
                line = line[:m.start("data")] + value + line[m.end("data"):]
            out.append(line)
    path = os.path.join(work, name)
    with open(path, "w", encoding="utf-8") as f:
        f.writelines(out)
    return path


def shortened_rules(work, config):
    """The mixin's rules rendered with CONFIG over its config, in WORK."""
    out = os.path.join(work, "rendered")
    render(out, config)
    return os.path.join(out, "prometheus", "velmorin-temps.rules.yml")


def scrape_config(targets, interval="2s"):
    # Prometheus keeps the timeout at most the interval; 2 s leaves a loaded machine room.
    return {"global": {"scrape_interval": interval, "scrape_timeout": interval,
                       "evaluation_interval": "1s"},
            "scrape_configs": [{"job_name": JOB,
                                "static_configs": [{"targets": targets}]}]}


# --- alertmanager --------------------------------------------------------------------------

# The end-to-end run's durations, seconds for the shipped minutes. Prometheus restores the
# pending time of an alert after a restart only where its `for:` is at least
# --rules.alert.for-grace-period (10 m by default): the test shortens that to GRACE, and the
# hot alert's `for:` is GRACE as the shipped one is the default's. Firing alerts are valid at
# Alertmanager for 4 resend delays (RESEND), which must outlast the restart and the up to 5 s
# before a restarted Prometheus knows its Alertmanager again; an alert that the restart left
# pending for longer than that is resolved there, which is the fault the case looks for.
GRACE = 16
RESEND = 3
E2E_CONFIG = {
    "hotWindow": "4s", "hotFor": f"{GRACE}s",
    "exporterDownFor": "6s", "targetsMissingFor": "6s", "noSensorsFor": "6s",
    "fanStoppedWindow": "4s", "fanStoppedFor": "6s",
    # The storm within some 15 s of a crash every third scrape; the warning 30 s after its
    # third failure, so that it fires later, while the storm holds it back.
    "failuresWindow": "20s", "failuresThreshold": 3, "pluginFailingFor": "30s",
    "restartsWindow": "30s", "restartsThreshold": 4,
    "macSilentAge": "10s",
}
# Scrapes of the hot-turning Mac that read cool before it turns hot.
COOL_SCRAPES = 6


class Webhook:
    """Alertmanager's notifications, as its webhook receiver posts them, on 127.0.0.1."""

    def __init__(self):
        import http.server
        import threading
        self.notifications = []
        hook = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
                hook.notifications.append((time.monotonic(), json.loads(body)))
                self.send_response(200)
                self.end_headers()

            def log_message(self, *args):
                pass
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def alerts(self, alertname, instance=None, status=None, since=0):
        """(time, status) of every notified alert of that name, instance and status."""
        return [(t, a["status"]) for t, n in self.notifications if t >= since
                for a in n["alerts"] if a["labels"].get("alertname") == alertname
                and (instance is None or a["labels"].get("instance") == instance)
                and (status is None or a["status"] == status)]

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def alertmanager_config(work, webhook):
    """The shipped Alertmanager example, its inhibit rules as they are, its receiver the
    webhook and its waits a second."""
    config = load_yaml(ALERTMANAGER)
    config["route"].update({"receiver": "webhook", "group_wait": "1s", "group_interval": "1s",
                            "repeat_interval": "1h"})
    config["receivers"] = [{"name": "webhook",
                            "webhook_configs": [{"url": webhook.url, "send_resolved": True}]}]
    path = os.path.join(work, "alertmanager.yml")
    write_yaml(path, config)
    return path


def alertmanager_end_to_end(ex):
    problems = []
    with tempfile.TemporaryDirectory() as work:
        profiles = os.path.join(ROOT, "profiles")
        m4max = os.path.join(profiles, "macbook-pro-16-m4-max.profile")
        # The M4 Max class, its die sensors cool for the first scrapes, then at 97 °C; its Tp
        # keys still read 40.00.
        turning = derived_profile(m4max, work, "turning-m4-max.profile", r'hid (?P<data>\S+) "PMU tdie',
                                  ",".join(["50"] * COOL_SCRAPES + ["97"] * 300))
        hot = derived_profile(m4max, work, "hot-m4-max.profile", r'hid (?P<data>\S+) "PMU tdie', "97")
        # The M2 with its cpu-s (Ts keys) at 97 °C and its cores as shipped: cool.
        cool = derived_profile(os.path.join(profiles, "macbook-air-m2.profile"), work,
                               "cool-m2.profile", r'smc "Ts\S*" "[^"]*" \d+ (?P<data>\S+)', "=97")
        servers, exporters, webhook, agent = [], [], Webhook(), None
        try:
            # The third: a hot Mac whose plugin crashes at every third sample. The fourth, a
            # laptop: its agent pushes to the central server.
            exporters = [ex.Exporter(machine=turning), ex.Exporter(machine=cool),
                         ex.Exporter(machine=hot, simulate="crash"), ex.Exporter(machine=cool)]
            turning_target, cool_target, crashing_target, laptop_target = (
                f"127.0.0.1:{e.port}" for e in exporters)
            am_port = free_port()
            # No cluster listener: it would bind every interface.
            servers.append(Server("alertmanager", [
                "prometheus-alertmanager", f"--config.file={alertmanager_config(work, webhook)}",
                f"--storage.path={work}/alertmanager-data",
                f"--web.listen-address=127.0.0.1:{am_port}", "--cluster.listen-address=",
                "--log.level=warn"], am_port, work))
            config = scrape_config([turning_target, cool_target, crashing_target], interval="1s")
            config["rule_files"] = [shortened_rules(work, E2E_CONFIG)]
            config["alerting"] = {"alertmanagers": [
                {"static_configs": [{"targets": [f"127.0.0.1:{am_port}"]}]}]}
            path = os.path.join(work, "prometheus.yml")
            write_yaml(path, config)
            prom_port = free_port()
            prom_args = [f"--rules.alert.for-grace-period={GRACE}s",
                         f"--rules.alert.resend-delay={RESEND}s", "--web.enable-remote-write-receiver"]

            def start_prometheus():
                return prometheus(work, path, port=prom_port, extra=prom_args)
            servers.append(start_prometheus())
            started = time.monotonic()
            agent_config = os.path.join(work, "agent.yml")
            write_yaml(agent_config, {
                "global": {"scrape_interval": "1s", "scrape_timeout": "1s"},
                "scrape_configs": [{"job_name": JOB, "static_configs": [{"targets": [laptop_target]}],
                                    "relabel_configs": [{"target_label": "instance", "replacement": "laptop"}]}],
                "remote_write": [{"url": f"http://127.0.0.1:{prom_port}/api/v1/write",
                                  "queue_config": {"batch_send_deadline": "1s"}}]})
            agent_port = free_port()
            agent = Server("agent", ["prometheus", "--enable-feature=agent", f"--config.file={agent_config}",
                                     f"--storage.agent.path={work}/agent-data",
                                     f"--web.listen-address=127.0.0.1:{agent_port}", "--log.level=warn"],
                           agent_port, work)

            def prom():
                return servers[-1]

            def arrived(alertname, instance, status="firing"):
                return webhook.alerts(alertname, instance, status)

            # The laptop pushes, then stops: no target, so only the silence tells.
            wait_for("the laptop's samples at the central server", lambda: prom().query(
                f'velmorin_temps_last_success_timestamp_seconds{{job="{JOB}",instance="laptop"}} > 0'), 20)
            agent.stop()
            stopped_at = time.time()
            exporters[3].close()

            # The hot-turning Mac: from its first hot sample to its firing alert, against the
            # window plus for: of the rendered rules.
            wait_for(f"VelmorinTempsMacHot of the hot-turning Mac {turning_target} at Alertmanager",
                     lambda: arrived("VelmorinTempsMacHot", turning_target), 60)
            first_hot = prom().query(
                f'min_over_time(timestamp(velmorin_temps_group_maximum_celsius{{instance="{turning_target}",group="soc"}} > 90)[1m:1s])')
            fired = prom().query(
                f'min_over_time(timestamp(ALERTS{{alertname="VelmorinTempsMacHot",alertstate="firing",instance="{turning_target}"}})[1m:1s])')
            want = seconds(E2E_CONFIG["hotWindow"]) + seconds(E2E_CONFIG["hotFor"])
            took = float(fired[0]["value"][1]) - float(first_hot[0]["value"][1])
            print(f"     hot alert firing {took:.1f} s after the first hot sample "
                  f"(window {E2E_CONFIG['hotWindow']} + for: {E2E_CONFIG['hotFor']} = {want} s)")
            # The window starts to hold only hot readings a scrape after the last cool one left
            # it; an evaluation and a scrape of phase on top.
            if not want - 1.5 <= took <= want + 3:
                problems.append(f"the hot alert fired {took:.1f} s after the Mac turned hot, "
                                f"not its window plus for: ({want} s)")
            notified = [a for _, n in webhook.notifications for a in n["alerts"]
                        if a["labels"].get("alertname") == "VelmorinTempsMacHot"]
            if notified and (notified[0]["labels"].get("severity") != "warning"
                             or not notified[0]["annotations"].get("runbook_url")):
                problems.append(f"hot alert without its severity or runbook_url: {notified[0]}")
            if arrived("VelmorinTempsMacHot", cool_target, status=None):
                problems.append(f"the cool Mac's hot alert reached Alertmanager ({cool_target})")
            basis = {r["metric"]["instance"]: r["metric"]["basis"]
                     for r in prom().query("velmorin_temps:cpu_temperature_group:info")}
            if {k: basis.get(k) for k in (turning_target, cool_target, crashing_target)} != {
                    turning_target: "die", cool_target: "cores", crashing_target: "die"}:
                problems.append(f"CPU groups chosen by chip: {basis}, not die for the "
                                "M4 Max and cores for the M2")

            # Prometheus restarted while the hot alert fires: restored as firing, so no
            # resolved notification, though the restart outlasts the alert's validity. Only the
            # alerts firing at the restart are asked about: one that came and went on its own
            # before (a scrape late on a loaded machine) says nothing of the restart.
            restart = time.monotonic()
            last = {}
            for t, n in webhook.notifications:
                for a in n["alerts"]:
                    last[(a["labels"].get("alertname"), a["labels"].get("instance"))] = a["status"]
            firing = {k for k, status in last.items() if status == "firing" and k[1] != crashing_target}
            if ("VelmorinTempsMacHot", turning_target) not in firing:
                problems.append("the hot alert had not reached Alertmanager before the restart")
            prom().stop()
            servers[-1] = start_prometheus()
            print(f"     Prometheus restarted in {time.monotonic() - restart:.1f} s")
            time.sleep(4 * RESEND + 4)
            # The crashing Mac's alerts come and go with its gaps in windows this short.
            resolved = [(a["labels"].get("alertname"), a["labels"].get("instance"), round(t - restart, 1))
                        for t, n in webhook.notifications if t >= restart for a in n["alerts"]
                        if a["status"] == "resolved"
                        and (a["labels"].get("alertname"), a["labels"].get("instance")) in firing]
            if resolved:
                problems.append(f"resolved notifications (alert, instance, seconds after the "
                                f"restart) though the conditions still hold: {resolved}")
            if not prom().query(f'ALERTS{{alertname="VelmorinTempsMacHot",alertstate="firing",'
                                f'instance="{turning_target}"}}'):
                problems.append("the hot alert is not firing after the restart")

            # The laptop that stopped pushing.
            wait_for("VelmorinTempsMacSilent of the laptop at Alertmanager",
                     lambda: arrived("VelmorinTempsMacSilent", "laptop"), 30)
            silent = prom().query('min_over_time(timestamp(ALERTS{alertname="VelmorinTempsMacSilent",'
                                  'alertstate="firing",instance="laptop"})[2m:1s])')
            print(f"     the laptop's silent alert firing {float(silent[0]['value'][1]) - stopped_at:.1f} s "
                  f"after its agent stopped (age {E2E_CONFIG['macSilentAge']})")

            # The crashing Mac: hot despite its gaps; the restart storm pages, and the failing
            # warning, firing at Prometheus, is held back by the inhibit rule: one page.
            for alertname in ("VelmorinTempsMacHot", "VelmorinTempsPluginRestartStorm"):
                wait_for(f"{alertname} of the crashing hot Mac {crashing_target}",
                         lambda: arrived(alertname, crashing_target), 60)
            wait_for("VelmorinTempsPluginFailing firing at Prometheus for the crashing Mac",
                     lambda: prom().query(f'ALERTS{{alertname="VelmorinTempsPluginFailing",'
                                          f'alertstate="firing",instance="{crashing_target}"}}'), 60)
            time.sleep(3)  # group_wait and group_interval of a second, and a send
            if arrived("VelmorinTempsPluginFailing", crashing_target, status=None):
                problems.append("the crashing Mac paged twice: its plugin-failing warning reached "
                                "the receiver beside the restart storm")
            else:
                print(f"     the crashing Mac: one page, the restart storm; its failing warning "
                      f"firing and held back, {time.monotonic() - started:.1f} s in")
            if arrived("VelmorinTempsPluginFailing", turning_target, status=None):
                problems.append("the steady hot Mac's plugin-failing alert reached Alertmanager")

            start = time.monotonic()
            exporters[1].proc.kill()
            exporters[1].proc.wait()
            wait_for(f"VelmorinTempsExporterDown of the killed exporter {cool_target}",
                     lambda: arrived("VelmorinTempsExporterDown", cool_target), 30)
            print(f"     down alert at Alertmanager after {time.monotonic() - start:.1f} s")
            if arrived("VelmorinTempsExporterDown", turning_target, status=None):
                problems.append("the running exporter's down alert reached Alertmanager")
        except AssertionError as error:
            problems.append(str(error))
            for s in servers + ([agent] if agent else []):
                problems.append(f"{s.name} log:\n{s.tail()}")
        finally:
            for s in reversed(servers):
                s.stop()
            if agent:
                agent.stop()
            for e in exporters:
                e.close()
            webhook.close()
    return problems


# --- dashboard -----------------------------------------------------------------------------

def dashboard_targets(dashboard=None):
    """(panel title, expr, instant) for every query of every panel, rows' panels included."""
    if dashboard is None:
        with open(DASHBOARD, encoding="utf-8") as f:
            dashboard = json.load(f)
    out = []

    def walk(panels):
        for p in panels:
            walk(p.get("panels", []))
            for t in p.get("targets", []):
                out.append((p["title"], t["expr"], bool(t.get("instant"))))
    walk(dashboard["panels"])
    return dashboard, out


# What each panel shows: the series its queries read, by the panel's title. A panel that reads
# another panel's series (the mean's panel querying the maximum) returns series of every Mac
# all the same; only this tells them apart.
PANEL_SERIES = {
    "CPU temperature, hottest": {"velmorin_temps:cpu_temperature_celsius:max"},
    "CPU temperature, mean": {"velmorin_temps:cpu_temperature_celsius:avg"},
    "Where each Mac's CPU temperature comes from": {"velmorin_temps:cpu_temperature_group:info"},
    "Group maximum": {"velmorin_temps_group_maximum_celsius"},
    "Group average": {"velmorin_temps_group_average_celsius"},
    "Fan speed": {"velmorin_temps_fan_speed_rpm", "velmorin_temps_fan_minimum_speed_rpm",
                  "velmorin_temps_fan_maximum_speed_rpm"},
    "System power": {"velmorin_temps_system_power_watts"},
    "Plugin up and sensors": {"velmorin_temps_up", "up", "velmorin_temps_sensors"},
    "Sample failures and restarts": {"velmorin_temps_sample_failures_total",
                                     "velmorin_temps_plugin_restarts_total"},
    "Age of the last good sample": {"velmorin_temps:last_success_timestamp_seconds:max"},
    "Sample time": {"velmorin_temps_sample_duration_seconds"},
    "Macs": {"velmorin_temps_machine_info", "velmorin_temps_build_info"},
}
FUNCTIONS = {"sum", "by", "increase", "time", "rate", "max", "min", "avg", "count", "on",
             "without", "and", "or", "unless"}


def panel_series(targets):
    """The series names each panel's queries read, by title."""
    read = {}
    for title, expr, _ in targets:
        bare = re.sub(r'\{[^}]*\}|\[[^\]]*\]|"[^"]*"', "", expr)
        names = {n for n in re.findall(r"[A-Za-z_:][\w:]*", bare) if n not in FUNCTIONS}
        read.setdefault(title, set()).update(names - {"instance", "reason"})
    return read


def dashboard_queries(ex):
    problems = []
    dashboard, targets = dashboard_targets()
    read = panel_series(targets)
    if read != PANEL_SERIES:
        for title in sorted(set(read) | set(PANEL_SERIES)):
            if read.get(title) != PANEL_SERIES.get(title):
                problems.append(f"panel {title!r} reads {sorted(read.get(title, []))}, "
                                f"want {sorted(PANEL_SERIES.get(title, []))}")
    variables = {v["name"]: v for v in dashboard["templating"]["list"]}
    if set(variables) != {"datasource", "instance"} or variables["datasource"]["type"] != "datasource":
        problems.append(f"template variables {sorted(variables)}: want datasource and instance")
    with tempfile.TemporaryDirectory() as work:
        machines = {"m2": os.path.join(ROOT, "profiles", "macbook-air-m2.profile"),
                    "m4max": os.path.join(ROOT, "profiles", "macbook-pro-16-m4-max.profile")}
        exporters, server = {}, None
        try:
            for name, m in machines.items():
                exporters[name] = ex.Exporter(machine=m)
            instance = {n: f"127.0.0.1:{e.port}" for n, e in exporters.items()}
            config = scrape_config(sorted(instance.values()))
            config["rule_files"] = [RULES]
            path = os.path.join(work, "prometheus.yml")
            write_yaml(path, config)
            server = prometheus(work, path)
            # Three scrapes of each, so that an increase over the interval has its samples.
            wait_for("three scrapes of both exporters", lambda: len(server.query(
                "count_over_time(velmorin_temps_up[1m]) >= 3")) == 2, 40)
            wait_for("the recording rules for both Macs", lambda: len(server.query(
                "velmorin_temps:cpu_temperature_celsius:max")) == 2, 20)
            query = variables["instance"]["query"]["query"]
            m = re.fullmatch(r"label_values\((\w+(?:\{[^}]*\})?), *(\w+)\)", query)
            found = {r["metric"].get(m.group(2)) for r in server.query(m.group(1))} if m else set()
            if found != set(instance.values()):
                problems.append(f"variable instance ({query}) gives {found}")
            # As Grafana writes "All" of a multi-value variable for =~: the values regex-escaped.
            every = "(" + "|".join(re.escape(i).replace("\\", "\\\\") for i in instance.values()) + ")"
            now = time.time()
            for title, expr, instant in targets:
                q = expr.replace("$instance", every).replace("$__rate_interval", "30s")
                if "$" in q:
                    problems.append(f"{title}: a variable left in {q}")
                    continue
                result = server.query(q, at=now) if instant else server.query_range(q, now - 30, now, "2s")
                got = {r["metric"].get("instance") for r in result}
                # The fans are the M4 Max's; the M2 is fanless.
                want = {instance["m4max"]} if "fan_" in q else set(instance.values())
                if got != want:
                    problems.append(f"{title}: {q} gives series of {sorted(map(str, got))}, "
                                    f"want {sorted(want)}")
        except AssertionError as error:
            problems.append(str(error))
            if server:
                problems.append(f"prometheus log:\n{server.tail()}")
        finally:
            if server:
                server.stop()
            for e in exporters.values():
                e.close()
    return problems


# --- agent ---------------------------------------------------------------------------------

OUTAGE = 30
INTERVAL = 1


def agent_outage(ex):
    """The shipped agent configuration, its scrape target and remote-write URL pointed at this
    test's exporter and central server, scraping every second."""
    problems = []
    with tempfile.TemporaryDirectory() as work:
        exporter, central, agent = None, None, None
        try:
            exporter = ex.Exporter(machine=os.path.join(ROOT, "profiles", "macbook-air-m2.profile"))
            central_port = free_port()
            central_config = os.path.join(work, "central.yml")
            write_yaml(central_config, {"global": {"scrape_interval": "1m"}})
            central_data = os.path.join(work, "central-data")

            def start_central():
                return prometheus(work, central_config, "central", port=central_port,
                                  data=central_data, extra=["--web.enable-remote-write-receiver"])
            central = start_central()
            config = load_yaml(AGENT)
            config["global"]["scrape_interval"] = f"{INTERVAL}s"
            job = config["scrape_configs"][0]
            job["static_configs"][0]["targets"] = [f"127.0.0.1:{exporter.port}"]
            instance = job["relabel_configs"][0]["replacement"]
            config["remote_write"][0]["url"] = f"http://127.0.0.1:{central_port}/api/v1/write"
            # Sent within a second rather than the default 5 s: the test waits less.
            config["remote_write"][0].setdefault("queue_config", {})["batch_send_deadline"] = "1s"
            agent_config = os.path.join(work, "agent.yml")
            write_yaml(agent_config, config)
            agent_port = free_port()
            agent_argv = ["prometheus", "--enable-feature=agent", f"--config.file={agent_config}",
                          f"--storage.agent.path={work}/agent-data",
                          f"--web.listen-address=127.0.0.1:{agent_port}", "--log.level=warn"]
            agent = Server("agent", agent_argv, agent_port, work)
            # up: a sample for every scrape, also one that failed.
            series = f'up{{job="{JOB}",instance="{instance}"}}'
            wait_for("the agent's first samples at the central server",
                     lambda: central.query(series), 30)
            time.sleep(3)
            stopped = time.time()
            central.stop()
            time.sleep(OUTAGE)
            central = start_central()
            restarted = time.time()

            def caught_up():
                result = central.query(f"{series}[2m]")
                return result and float(result[0]["values"][-1][0]) > restarted + 2 and result
            result = caught_up() or wait_for("the samples after the restart at the central server",
                                             caught_up, 30)
            times = [float(t) for t, _ in result[0]["values"]]
            during = [t for t in times if stopped < t < restarted]
            gaps = [(a, b) for a, b in zip(times, times[1:]) if b - a > 2.5 * INTERVAL]
            if times[0] > stopped - 2 or times[-1] < restarted:
                problems.append(f"the series runs from {times[0] - stopped:+.1f} s to "
                                f"{times[-1] - restarted:+.1f} s of the outage, not across it")
            if gaps:
                problems.append("gaps in the central server's series: " + ", ".join(
                    f"{b - a:.1f} s at {a - stopped:+.1f} s" for a, b in gaps))
            if len(during) < (OUTAGE - 2) / INTERVAL:
                problems.append(f"{len(during)} samples of the {OUTAGE} s outage arrived")
            # The exporter's readings with them: each scrape of the outage that succeeded.
            sensors = central.query(f'velmorin_temps_sensors{{job="{JOB}",instance="{instance}"}}'
                                    f'[{int(restarted - stopped)}s]', at=restarted)
            readings = len(sensors[0]["values"]) if sensors else 0
            if readings < 0.8 * len(during):
                problems.append(f"{readings} of the exporter's readings of the outage arrived, "
                                f"for {len(during)} scrapes")
            print(f"     {len(during)} samples taken during the {restarted - stopped:.1f} s "
                  f"outage arrived; largest spacing {max(b - a for a, b in zip(times, times[1:])):.2f} s")
        except AssertionError as error:
            problems.append(str(error))
            for s in (central, agent):
                if s:
                    problems.append(f"{s.name} log:\n{s.tail()}")
        finally:
            for s in (agent, central):
                if s:
                    s.stop()
            if exporter:
                exporter.close()
    return problems


def main():
    if len(sys.argv) != 5 or MODE not in ("rules", "mixin", "profiles", "alertmanager", "dashboard", "agent"):
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    needs = {"rules": ["promtool"], "mixin": ["jsonnet"], "profiles": ["promtool"],
             "alertmanager": ["prometheus", "prometheus-alertmanager"],
             "dashboard": ["prometheus"], "agent": ["prometheus", "promtool"]}[MODE]
    for program in needs:
        if not shutil.which(program):
            package = {"promtool": "prometheus", "amtool": "prometheus-alertmanager"}.get(program, program)
            print(f"{program} not installed: apt install {package} (Debian)")
            return 77
    try:
        import yaml  # noqa: F401
    except ImportError:
        print("python3 yaml module missing: apt install python3-yaml (Debian)")
        return 77
    cases = Cases()
    if MODE == "rules":
        cases.run("promtool check rules", promtool, "check", "rules", RULES)
        cases.run("promtool test rules", promtool, "test", "rules", RULES_TEST)
        cases.run("every alert described, with its runbook and a for: that survives a restart; "
                  "every alert and rule tested", rules_complete)
        if shutil.which("amtool"):
            cases.run("amtool check-config on the Alertmanager example", amtool_check)
        else:
            print("     amtool not installed (apt install prometheus-alertmanager): "
                  "the Alertmanager example is not checked")
    elif MODE == "mixin":
        cases.run("jsonnet renders mixin/ to the shipped files", mixin_renders_shipped)
        cases.run("one job selector, set in the config, in every query", mixin_selector)
    elif MODE == "profiles":
        ex = exporter_module(sys.argv)
        cases.run("CPU rules over the group series equal those over the sensors, every profile",
                  profiles_agree, ex)
    elif MODE == "alertmanager":
        ex = exporter_module(sys.argv)
        cases.run("a Mac turned hot fires after window and for:, a cool one never; no resolved "
                  "notification across a restart of Prometheus; a silent laptop; one page for a "
                  "crashing plugin; a killed exporter's down alert", alertmanager_end_to_end, ex)
    elif MODE == "dashboard":
        ex = exporter_module(sys.argv)
        cases.run("every dashboard query returns series of the Macs", dashboard_queries, ex)
    else:
        ex = exporter_module(sys.argv)
        cases.run("promtool check config --agent", promtool, "check", "config", "--agent", AGENT)
        cases.run(f"central server stopped for {OUTAGE} s: every sample arrives", agent_outage, ex)
    return cases.finish()


if __name__ == "__main__":
    sys.exit(main())
