#!/usr/bin/env python3
"""CPU time the exporter spends per scrape, its own process only (the plugin, its child, is not
counted: its share is the plugin's CPU time per sample), and the exporter's peak memory.

The exporter is started on 127.0.0.1 (any free port) with this environment, scraped once,
then SCRAPES times in a row over one HTTP connection kept open, as Prometheus keeps it (with
--new-connections, one connection each; with --gzip asking for the compressed text, as
Prometheus asks); the exporter's user and system
time (from /proc/PID/stat) before and after, divided by the scrapes, is printed in
microseconds, with the peak resident memory (VmHWM) after the scrapes. Linux only (/proc).

usage: exporter_cpu.py EXPORTER [--scrapes N] [--runs R] [--new-connections] [--gzip]
"""
import argparse
import http.client
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import urllib.request


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    tick = os.sysconf("SC_CLK_TCK")
    return int(fields[11]) / tick, int(fields[12]) / tick  # utime, stime


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        return int(re.search(r"VmHWM:\s+(\d+) kB", f.read()).group(1))


def one_run(exporter, scrapes, new_connections, gzip):
    with tempfile.TemporaryFile() as err:
        proc = subprocess.Popen([exporter, "--listen", "127.0.0.1:0"], stderr=err,
                                stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        try:
            port = None
            for _ in range(500):
                err.seek(0)
                m = re.search(rb"serving http://127\.0\.0\.1:(\d+)/metrics\n", err.read())
                if m:
                    port = int(m.group(1))
                    break
                time.sleep(0.01)
            if port is None:
                sys.exit("exporter_cpu: the exporter did not start")
            url = f"http://127.0.0.1:{port}/metrics"
            connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)

            headers = {"Accept-Encoding": "gzip"} if gzip else {}

            def scrape():
                if new_connections:
                    request = urllib.request.Request(url, headers=headers)
                    return urllib.request.urlopen(request, timeout=10).read()
                connection.request("GET", "/metrics", headers=headers)
                response = connection.getresponse()
                if response.status != 200:
                    sys.exit(f"exporter_cpu: /metrics answered {response.status}")
                return response.read()

            size = len(scrape())
            user0, system0 = cpu_seconds(proc.pid)
            for _ in range(scrapes):
                scrape()
            user1, system1 = cpu_seconds(proc.pid)
            connection.close()
            return user1 - user0, system1 - system0, peak_kib(proc.pid), size
        finally:
            proc.send_signal(signal.SIGTERM)
            proc.wait(timeout=10)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("exporter")
    parser.add_argument("--scrapes", type=int, default=2000)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--new-connections", action="store_true")
    parser.add_argument("--gzip", action="store_true")
    args = parser.parse_args()
    user = system = 0.0
    peak = size = 0
    for _ in range(args.runs):
        u, s, p, size = one_run(args.exporter, args.scrapes, args.new_connections, args.gzip)
        user, system, peak = user + u, system + s, max(peak, p)
    n = args.scrapes * args.runs
    how = "a new connection each" if args.new_connections else "one connection"
    how += ", gzip" if args.gzip else ""
    print(f"{(user + system) / n * 1e6:.0f} us per scrape, {how} (user {user / n * 1e6:.0f} us, "
          f"system {system / n * 1e6:.0f} us), {args.runs} runs of {args.scrapes} scrapes; "
          f"peak memory {peak} KiB; {size} bytes a scrape")


if __name__ == "__main__":
    main()
