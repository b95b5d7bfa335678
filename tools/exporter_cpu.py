#!/usr/bin/env python3
"""CPU time per scrape, side by side in one run: the exporter's own process, the plugin (its
child) as the exporter drives it, the HTTP floors (the exporter's first scrape served again by a
static handler of an HTTP library) and node_exporter's hwmon collector per exposed sample; and
the exporter's peak memory. With --callgrind, the exporter's instructions per scrape instead.

Each program is started on 127.0.0.1 (any free port) with this environment, scraped once, then
SCRAPES times in a row over one HTTP connection kept open, as Prometheus keeps it (with
--new-connections, one connection each; with --gzip asking for the compressed text, as
Prometheus asks, and the floors serving the exporter's compressed bytes; node_exporter is left
out with --gzip). With --hold N, the exporter is measured twice in each run, without and then
with N idle connections held open (from 127.0.0.2 to 127.0.0.17) while it is scraped, and so
are the floors. A program's user and system time (from /proc/PID/stat) before and
after, divided by the scrapes, is printed in microseconds; the exporter's and the floors' are
also divided by the samples of the exporter's scrape, node_exporter's by those of its own. R
runs of each, one after the other in turn. Linux only (/proc).

EXPORTER is any build of velmorin-temps-exporter (it takes --listen ADDRESS:PORT and writes
the log line "Listening on" with url=http://127.0.0.1:N/metrics, in builds before the logfmt
log "serving http://127.0.0.1:N/metrics", before libmicrohttpd ", port N", on standard
error). --floor (repeatable; default microhttpd and microhttpd-handoff) names the HTTP library
whose static handler is a floor: civetweb, microhttpd (answering on the second call of its
handler, as the exporter does) or microhttpd-handoff (the same, each request handed to a
worker thread and back, as the exporter hands its scrapes), the sources in tools/http_floor/
built here with the system's compiler; or a program of your own that takes a file of bytes to
serve at /metrics and writes "port N" on standard error. --node-exporter names node_exporter's
program (Debian's prometheus-node-exporter by default); where the machine has no hwmon sensors
its hwmon collector exposes none, and its default collectors are measured in its place, as said.

--callgrind runs the exporter under valgrind's callgrind twice, with FEW and then SCRAPES
scrapes over one connection (asking for gzip with --gzip), and prints the difference of their
instructions divided by the difference of the scrapes, in all and in the functions named by
--symbol (inclusive, from callgrind_annotate); the callgrind files stay in --keep DIR when
given.

usage: exporter_cpu.py EXPORTER [--scrapes N] [--runs R] [--new-connections] [--gzip]
                       [--hold N] [--floor LIBRARY|PROGRAM]... [--node-exporter PROGRAM]
                       [--callgrind [--few N] [--symbol TEXT]... [--keep DIR]]
"""
import argparse
import http.client
import itertools
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
# A floor's source, compiler, libraries and the arguments after the file of bytes (a list of
# them with gzip, or None where the floor cannot say Content-Encoding).
FLOORS = {"civetweb": ("civetweb.cpp", ["c++", "-O2"],
                       ["-lcivetweb-cpp", "-lcivetweb", "-lpthread"], [], None),
          "microhttpd": ("microhttpd.c", ["cc", "-O2"], ["-lmicrohttpd", "-lpthread"], [],
                         ["--gzip"]),
          "microhttpd-handoff": ("microhttpd.c", ["cc", "-O2"], ["-lmicrohttpd", "-lpthread"],
                                 ["--hand-off"], ["--hand-off", "--gzip"])}


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    tick = os.sysconf("SC_CLK_TCK")
    return int(fields[11]) / tick + int(fields[12]) / tick  # utime + stime


def user_system(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    tick = os.sysconf("SC_CLK_TCK")
    return int(fields[11]) / tick, int(fields[12]) / tick


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        return int(re.search(r"VmHWM:\s+(\d+) kB", f.read()).group(1))

# The exporter names the port it was given on standard error: "serving URL" since it serves
# with libmicrohttpd, ", port N" before (96473e5 and earlier), so that both can be compared.
START_LINE = rb"(?:url=http://127\.0\.0\.1:(\d+)/metrics|serving http://127\.0\.0\.1:(\d+)/metrics|, port (\d+))\n"


def children(pid):
    out = []
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/children") as f:
            out += [int(p) for p in f.read().split()]
    return out


def exposed_samples(body):
    return sum(1 for line in body.decode("utf-8", "replace").split("\n")
               if line and not line.startswith("#"))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """A program that serves /metrics on 127.0.0.1; PORT_RE finds its port on standard error
    (None: PORT is given)."""

    def __init__(self, argv, port_re=None, port=None, wait=15):
        self.err = tempfile.TemporaryFile()
        self.proc = subprocess.Popen(argv, stderr=self.err, stdout=subprocess.DEVNULL,
                                     stdin=subprocess.DEVNULL)
        self.port = port
        deadline = time.monotonic() + wait
        while time.monotonic() < deadline:
            if self.port is None:
                self.err.seek(0)
                m = re.search(port_re, self.err.read())
                if m:
                    self.port = int(next(g for g in m.groups() if g))
            if self.port is not None and self.answers():
                return
            if self.proc.poll() is not None:
                break
            time.sleep(0.05)
        self.stop()
        sys.exit(f"exporter_cpu: {argv[0]} did not start")

    def answers(self):
        try:
            with socket.create_connection(("127.0.0.1", self.port), timeout=1):
                return True
        except OSError:
            return False

    def scraper(self, new_connections, gzip):
        headers = {"Accept-Encoding": "gzip"} if gzip else {}
        url = f"http://127.0.0.1:{self.port}/metrics"
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=60)

        def scrape():
            if new_connections:
                request = urllib.request.Request(url, headers=headers)
                return urllib.request.urlopen(request, timeout=60).read()
            connection.request("GET", "/metrics", headers=headers)
            response = connection.getresponse()
            if response.status != 200:
                sys.exit(f"exporter_cpu: /metrics answered {response.status}")
            return response.read()

        return scrape

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=60)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.err.close()


def hold_connections(port, n):
    """N idle connections to PORT, from 127.0.0.2 to 127.0.0.17 (sixteen client addresses, so
    that each stays under a server's per-address limit; Linux routes all of 127/8 to
    loopback)."""
    held = []
    try:
        for i in range(n):
            s = socket.socket()
            held.append(s)
            s.bind((f"127.0.0.{2 + i % 16}", 0))
            s.connect(("127.0.0.1", port))
    except OSError:
        release(held)
        raise
    if held:
        time.sleep(0.5)  # accepted by the server before the timing starts
    return held


def release(held):
    for s in held:
        s.close()


def exporter_run(exporter, scrapes, new_connections, gzip, hold=0):
    """(exporter user, system, plugin seconds, peak KiB, body of the first scrape), with HOLD
    idle connections held while it is scraped."""
    server = Server([exporter, "--listen", "127.0.0.1:0"], START_LINE)
    held = []
    try:
        held = hold_connections(server.port, hold)
        scrape = server.scraper(new_connections, gzip)
        body = scrape()
        plugins = children(server.proc.pid)
        user0, system0 = user_system(server.proc.pid)
        plugin0 = sum(cpu_seconds(p) for p in plugins)
        for _ in range(scrapes):
            scrape()
        user1, system1 = user_system(server.proc.pid)
        if children(server.proc.pid) != plugins:
            sys.exit("exporter_cpu: the plugin was restarted during the scrapes")
        plugin1 = sum(cpu_seconds(p) for p in plugins)
        return user1 - user0, system1 - system0, plugin1 - plugin0, peak_kib(server.proc.pid), body
    finally:
        release(held)
        server.stop()


def timed_scrapes(server, scrapes, gzip=False, hold=0):
    """(CPU seconds of SCRAPES scrapes over one connection, the last body)."""
    held = hold_connections(server.port, hold)
    try:
        scrape = server.scraper(False, gzip)
        body = scrape()
        before = cpu_seconds(server.proc.pid)
        for _ in range(scrapes):
            body = scrape()
        return cpu_seconds(server.proc.pid) - before, body
    finally:
        release(held)


def build_floor(floor, work, gzip):
    """The floor's command line before the file of bytes, and the arguments after it; None
    for a floor that cannot serve gzip when GZIP."""
    if floor not in FLOORS:
        return [os.path.abspath(floor)], []
    source, compiler, libraries, args, gzip_args = FLOORS[floor]
    if gzip and gzip_args is None:
        return None
    program = os.path.join(work, "floor-" + source.split(".")[0])
    if not os.path.exists(program):
        subprocess.run([*compiler, os.path.join(HERE, "http_floor", source), "-o", program,
                        *libraries], check=True)
    return [program], gzip_args if gzip else args


def node_exporter_argv(program, port, collectors):
    return [program, f"--web.listen-address=127.0.0.1:{port}", "--web.disable-exporter-metrics",
            *collectors]


def choose_node_collectors(program):
    """hwmon alone where it exposes sensors; else node_exporter's default collectors."""
    hwmon = ["--collector.disable-defaults", "--collector.hwmon"]
    port = free_port()
    server = Server(node_exporter_argv(program, port, hwmon), port=port)
    try:
        body = server.scraper(False, False)()
    finally:
        server.stop()
    if re.search(rb"^node_hwmon_temp_celsius", body, re.M):
        return hwmon, "hwmon collector"
    return [], "default collectors (this machine has no hwmon sensors: hwmon exposes none)"


def callgrind_ir(exporter, scrapes, work, name, symbols, gzip):
    """Instructions of the exporter's whole run with SCRAPES scrapes: (total, {symbol: n})."""
    out = os.path.join(work, name)
    server = Server(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", exporter,
                     "--listen", "127.0.0.1:0"], START_LINE, wait=300)
    try:
        scrape = server.scraper(False, gzip)
        for _ in range(scrapes):
            scrape()
    finally:
        server.stop()
    with open(out) as f:
        total = int(re.search(r"^(?:summary|totals): (\d+)", f.read(), re.M).group(1))
    annotate = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", out],
                              capture_output=True, text=True, check=True).stdout
    found = {}
    for symbol in symbols:
        for line in annotate.split("\n"):
            m = re.match(r"\s*([\d,]+) \(.*?\)\s+\S*?:(.*)$", line)
            if m and symbol in m.group(2):
                found[symbol] = int(m.group(1).replace(",", ""))
                break
    return total, found


def callgrind(args):
    work = args.keep or tempfile.mkdtemp()
    os.makedirs(work, exist_ok=True)
    few_total, few = callgrind_ir(args.exporter, args.few, work, f"callgrind.{args.few}",
                                  args.symbol, args.gzip)
    many_total, many = callgrind_ir(args.exporter, args.scrapes, work,
                                    f"callgrind.{args.scrapes}", args.symbol, args.gzip)
    n = args.scrapes - args.few
    how = ", gzip" if args.gzip else ""
    print(f"instructions per scrape ({args.scrapes} scrapes against {args.few}, one connection"
          f"{how}): "
          f"{(many_total - few_total) / n:,.0f}")
    for symbol in args.symbol:
        if symbol in many:
            print(f"  {symbol}: {(many[symbol] - few.get(symbol, 0)) / n:,.0f}")
        else:
            print(f"  {symbol}: not found")
    if not args.keep:
        shutil.rmtree(work)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("exporter")
    parser.add_argument("--scrapes", type=int, default=2000)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--new-connections", action="store_true")
    parser.add_argument("--gzip", action="store_true")
    parser.add_argument("--hold", type=int, default=0)
    parser.add_argument("--floor", action="append")
    parser.add_argument("--node-exporter", default=shutil.which("prometheus-node-exporter") or
                        shutil.which("node_exporter"))
    parser.add_argument("--callgrind", action="store_true")
    parser.add_argument("--few", type=int, default=100)
    parser.add_argument("--symbol", action="append", default=[])
    parser.add_argument("--keep")
    args = parser.parse_args()
    if args.callgrind:
        return callgrind(args)
    if args.hold:
        import resource
        soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    floor_names = args.floor if args.floor is not None else ["microhttpd", "microhttpd-handoff"]
    floor_names = [f for f in floor_names if f]

    with tempfile.TemporaryDirectory() as work:
        floors = {}
        for name in floor_names:
            argv = build_floor(name, work, args.gzip)
            if argv is None:
                print(f"floor {name}: cannot say Content-Encoding: gzip, left out")
            else:
                floors[name] = argv
        node, node_what = (None, None)
        if args.node_exporter and not args.gzip:
            node, node_what = choose_node_collectors(args.node_exporter)
        # The exporter without connections held, then (--hold) with them.
        holds = [0, args.hold] if args.hold else [0]
        exporter = {h: [0.0, 0.0, 0.0, 0] for h in holds}  # user, system, plugin, peak
        floor_cpu = {(name, h): 0.0 for name in floors for h in holds}
        node_cpu = 0.0
        node_samples = 0
        body = b""
        for _ in range(args.runs):
            for h in holds:
                u, s, p, k, body = exporter_run(args.exporter, args.scrapes,
                                                args.new_connections, args.gzip, h)
                e = exporter[h]
                e[0], e[1], e[2], e[3] = e[0] + u, e[1] + s, e[2] + p, max(e[3], k)
            for (name, (argv, extra)), h in itertools.product(floors.items(), holds):
                path = os.path.join(work, "body")
                with open(path, "wb") as f:
                    f.write(body)
                server = Server([*argv, path, *extra], rb"port (\d+)\n")
                try:
                    cpu, served = timed_scrapes(server, args.scrapes, args.gzip, h)
                finally:
                    server.stop()
                if served != body:
                    sys.exit(f"exporter_cpu: the floor {name} serves other bytes")
                floor_cpu[name, h] += cpu
            if node is not None:
                port = free_port()
                server = Server(node_exporter_argv(args.node_exporter, port, node), port=port)
                try:
                    cpu, served = timed_scrapes(server, args.scrapes)
                finally:
                    server.stop()
                node_cpu += cpu
                node_samples = exposed_samples(served)
    n = args.scrapes * args.runs
    how = "a new connection each" if args.new_connections else "one connection"
    how += ", gzip" if args.gzip else ""
    samples = exposed_samples(body) if not args.gzip else 0
    print(f"{args.runs} runs of {args.scrapes} scrapes, {how}; {len(body)} bytes a scrape"
          + (f", {samples} samples" if samples else ""))
    for h in holds:
        user, system, plugin, peak = exporter[h]
        per = (f", {(user + system) / n / samples * 1e6:.2f} us per exposed sample"
               if samples else "")
        held = f", {h} idle connections held" if h else ""
        print(f"exporter{held}: {(user + system) / n * 1e6:.0f} us per scrape (user "
              f"{user / n * 1e6:.0f} us, system {system / n * 1e6:.0f} us){per}; peak memory "
              f"{peak} KiB")
        print(f"plugin, as the exporter drives it{held}: {plugin / n * 1e6:.0f} us per sample")
    for (name, h), cpu in floor_cpu.items():
        held = f", {h} idle connections held" if h else ""
        print(f"HTTP floor ({name}, the same bytes from a static handler{held}): "
              f"{cpu / n * 1e6:.0f} us per scrape")
    if node is not None:
        print(f"node_exporter, {node_what}: {node_cpu / n * 1e6:.0f} us per scrape, "
              f"{node_samples} samples, {node_cpu / n / node_samples * 1e6:.2f} us per exposed "
              f"sample")
    return 0


if __name__ == "__main__":
    sys.exit(main())
