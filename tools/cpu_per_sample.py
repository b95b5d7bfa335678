#!/usr/bin/env python3
"""CPU time the plugin spends per sample: N samples against none, the difference divided by N,
each run as a whole process whose user and system time the kernel counts. The median of
--runs rounds is printed in microseconds.

usage: cpu_per_sample.py PLUGIN [--samples N] [--runs R]
"""
import argparse
import os
import statistics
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
    per_sample, user, system = [], [], []
    for _ in range(args.runs):
        u1, s1 = run(args.plugin, args.samples)
        u0, s0 = run(args.plugin, 0)
        user.append((u1 - u0) / args.samples)
        system.append((s1 - s0) / args.samples)
        per_sample.append(user[-1] + system[-1])
    m = statistics.median
    print(f"cpu per sample: {m(per_sample) * 1e6:.0f} us (user {m(user) * 1e6:.0f} us, system "
          f"{m(system) * 1e6:.0f} us), median of {args.runs} runs of {args.samples} samples "
          f"against none")
    return 0


if __name__ == "__main__":
    sys.exit(main())
