#!/usr/bin/env python3
"""Load figures of velmorin-temps-exporter on loopback (Linux: it reads /proc).

usage: exporter_load.py EXPORTER PROFILE [--seconds S] [--idle N] [--slow N] [--scrapers N]
                        [--scrapes N] [--max-requests N]

Starts EXPORTER on 127.0.0.1 (any free port) on the emulated Mac PROFILE, then:
  1. holds IDLE connections that send nothing and SLOW ones that send a request one byte a
     second, never finishing it, for S seconds (default 1,000 each, 60 s), while a scraper
     asks /metrics every 0.5 s on a connection of its own: every scrape must come, within 1 s;
  2. SCRAPERS keep-alive clients (default 50) scrape SCRAPES times each (default 40), all at
     once, twice: the latencies' p50, p99 and worst, and the answers by status (past the
     exporter's --web.max-requests, MAX_REQUESTS here, default its own 40, 503);
  3. the exporter's descriptors and resident memory (/proc) at start, under load, after
     each phase and 5 s after the clients have gone.
The held connections come from 127.0.0.2 to 127.0.0.17 (Linux routes all of 127/8 to
loopback), sixteen client addresses, so that each stays under the per-address limit. Needs a
soft open-files limit above IDLE + SLOW + 100 (it raises its own to the hard one).
"""
import argparse
import http.client
import os
import re
import resource
import socket
import subprocess
import sys
import tempfile
import threading
import time


def proc_figures(pid):
    fds = len(os.listdir(f"/proc/{pid}/fd"))
    with open(f"/proc/{pid}/status") as f:
        rss = int(re.search(r"VmRSS:\s+(\d+) kB", f.read())[1])
    return fds, rss


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(len(values) * p / 100))] if values else float("nan")


def start(exporter, profile, work, max_requests):
    env = dict(os.environ, VELMORIN_TEMPS_MACHINE=profile)
    err = open(os.path.join(work, "stderr"), "wb")
    extra = [] if max_requests is None else ["--web.max-requests", str(max_requests)]
    proc = subprocess.Popen([exporter, "--listen", "127.0.0.1:0", *extra], stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=err, env=env)
    deadline = time.monotonic() + 15
    while time.monotonic() < deadline:
        text = open(os.path.join(work, "stderr")).read()
        m = re.search(r"url=http://127\.0\.0\.1:(\d+)/metrics", text)
        if m:
            return proc, int(m[1])
        time.sleep(0.05)
    proc.kill()
    raise SystemExit(f"exporter did not start: {text!r}")


def scrape(conn):
    begin = time.monotonic()
    conn.request("GET", "/metrics", headers={"Accept-Encoding": "gzip"})
    r = conn.getresponse()
    r.read()
    return r.status, time.monotonic() - begin


def held_phase(port, args, pid):
    sockets, slow = [], []
    for i in range(args.idle + args.slow):
        s = socket.socket()
        s.bind((f"127.0.0.{2 + i % 16}", 0))
        s.connect(("127.0.0.1", port))
        sockets.append(s)
        if i >= args.idle:
            slow.append(s)
    partial = b"GET /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + b"a" * 4096
    results, stop = [], threading.Event()

    def scraper():
        while not stop.is_set():
            begin = time.monotonic()
            try:
                conn = http.client.HTTPConnection("127.0.0.1", port, timeout=5)
                results.append(scrape(conn))
                conn.close()
            except OSError as error:
                results.append((repr(error), time.monotonic() - begin))
            stop.wait(max(0, 0.5 - (time.monotonic() - begin)))

    thread = threading.Thread(target=scraper)
    thread.start()
    loaded = None
    sent_closed = 0
    for second in range(args.seconds):
        tick = time.monotonic()
        for s in slow:
            try:
                s.send(partial[second:second + 1])
            except OSError:
                sent_closed += 1
        if second == args.seconds // 2:
            loaded = proc_figures(pid)
        time.sleep(max(0, 1 - (time.monotonic() - tick)))
    stop.set()
    thread.join()
    # Were the held connections still held at the end? A closed one reads as end of file.
    still = 0
    for s in sockets:
        s.setblocking(False)
        try:
            still += s.recv(1) != b""
        except BlockingIOError:
            still += 1
        except OSError:
            pass
        s.close()
    return results, loaded, still, sent_closed


def keepalive_phase(port, args):
    latencies, statuses, lock = [], {}, threading.Lock()
    barrier = threading.Barrier(args.scrapers)

    def client():
        conn = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
        barrier.wait()
        for _ in range(args.scrapes):
            status, took = scrape(conn)
            with lock:
                latencies.append(took)
                statuses[status] = statuses.get(status, 0) + 1
        conn.close()

    threads = [threading.Thread(target=client) for _ in range(args.scrapers)]
    begin = time.monotonic()
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return latencies, statuses, time.monotonic() - begin


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("exporter")
    parser.add_argument("profile")
    parser.add_argument("--seconds", type=int, default=60)
    parser.add_argument("--idle", type=int, default=1000)
    parser.add_argument("--slow", type=int, default=1000)
    parser.add_argument("--scrapers", type=int, default=50)
    parser.add_argument("--scrapes", type=int, default=40)
    parser.add_argument("--max-requests", type=int)
    args = parser.parse_args()
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    if hard < args.idle + args.slow + 100:
        raise SystemExit(f"open-files hard limit {hard}: too low for {args.idle + args.slow}")
    with tempfile.TemporaryDirectory() as work:
        proc, port = start(args.exporter, args.profile, work, args.max_requests)
        try:
            conn = http.client.HTTPConnection("127.0.0.1", port, timeout=5)
            scrape(conn)
            conn.close()
            time.sleep(0.5)
            at_start = proc_figures(proc.pid)
            results, loaded, still, sent_closed = held_phase(port, args, proc.pid)
            times = [t for s, t in results if s == 200]
            failed = [(s, round(t, 3)) for s, t in results if s != 200]
            late = sum(1 for t in times if t > 1)
            print(f"held: {args.idle} idle + {args.slow} slow connections for {args.seconds} s, "
                  f"{still} still open at the end ({sent_closed} sends refused)")
            print(f"  scrapes every 0.5 s: {len(times)} of {len(results)} answered 200, "
                  f"{late} over 1 s, p50 {percentile(times, 50) * 1000:.1f} ms, "
                  f"p99 {percentile(times, 99) * 1000:.1f} ms, worst {max(times) * 1000:.1f} ms"
                  + (f"; failed {failed[:5]}" if failed else ""))
            time.sleep(2)
            held_after = proc_figures(proc.pid)
            rounds = []
            for _ in range(2):
                latencies, statuses, took = keepalive_phase(port, args)
                print(f"keep-alive: {args.scrapers} clients x {args.scrapes} scrapes in "
                      f"{took:.1f} s, statuses {statuses}, "
                      f"p50 {percentile(latencies, 50) * 1000:.1f} ms, "
                      f"p99 {percentile(latencies, 99) * 1000:.1f} ms, "
                      f"worst {max(latencies) * 1000:.1f} ms")
                time.sleep(2)
                rounds.append(proc_figures(proc.pid))
            time.sleep(3)
            after = proc_figures(proc.pid)
            print(f"exporter: descriptors {at_start[0]} at start, {loaded[0]} under load, "
                  f"{held_after[0]} after it, {after[0]} at the end; RSS {at_start[1]} kB at "
                  f"start, {loaded[1]} kB under load, {held_after[1]} kB after it, "
                  f"{' and '.join(str(r[1]) for r in rounds)} kB after each keep-alive round, "
                  f"{after[1]} kB at the end")
            ok = not failed and late == 0 and after[0] == at_start[0]
        finally:
            proc.terminate()
            proc.wait(timeout=10)
        with open(os.path.join(work, "stderr")) as f:
            lines = f.read().splitlines()[1:]
        if lines:
            print("exporter's stderr:", *lines, sep="\n  ")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
