#!/usr/bin/env python3
"""Fake plugins for the reference host's failure table: one behaviour for each row, chosen by
the environment variable VT_FAKE_ROW (the row names are those of host_failures_test.py).

Every fake writes its lines with os.write, unbuffered, and ends at `quit` or the end of its
input with status 0, unless its row says otherwise."""
import os
import signal
import sys
import time

HANDSHAKE = b'{"velmorin_plugin":1,"kind":"temperatures","version":"1.0"}\n'
REPLY = b'{"ok":true,"groups":[],"fans":[],"power":{},"sensors":[]}'
# The longest line the host takes, its line feed included.
MAX_LINE = 256 * 1024


def write(data):
    while data:
        data = data[os.write(1, data):]


def commands():
    """The command lines read, one at a time, without their line feeds."""
    buffer = b""
    while True:
        while b"\n" not in buffer:
            chunk = os.read(0, 4096)
            if not chunk:
                return
            buffer += chunk
        line, _, buffer = buffer.partition(b"\n")
        yield line


def serve(answer, on_quit=lambda: sys.exit(0)):
    """The handshake, then answer(n) for the n-th sample (from 1), bytes with the line feed."""
    write(HANDSHAKE)
    n = 0
    for line in commands():
        if line.startswith(b"quit"):
            on_quit()
        elif line.startswith(b"sample"):
            n += 1
            write(answer(n))
        else:
            write(b'{"ok":false,"error":"unknown command"}\n')
    sys.exit(0)


def handshake_only(line):
    def run():
        write(line)
        for _ in commands():
            pass
    return run


def sleep_for_ever():
    while True:
        time.sleep(60)


def ignore_quit():
    signal.signal(signal.SIGTERM, signal.SIG_IGN)
    sleep_for_ever()


ROWS = {
    "good": lambda: serve(lambda n: REPLY + b"\n"),
    "no-handshake": sleep_for_ever,
    "handshake-not-json": handshake_only(b"usage: velmorin-temps [--once]\n"),
    "handshake-not-object": handshake_only(b"[1,2]\n"),
    "handshake-protocol-2": handshake_only(b'{"velmorin_plugin":2,"kind":"temperatures","version":"2.0"}\n'),
    "handshake-kind": handshake_only(b'{"velmorin_plugin":1,"kind":"fans","version":"1.0"}\n'),
    "handshake-stray": handshake_only(b'{"velmorin_plugin":1,"kind":"temperatures","version":"1.0","x":0}\n'),
    "handshake-missing": handshake_only(b'{"velmorin_plugin":1,"kind":"temperatures"}\n'),
    "handshake-twice": handshake_only(b'{"velmorin_plugin":1,"kind":"temperatures","kind":"temperatures","version":"1.0"}\n'),
    "handshake-true": handshake_only(b'{"velmorin_plugin":true,"kind":"temperatures","version":"1.0"}\n'),
    "handshake-float": handshake_only(b'{"velmorin_plugin":1.0,"kind":"temperatures","version":"1.0"}\n'),
    "exit-2-at-start": lambda: sys.exit(2),
    "exit-1-at-start": lambda: sys.exit(1),
    "signal-at-start": lambda: os.kill(os.getpid(), signal.SIGILL),
    "partial-handshake": lambda: (write(HANDSHAKE[:20]), sys.exit(0)),
    "crash": lambda: serve(lambda n: os.abort()),
    "partial-line": lambda: serve(lambda n: (write(REPLY[:30]), os.abort())),
    "hang": lambda: serve(lambda n: sleep_for_ever()),
    "garbage": lambda: serve(lambda n: b"%% not json %%\n"),
    "not-utf8": lambda: serve(lambda n: b'{"ok":true,"groups":[],"fans":[],"power":{},"sensors":[],"\xff":1}\n'),
    "unknown-command-reply": lambda: serve(lambda n: b'{"ok":false,"error":"unknown command"}\n'),
    "reply-stray-member": lambda: serve(lambda n: REPLY[:-1] + b',"extra":1}\n'),
    "reply-array": lambda: serve(lambda n: b"[1,2]\n"),
    # A reply padded with blanks, JSON's own whitespace, to the longest line taken, then one
    # byte more than that.
    "longest-line": lambda: serve(lambda n: REPLY + b" " * (MAX_LINE - len(REPLY) - 1) + b"\n"),
    "oversize-line": lambda: serve(lambda n: REPLY + b" " * (MAX_LINE - len(REPLY)) + b"\n"),
    "two-lines": lambda: serve(lambda n: REPLY + b"\n" + REPLY + b"\n"),
    "quit-ignored": lambda: serve(lambda n: REPLY + b"\n", on_quit=ignore_quit),
}

if __name__ == "__main__":
    ROWS[os.environ["VT_FAKE_ROW"]]()
