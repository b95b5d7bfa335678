#!/usr/bin/env python3
"""A plugin that says what a test tells it, for the exporter's tests: the JSON object in the
file the environment variable VT_FAKE_PLUGIN names, with

  handshake  the first line (default: the real plugin's handshake)
  replies    the lines answering the 1st, 2nd, ... `sample` (the last one for every later one)
  unasked    [seconds, text]: after each reply, wait that long and write the text unasked
  log        a file to which "PID COMMAND" is appended for each command read
  stderr     [n, bytes, text]: from the n-th `sample` on, before its reply, write that many
             bytes to standard error: the text's bytes (latin-1) repeated

Each line is written with its line feed. `quit` or the end of input ends it with status 0."""
import json
import os
import sys
import time

with open(os.environ["VT_FAKE_PLUGIN"]) as f:
    config = json.load(f)
out = sys.stdout.buffer


def write(text):
    out.write(text.encode("utf-8", "surrogateescape"))
    out.flush()


def log(command):
    if "log" in config:
        with open(config["log"], "a") as f:
            f.write(f"{os.getpid()} {command}\n")


write(config.get("handshake", '{"velmorin_plugin":1,"kind":"temperatures","version":"1.0"}') + "\n")
replies = config.get("replies", ['{"ok":true,"groups":[],"fans":[],"power":{},"sensors":[]}'])
samples = 0
for line in sys.stdin.buffer:
    command = line.decode(errors="replace").rstrip("\n")
    log(command)
    if command == "quit":
        break
    if command == "sample":
        if "stderr" in config and samples + 1 >= config["stderr"][0]:
            n, pattern = config["stderr"][1], config["stderr"][2].encode("latin-1")
            sys.stderr.buffer.write((pattern * (n // len(pattern) + 1))[:n])
            sys.stderr.buffer.flush()
        write(replies[min(samples, len(replies) - 1)] + "\n")
        samples += 1
        if "unasked" in config:
            time.sleep(config["unasked"][0])
            write(config["unasked"][1])
    else:
        write('{"ok":false,"error":"unknown command"}\n')
