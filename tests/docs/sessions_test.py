#!/usr/bin/env python3
"""Replays the sample sessions of the documents against the emulated Mac.

Usage: sessions_test.py PLUGIN SOURCE_DIR

A session is a fenced code block right after a line

    <!-- session: profiles/NAME.profile -->         (the command loop)
    <!-- session: profiles/NAME.profile --once -->  (the one-shot mode; no host lines)

Inside the block a line "> TEXT" is a line the host writes; every other line is the plugin's
output, byte for byte. The one shortening allowed: a document line that ends in "..." stands
for a real line that begins with the text before the "..." and goes on beyond it.

The plugin is driven line by line, so each answer must also stand after the host line that asks
for it: after each host line exactly the lines the block shows must come, and after the last
one the output must end, with status 0 and nothing on standard error.

The README's command blocks (```sh) must be pastable as they stand: no "..." in them.

The table of error lines in docs/protocol.md (rows "| `velmorin-temps: ...` |", with FILE,
LINE, REASON and "what is wrong" standing for text) must hold exactly the lines the plugin
writes for a missing profile, one too large, one with a bad line and a trace file that cannot
be opened: each of those a row, each row one of those.

Plain Python 3 standard library.
"""

import os
import re
import select
import subprocess
import sys
import tempfile
import time

DOCUMENTS = ["README.md", "docs/protocol.md"]
COMMAND_DOCUMENTS = ["README.md"]
MARKER = re.compile(r"<!-- session: (profiles/[A-Za-z0-9_.-]+\.profile)( --once)? -->")
ELISION = "..."
TIMEOUT = 10.0  # seconds for any one line


def line_matches(shown, real):
    """The document line against the plugin's line: equal, or a strict shortening."""
    if shown.endswith(ELISION) and len(shown) > len(ELISION):
        prefix = shown[: -len(ELISION)]
        return real.startswith(prefix) and len(real) > len(prefix)
    return shown == real


def check_rule():
    """The matching rule itself, on a few cases that decide it."""
    cases = [
        ('{"ok":true}', '{"ok":true}', True),
        ('{"ok":true}', '{"ok":true} ', False),
        ('{"ok":true', '{"ok":true}', False),
        ('{"ok":true,...', '{"ok":true,"groups":[]}', True),
        ('{"ok":false,...', '{"ok":true,"groups":[]}', False),
        ('{"ok":true}...', '{"ok":true}', False),  # nothing left out
        ("...", "anything", False),  # no prefix at all
        ("...", "...", True),
    ]
    wrong = [c for c in cases if line_matches(c[0], c[1]) != c[2]]
    for shown, real, expected in wrong:
        print(f"matching rule: {shown!r} against {real!r} should be {expected}")
    return not wrong


def fenced_blocks(lines):
    """(first line index, info string, body lines) of every fenced block."""
    blocks = []
    i = 0
    while i < len(lines):
        if lines[i].startswith("```"):
            start, info = i, lines[i][3:].strip()
            i += 1
            while i < len(lines) and lines[i] != "```":
                i += 1
            if i == len(lines):
                raise ValueError(f"line {start + 1}: fenced block without its end")
            blocks.append((start, info, lines[start + 1 : i]))
        i += 1
    return blocks


def sessions(lines):
    """(marker line number, profile, once, first body line number, body) of every session."""
    found = []
    for i, line in enumerate(lines):
        if "<!-- session" not in line:
            continue
        match = MARKER.fullmatch(line)
        if not match:
            raise ValueError(f"line {i + 1}: not a session marker: {line!r}")
        if i + 1 >= len(lines) or lines[i + 1] != "```":
            raise ValueError(f"line {i + 1}: the marker is not right before a plain ``` block")
        end = lines.index("```", i + 2) if "```" in lines[i + 2 :] else -1
        if end < 0:
            raise ValueError(f"line {i + 1}: the session block has no end")
        found.append((i + 1, match.group(1), bool(match.group(2)), i + 3, lines[i + 2 : end]))
    return found


class Reader:
    """Lines of the plugin's standard output, each within TIMEOUT."""

    def __init__(self, proc):
        self.proc = proc
        self.fd = proc.stdout.fileno()
        self.buffer = b""
        self.ended = False

    def line(self):
        """The next line without its line feed; None at the end of the output."""
        deadline = time.monotonic() + TIMEOUT
        while b"\n" not in self.buffer and not self.ended:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError(f"no line within {TIMEOUT:g} s")
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                chunk = os.read(self.fd, 65536)
                self.buffer += chunk
                self.ended = not chunk
        if b"\n" not in self.buffer:
            rest, self.buffer = self.buffer, b""
            return None if not rest else rest.decode("utf-8", "replace") + " (no line feed)"
        raw, _, self.buffer = self.buffer.partition(b"\n")
        return raw.decode("utf-8", "replace")


def split_steps(body, first):
    """The expected output before any host line, then (host line, expected lines) per host line.
    Expected lines are (document line number, text)."""
    opening, steps = [], []
    for n, text in enumerate(body, first):
        if text.startswith("> "):
            steps.append((text[2:], []))
        elif steps:
            steps[-1][1].append((n, text))
        else:
            opening.append((n, text))
    return opening, steps


def excerpt(text, column):
    """The part of a long line around a column."""
    start = max(0, column - 60)
    return ("[...]" if start else "") + text[start : column + 60] + (
        "[...]" if column + 60 < len(text) else "")


def compare(where, expected, reader, faults):
    for n, shown in expected:
        real = reader.line()
        if real is None:
            faults.append(f"{where}:{n}: the output ended; the document shows\n  {shown}")
            return False
        if not line_matches(shown, real):
            column = next((k for k, (a, b) in enumerate(zip(shown, real)) if a != b),
                          min(len(shown), len(real)))
            faults.append(f"{where}:{n}: differs from column {column + 1}\n"
                          f"  document: {excerpt(shown, column)}\n"
                          f"  plugin:   {excerpt(real, column)}")
            return False
    return True


def run_session(exe, source, where, profile, once, first, body):
    """Returns the faults of one session, empty when the document is right."""
    faults = []
    opening, steps = split_steps(body, first)
    if once and steps:
        return [f"{where}:{first}: a --once session has no host lines"]
    if not opening and not steps:
        return [f"{where}:{first}: an empty session"]
    env = {k: v for k, v in os.environ.items() if not k.startswith("VELMORIN_TEMPS_")}
    env["VELMORIN_TEMPS_MACHINE"] = os.path.join(source, profile)
    proc = subprocess.Popen([exe, "--once"] if once else [exe],
                            stdin=subprocess.DEVNULL if once else subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
    reader = Reader(proc)
    try:
        good = compare(where, opening, reader, faults)
        for command, expected in steps:
            if not good:
                break
            proc.stdin.write(command.encode("utf-8") + b"\n")
            proc.stdin.flush()
            good = compare(where, expected, reader, faults)
        if proc.stdin:
            proc.stdin.close()
        if good:
            extra = reader.line()
            if extra is not None:
                last = first + len(body) - 1
                faults.append(f"{where}:{last}: the plugin goes on after the session's end\n"
                              f"  plugin:   {extra}")
    except BrokenPipeError:
        faults.append(f"{where}:{first}: the plugin ended before the session's last host line")
    except TimeoutError as error:
        faults.append(f"{where}:{first}: {error}: the document shows more lines than come")
    finally:
        if proc.stdin and not proc.stdin.closed:
            try:
                proc.stdin.close()
            except BrokenPipeError:
                pass
        if proc.poll() is None:
            try:
                proc.wait(timeout=TIMEOUT)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
                faults.append(f"{where}: the plugin did not end; killed")
        errors = proc.stderr.read()
        proc.stdout.close()
        proc.stderr.close()
    if proc.returncode != 0:
        faults.append(f"{where}: exit status {proc.returncode}, not 0")
    if errors:
        faults.append(f"{where}: standard error: {errors[:200]!r}")
    return faults


ERROR_DOCUMENT = "docs/protocol.md"
ERROR_ROW = re.compile(r"^\| `(velmorin-temps: [^`]*)` \|")
ERROR_PLACEHOLDERS = {"FILE": r"\S+", "LINE": r"[0-9]+", "REASON": r".+", "what is wrong": r".+"}
PROFILE_LIMIT = 8 << 20  # bytes


def error_form(shown):
    """A documented error line as a pattern: the placeholders stand for text."""
    parts = re.split("(" + "|".join(ERROR_PLACEHOLDERS) + ")", shown)
    return re.compile("".join(ERROR_PLACEHOLDERS.get(p, re.escape(p)) for p in parts))


def check_error_lines(exe, source):
    """The documented error lines against the plugin's, on four files it cannot use."""
    with open(os.path.join(source, ERROR_DOCUMENT), encoding="utf-8") as f:
        rows = [m.group(1) for m in map(ERROR_ROW.match, f.read().split("\n")) if m]
    forms = {row: error_form(row) for row in rows}
    used, ok = set(), True
    with tempfile.TemporaryDirectory() as work:
        files = {"missing": os.path.join(work, "missing.profile"),
                 "large": os.path.join(work, "large.profile"),
                 "bad": os.path.join(work, "bad.profile")}
        with open(files["large"], "w") as f:
            f.write("#" * (PROFILE_LIMIT + 1))
        with open(files["bad"], "w") as f:
            f.write("smc Tp01\n")
        example = os.path.join(source, "profiles", "example-with-fans.profile")
        cases = [("a missing profile", {"VELMORIN_TEMPS_MACHINE": files["missing"]}),
                 ("a profile too large", {"VELMORIN_TEMPS_MACHINE": files["large"]}),
                 ("a bad line", {"VELMORIN_TEMPS_MACHINE": files["bad"]}),
                 ("a trace that cannot be opened", {"VELMORIN_TEMPS_MACHINE": example,
                  "VELMORIN_TEMPS_TRACE": os.path.join(work, "no-such-dir", "trace")})]
        for what, variables in cases:
            env = {k: v for k, v in os.environ.items() if not k.startswith("VELMORIN_TEMPS_")}
            done = subprocess.run([exe, "--once"], capture_output=True, timeout=TIMEOUT,
                                  env=dict(env, **variables))
            err = done.stderr.decode("utf-8", "replace")
            matched = [row for row, form in forms.items() if form.fullmatch(err.rstrip("\n"))]
            if done.returncode != 2 or done.stdout or not err.endswith("\n") or err.count("\n") != 1:
                print(f"{what}: status {done.returncode}, {len(done.stdout)} bytes on standard "
                      f"output, standard error {err!r}")
                ok = False
            elif len(matched) != 1:
                print(f"{ERROR_DOCUMENT}: {what}: the plugin writes {err!r}, which "
                      f"{'no' if not matched else 'more than one'} row of the table describes")
                ok = False
            used.update(matched)
    for row in rows:
        if row not in used:
            print(f"{ERROR_DOCUMENT}: the error line {row!r} is not what any of the cases gives")
            ok = False
    if not rows:
        print(f"{ERROR_DOCUMENT}: no table of error lines")
        ok = False
    print(f"{ERROR_DOCUMENT}: error lines: {'as documented' if ok else 'DIFFER'}")
    return ok


def main(argv):
    if len(argv) != 2:
        print(__doc__.splitlines()[2])
        return 2
    exe, source = argv
    ok = check_rule()
    ok = check_error_lines(exe, source) and ok
    for document in DOCUMENTS:
        with open(os.path.join(source, document), encoding="utf-8") as f:
            lines = f.read().split("\n")
        try:
            found = sessions(lines)
            blocks = fenced_blocks(lines)
        except ValueError as error:
            print(f"{document}: {error}")
            ok = False
            continue
        if not found:
            print(f"{document}: no session marked")
            ok = False
        for marker, profile, once, first, body in found:
            if not os.path.isfile(os.path.join(source, profile)):
                print(f"{document}:{marker}: no such profile {profile}")
                ok = False
                continue
            faults = run_session(exe, source, document, profile, once, first, body)
            for fault in faults:
                print(fault)
            ok = ok and not faults
            print(f"{document}:{marker}: {profile}{' --once' if once else ''}: "
                  f"{'as documented' if not faults else 'DIFFERS'}")
        if document in COMMAND_DOCUMENTS:
            for start, info, body in blocks:
                for n, text in enumerate(body, start + 2):
                    if info == "sh" and ELISION in text:
                        print(f"{document}:{n}: a command that cannot be pasted: {text}")
                        ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
