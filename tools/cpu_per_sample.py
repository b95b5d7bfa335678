#!/usr/bin/env python3
"""CPU time the plugin spends per sample: processes answering N samples against processes
answering none, each a whole process whose CPU time the kernel counts. The totals of --runs
rounds are compared, and the difference divided by the samples is printed in microseconds; the
split into user and system time (which the kernel only estimates) is for information.

usage: cpu_per_sample.py PLUGIN [--samples N] [--runs R]
"""
import argparse
import os
import sys


def run(plugin, samples):
    """User and system seconds of one plugin process answering `samples` samples. The input
    (at most 7 KB) fits in the pipe, so it is written whole before the output is read."""
    r, w = os.pipe()
    out_r, out_w = os.pipe()
    pid = os.posix_spawn(plugin, [plugin], os.environ,
                         file_actions=[(os.POSIX_SPAWN_DUP2, r, 0), (os.POSIX_SPAWN_DUP2, out_w, 1),
                                       (os.POSIX_SPAWN_CLOSE, w), (os.POSIX_SPAWN_CLOSE, out_r)])
    os.close(r)
    os.close(out_w)
    os.write(w, b"sample\n" * samples + b"quit\n")
    os.close(w)
    data = b""
    while True:
        chunk = os.read(out_r, 65536)
        if not chunk:
            break
        data += chunk
    os.close(out_r)
    _, status, usage = os.wait4(pid, 0)
    lines = data.count(b"\n")
    if status != 0 or lines != samples + 1:
        raise SystemExit(f"{plugin}: status {status}, {lines} lines for {samples} samples")
    return usage.ru_utime, usage.ru_stime


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("plugin")
    parser.add_argument("--samples", type=int, default=100)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    if not 1 <= args.samples < 1000:
        parser.error("--samples must be from 1 to 999")
    totals = {args.samples: [0.0, 0.0], 0: [0.0, 0.0]}
    for _ in range(args.runs):
        for samples in (args.samples, 0):
            user, system = run(args.plugin, samples)
            totals[samples][0] += user
            totals[samples][1] += system
    n = args.runs * args.samples
    user = (totals[args.samples][0] - totals[0][0]) / n
    system = (totals[args.samples][1] - totals[0][1]) / n
    print(f"cpu per sample: {(user + system) * 1e6:.0f} us (user {user * 1e6:.0f} us, system "
          f"{system * 1e6:.0f} us), {args.runs} runs of {args.samples} samples against runs of "
          f"none")
    return 0


if __name__ == "__main__":
    sys.exit(main())
