#!/usr/bin/env python3
"""velmorin-temps-exporter as node_exporter's users expect it, on an emulated Mac: its flags
and log, a log nobody reads, closed standard descriptors, and the plugin's own use of the
machine.

usage: conventions_test.py MODE EXPORTER PLUGIN REPO_ROOT

  logs    --web.listen-address (repeated, and --listen beside it), --web.telemetry-path, bad
          values refused; --log.level and --log.format: every line parses as logfmt, or as
          JSON, with time, level, source and msg, hostile bytes from the plugin's standard
          error among them; levels below --log.level left out
  stall   standard error a FIFO nobody reads, the plugin writing 1 MiB to its standard error
          at every sample and failing: every scrape answered within 1 s, SIGTERM still ends
          the exporter, and what reached the log is bounded; started with descriptors 0 to 2
          closed, nothing of the log reaches the plugin or a client
  usage   velmorin_temps_plugin_cpu_seconds_total and velmorin_temps_plugin_resident_memory_bytes
          against /proc of the plugin, and across a restart
"""
import errno
import json
import os
import signal
import socket
import stat
import subprocess
import sys
import tempfile
import time
import urllib.request

sys.dont_write_bytecode = True  # keep the source tree clean when run from ctest
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "python"))
import exporter_test as et  # noqa: E402  (same arguments: MODE EXPORTER PLUGIN REPO_ROOT)
from harness import Cases, plugin_env  # noqa: E402

MODE, EXPORTER, ROOT = et.MODE, et.EXPORTER, et.ROOT
MACHINE = os.path.join(ROOT, "profiles", "macbook-air-m2.profile")
GOOD = et.reply_line(groups=[et.GROUP], sensors=[et.SENSOR])


def run(args):
    r = subprocess.run([EXPORTER, *args], capture_output=True, timeout=15, env=plugin_env(MACHINE))
    return r.returncode, r.stdout.decode(), r.stderr.decode()


def get(port, path, timeout=5):
    try:
        with urllib.request.urlopen(f"http://127.0.0.1:{port}{path}", timeout=timeout) as r:
            return r.status, r.read().decode()
    except urllib.error.HTTPError as error:
        return error.code, ""


# --- logs ----------------------------------------------------------------------------------

def listen_and_path():
    """Two --web.listen-address and one --listen: three addresses, each serving
    --web.telemetry-path and not /metrics; the landing page links to it; bad paths refused."""
    problems = []
    args = ["--web.listen-address", "127.0.0.1:0", "--listen", "127.0.0.1:0",
            "--web.listen-address=127.0.0.1:0", "--web.telemetry-path", "/x/temps"]
    with et.Exporter(args[2:], machine=MACHINE) as e:  # Exporter adds the first --listen
        found = list(et.SERVING.finditer(e.stderr()))
        urls = [m.groups() for m in found]
        if len(urls) != 3 or any(not m.group(0).endswith("/x/temps\n") for m in found):
            problems.append(f"listening on {urls}: {e.stderr()!r}")
        for _, host, port in urls:
            status, body = get(int(port), "/x/temps")
            if status != 200 or "velmorin_temps_up 1" not in body:
                problems.append(f"{host}:{port}/x/temps: {status}")
            if get(int(port), "/metrics")[0] != 404:
                problems.append(f"{host}:{port}/metrics: not 404")
        if 'href="/x/temps"' not in get(e.port, "/")[1]:
            problems.append("the landing page does not link to the telemetry path")
    # The landing page links to the path in an HTML attribute: no byte of it may end one.
    for path in ("", "/", "metrics", "/a b", "/a?b", "/a%41", "/a#b", "/\u00e9", '/a"b',
                 "/a'b", "/a<b", "/a>b", "/a&b"):
        status, out, err = run(["--web.telemetry-path", path])
        if status != 2 or "--web.telemetry-path takes" not in err or err.count("\n") != 1:
            problems.append(f"--web.telemetry-path {path!r}: status {status}, stderr {err!r}")
    for args in (["--log.level", "trace"], ["--log.level", "INFO"], ["--log.format", "text"],
                 ["--log.format", ""], ["--web.listen-address", "localhost:1"]):
        status, out, err = run(args)
        if status != 2 or not err.startswith(f"velmorin-temps-exporter: {args[0]} takes"):
            problems.append(f"{args}: status {status}, stderr {err!r}")
    return problems


# Bytes a plugin may write to its standard error: quotes, '=', a backslash, a tab, a control
# byte, invalid UTF-8 and a line over the bound.
HOSTILE = 'say "hi" a=b c\\d\te\x01 \xff\xfe end\n' + "y" * 700 + "\n"


def logged(config, args, scrapes, pause=0.0):
    """The standard error of an exporter of the fake plugin told CONFIG, given ARGS, after
    SCRAPES scrapes PAUSE seconds apart, and its end."""
    with tempfile.TemporaryDirectory() as work:
        port = et.free_port()
        env = plugin_env(MACHINE)
        env.update(et.fake_env(work, config))
        with open(os.path.join(work, "stderr"), "wb") as err:
            proc = subprocess.Popen([EXPORTER, "--plugin", et.FAKE, *args, "--web.listen-address",
                                     f"127.0.0.1:{port}"], stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=err, env=env)
        try:
            if started(port, proc):
                for _ in range(scrapes):
                    get(port, "/metrics")
                    time.sleep(pause)
        finally:
            et.terminate(proc, 10)
        with open(os.path.join(work, "stderr"), "rb") as f:
            return f.read().decode("utf-8")


def one_run(fmt, level):
    """An exporter whose plugin writes HOSTILE to its standard error at its second sample and
    then fails (the third reply is garbage): its log lines, parsed as FMT."""
    config = {"replies": [GOOD, GOOD, "garbage"], "stderr": [2, len(HOSTILE), HOSTILE]}
    text = logged(config, ["--log.format", fmt, "--log.level", level], 3)
    return et.log_lines(text, json_lines=fmt == "json")


def log_formats():
    problems = []
    for fmt in ("logfmt", "json"):
        lines = one_run(fmt, "debug")
        by_msg = {}
        for line in lines:
            by_msg.setdefault(line["msg"], []).append(line)
        stderr_lines = [line["line"] for line in by_msg.get("the plugin wrote to its standard error", [])]
        want = ['say "hi" a=b c\\d\te\x01 \ufffd\ufffd end', "y" * 512 + " [cut]"]
        if not stderr_lines or stderr_lines != want * (len(stderr_lines) // 2):
            problems.append(f"{fmt}: the plugin's standard error as {stderr_lines!r}")
        levels = {line["msg"].split(":")[0]: line["level"] for line in lines}
        if levels.get("Listening on") != "info" or levels.get("sample failed") != "error" or \
                levels.get("the plugin answered its handshake") != "debug":
            problems.append(f"{fmt}: levels {levels}")
    # Below --log.level: left out.
    for level, kept in (("info", {"info", "warn", "error"}), ("warn", {"warn", "error"}),
                        ("error", {"error"})):
        got = {line["level"] for line in one_run("logfmt", level)}
        if not got or not got <= kept or "error" not in got:
            problems.append(f"--log.level {level}: levels {got}")
    return problems


# --- stall ---------------------------------------------------------------------------------

def full_fifo(work):
    """A FIFO whose pipe is full, opened for both ends so that nobody waits to open it and
    nobody reads: (its path, the test's descriptor, which keeps it open)."""
    path = os.path.join(work, "stderr.fifo")
    os.mkfifo(path)
    fd = os.open(path, os.O_RDWR | os.O_NONBLOCK)
    try:
        while True:
            os.write(fd, b"." * 65536)
    except BlockingIOError:
        pass
    return path, fd


def started(port, proc, timeout=15):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline and proc.poll() is None:
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=1):
                return True
        except OSError:
            time.sleep(0.05)
    return False


def stalled_stderr():
    """Scrapes every 0.25 s for 4 s, each answered within 1 s, though every log line waits on
    a full FIFO and the plugin writes 1 MiB to its standard error at each sample and fails
    every third; then SIGTERM ends it within 3 s, status 0."""
    problems = []
    with tempfile.TemporaryDirectory() as work:
        fifo, keep = full_fifo(work)
        config = {"replies": [GOOD, GOOD, "garbage"], "stderr": [1, 1 << 20, "spew\n"]}
        port = et.free_port()
        env = plugin_env(MACHINE)
        env.update(et.fake_env(work, config))
        with open(fifo, "wb") as err:
            proc = subprocess.Popen([EXPORTER, "--plugin", et.FAKE, "--sample-timeout", "2",
                                     "--web.listen-address", f"127.0.0.1:{port}"],
                                    stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                    stderr=err, env=env)
        try:
            if not started(port, proc):
                return [f"not listening: status {proc.poll()}"]
            worst, answers, end = 0.0, [], time.monotonic() + 4
            while time.monotonic() < end:
                begin = time.monotonic()
                try:
                    status = get(port, "/metrics", timeout=3)[0]
                except OSError as error:
                    status = type(error).__name__
                worst = max(worst, time.monotonic() - begin)
                answers.append(status)
                time.sleep(0.25)
            if set(answers) != {200} or worst > 1:
                problems.append(f"scrapes {answers}, worst {worst:.2f} s")
            begin = time.monotonic()
            proc.send_signal(signal.SIGTERM)
            try:
                status = proc.wait(timeout=10)
                if status != 0 or time.monotonic() - begin > 3:
                    problems.append(f"SIGTERM: status {status} after {time.monotonic() - begin:.1f} s")
            except subprocess.TimeoutExpired:
                problems.append("SIGTERM did not end it")
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
            os.close(keep)
    return problems


def bounded_stderr():
    """A plugin writing 1 MiB of lines to its standard error at each of 12 samples in 3 s: at
    most 20 of them reach the log, each cut to 512 bytes, and the rest are counted."""
    config = {"replies": [GOOD], "stderr": [1, 1 << 20, "spew spew spew\n"]}
    text = logged(config, [], 12, 0.25)
    lines = et.log_lines(text)
    spew = [x for x in lines if x["msg"] == "the plugin wrote to its standard error"]
    left = sum(int(x["left_out"]) for x in lines if x.get("left_out") and "past the log" in x["msg"])
    if len(text) > 16384 or len(spew) != 20 or left < 1000:
        return [f"{len(text)} bytes in the log, {len(spew)} lines of the plugin's, {left} left out"]
    return []


def closed_descriptors():
    """Started with 0 to 2 closed: they are /dev/null; the plugin gets only its pipes and reads
    only its commands; an idle client reads nothing though log lines are written (a reload,
    failed samples); every scrape answered."""
    problems = []
    with tempfile.TemporaryDirectory() as work:
        log = os.path.join(work, "commands")
        config = {"replies": [GOOD, GOOD, "garbage", GOOD], "log": log,
                  "stderr": [1, 100, "complaint\n"]}
        port = et.free_port()
        env = plugin_env(MACHINE)
        env.update(et.fake_env(work, config))

        def close_standard():
            for fd in (0, 1, 2):
                os.close(fd)
        proc = subprocess.Popen([EXPORTER, "--plugin", et.FAKE,
                                 "--web.listen-address", f"127.0.0.1:{port}"],
                                env=env, preexec_fn=close_standard)
        try:
            if not started(port, proc):
                return [f"not listening: status {proc.poll()}"]
            idle = socket.create_connection(("127.0.0.1", port), timeout=5)
            answers = [get(port, "/metrics")[0] for _ in range(4)]
            proc.send_signal(signal.SIGHUP)
            time.sleep(0.5)
            answers += [get(port, "/metrics")[0] for _ in range(2)]
            idle.setblocking(False)
            try:
                leaked = idle.recv(4096)
            except BlockingIOError:
                leaked = b""
            idle.close()
            if set(answers) != {200} or leaked:
                problems.append(f"scrapes {answers}; the idle client read {leaked[:80]!r}")
            mine = [os.readlink(f"/proc/{proc.pid}/fd/{fd}") for fd in (0, 1, 2)]
            if mine != ["/dev/null"] * 3:
                problems.append(f"the exporter's 0 to 2: {mine}")
            children = [int(p) for t in os.listdir(f"/proc/{proc.pid}/task")
                        for p in open(f"/proc/{proc.pid}/task/{t}/children").read().split()]
            for child in children:
                fds = sorted(os.listdir(f"/proc/{child}/fd"), key=int)
                kinds = [os.readlink(f"/proc/{child}/fd/{fd}").split(":")[0] for fd in fds[:3]]
                if fds[:3] != ["0", "1", "2"] or kinds != ["pipe"] * 3:
                    problems.append(f"the plugin's descriptors {fds}: {kinds}")
            commands = {line.split(" ", 1)[1] for line in open(log).read().splitlines()}
            if not commands <= {"sample", "quit"}:
                problems.append(f"the plugin read {commands}")
        finally:
            et.terminate(proc, 10)
    return problems


# --- usage ---------------------------------------------------------------------------------

def proc_usage(pid):
    """(cpu seconds, resident bytes) of PID from /proc."""
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    ticks, page = os.sysconf("SC_CLK_TCK"), os.sysconf("SC_PAGE_SIZE")
    return (int(fields[11]) + int(fields[12])) / ticks, int(fields[21]) * page


def plugin_usage():
    """The plugin's figures beside /proc's, read just before and after the scrape; after a
    restart the counter holds the ended plugin's time too, and does not go back."""
    problems = []
    # A plugin that burns some CPU time at each sample: 0.1 s or so, enough to be told apart.
    with tempfile.TemporaryDirectory() as work:
        busy = os.path.join(work, "busy")
        with open(busy, "w") as f:
            f.write(f"#!{sys.executable}\nimport sys, time\n"
                    "print('{\"velmorin_plugin\":1,\"kind\":\"temperatures\",\"version\":\"1.0\"}', flush=True)\n"
                    "for line in sys.stdin:\n"
                    "    if line.startswith('quit'):\n        break\n"
                    "    end = time.process_time() + 0.1\n"
                    "    while time.process_time() < end:\n        pass\n"
                    f"    print({GOOD!r}, flush=True)\n")
        os.chmod(busy, 0o755)
        with et.Exporter(["--plugin", busy], machine=MACHINE) as e:
            served = []
            for _ in range(3):
                child = e.children()[0]
                before = proc_usage(child)
                got = et.samples(e.scrape())
                after = proc_usage(child)
                cpu = float(et.value(got, "velmorin_temps_plugin_cpu_seconds_total"))
                rss = float(et.value(got, "velmorin_temps_plugin_resident_memory_bytes"))
                served.append(cpu)
                if not before[0] <= cpu <= after[0] + 0.02 or \
                        not min(before[1], after[1]) * 0.9 <= rss <= max(before[1], after[1]) * 1.1:
                    problems.append(f"served cpu {cpu}, rss {rss}; /proc before {before}, "
                                    f"after {after}")
            if served[-1] < 0.25:
                problems.append(f"three samples of 0.1 s CPU each: {served}")
            e.proc.send_signal(signal.SIGHUP)
            deadline = time.monotonic() + 5
            while "reloaded" not in e.stderr() and time.monotonic() < deadline:
                time.sleep(0.05)
            got = et.samples(e.scrape())
            cpu = float(et.value(got, "velmorin_temps_plugin_cpu_seconds_total"))
            fresh = proc_usage(e.children()[0])[0]
            if cpu < served[-1] + 0.09 or cpu > served[-1] + fresh + 0.15:
                problems.append(f"after the restart: {cpu}, before it {served[-1]}, the new "
                                f"plugin's own {fresh}")
    return problems


def main():
    if len(sys.argv) != 5 or MODE not in ("logs", "stall", "usage"):
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    cases = Cases()
    if MODE == "logs":
        cases.run("--web.listen-address, --listen, --web.telemetry-path", listen_and_path)
        cases.run("--log.format logfmt and json, --log.level", log_formats)
    elif MODE == "stall":
        cases.run("a standard error nobody reads: scrapes answered, SIGTERM ends it",
                  stalled_stderr)
        cases.run("the plugin's standard error: bounded in the log", bounded_stderr)
        cases.run("descriptors 0 to 2 closed at start", closed_descriptors)
    else:
        cases.run("the plugin's CPU time and memory as /proc gives them", plugin_usage)
    return cases.finish()


if __name__ == "__main__":
    sys.exit(main())
