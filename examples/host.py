#!/usr/bin/env python3
"""Reference host for the velmorin-temps plugin.

Starts the plugin as a child process, checks its handshake line, sends "sample" at a fixed
interval and prints a compact table of the temperature groups, fans and power of each reply.
Every read from the plugin has a time-out, so a broken plugin never blocks the host. What it
does on each failure is the failure table of docs/protocol.md ("Failures and what a host
does"), row by row:

  permanent  the spawn fails for the file's sake (no such file, not executable, wrong CPU
             type...), the handshake is not the exact protocol 1 handshake, or the plugin
             exits with status 2 before its handshake: reported, never restarted
  start      the spawn fails for lack of resources, no handshake within --start-timeout, or
             the plugin ends before its handshake
  crash      the plugin's output ends, or writing to it fails
  hang       no complete line within --timeout: the plugin is killed
  garbage    a line that is not a reply document, or longer than MAX_LINE_BYTES
  protocol   output that no command asked for

After each failure but a permanent one the plugin is stopped, reaped and started again after
a back-off delay that doubles with every consecutive failure (up to --max-backoff). After
--max-failures consecutive failures the host gives up. A good reply resets both the count
and the delay.

Samples go to standard output, one block per reply. Events (start, failure, restart) go to
standard error, one line each, beginning with "host: ". Exit status: 0 when --samples replies
were printed, or on SIGINT or SIGTERM (the plugin is told to quit first); 1 when the host gave
up, at once for a permanent failure or after --max-failures consecutive failures.

Usage: host.py [options] [PLUGIN]     (PLUGIN defaults to build/velmorin-temps)

Only the Python 3 standard library is used.
"""

import argparse
import errno
import json
import os
import select
import signal
import subprocess
import sys
import time

HANDSHAKE_PROTOCOL = 1
HANDSHAKE_KIND = "temperatures"
HANDSHAKE_MEMBERS = {"velmorin_plugin", "kind", "version"}
REPLY_MEMBERS = ["ok", "groups", "fans", "power", "sensors"]
# The longest line taken, its line feed included, as the exporter takes it: the longest reply
# the plugin can write is 124,192 bytes.
MAX_LINE_BYTES = 256 * 1024
# Spawn errors that name the file, not the moment: starting it again fails the same way.
# EBADARCH (macOS) is an executable of another CPU type.
PERMANENT_SPAWN_ERRORS = {errno.ENOENT, errno.ENOTDIR, errno.EACCES, errno.EPERM,
                          errno.ENOEXEC, errno.EISDIR, errno.ELOOP, errno.ENAMETOOLONG,
                          getattr(errno, "EBADARCH", -1)}
# The status the plugin exits with before its handshake when its environment names a file
# it cannot use (the emulating build's machine profile or trace file).
STATUS_UNUSABLE_ENVIRONMENT = 2


class PluginFailure(Exception):
    """The plugin broke the protocol. kind is a row of the failure table (module doc)."""

    def __init__(self, kind, detail):
        super().__init__(f"{kind}: {detail}")
        self.kind = kind
        self.detail = detail


def spawn(path):
    """Starts the plugin with pipes on its standard input and output, in a process group of
    its own, so that a terminal's ^C reaches the host alone and the host decides how the
    plugin ends. subprocess restores SIGPIPE's default in the child."""
    return subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0,
                            start_new_session=True)


class Plugin:
    """One running plugin process and a line reader on its standard output."""

    def __init__(self, path):
        self.proc = spawn(path)
        self.fd = self.proc.stdout.fileno()
        self.buffer = b""

    @property
    def pid(self):
        return self.proc.pid

    def send(self, line):
        """Writes one command line. Output nobody asked for is a protocol failure; a plugin
        that has gone is a crash."""
        ready, _, _ = select.select([self.fd], [], [], 0)
        if self.buffer or ready:
            chunk = self.buffer or os.read(self.fd, 65536)
            if not chunk:
                raise PluginFailure("crash", self.ended())
            raise PluginFailure("protocol", f"output that answers no command: {chunk[:60]!r}")
        try:
            self.proc.stdin.write(line.encode("ascii") + b"\n")
            self.proc.stdin.flush()
        except (BrokenPipeError, ConnectionResetError):
            raise PluginFailure("crash", self.ended()) from None

    def read_line(self, timeout, ended="crash", late="hang"):
        """Returns the next line without its line feed, waiting at most timeout seconds from
        now. The output ending is a failure of kind ended, the time running out of kind late."""
        deadline = time.monotonic() + timeout
        while b"\n" not in self.buffer:
            if len(self.buffer) >= MAX_LINE_BYTES:
                raise PluginFailure("garbage", f"no line feed in {MAX_LINE_BYTES} bytes")
            left = deadline - time.monotonic()
            if left <= 0:
                raise PluginFailure(late, f"no line within {timeout:g} s")
            ready, _, _ = select.select([self.fd], [], [], left)
            if not ready:
                continue
            chunk = os.read(self.fd, 65536)
            if not chunk:
                partial = f" (partial line {self.buffer[:60]!r})" if self.buffer else ""
                raise PluginFailure(ended, self.ended() + partial)
            self.buffer += chunk
        line, _, self.buffer = self.buffer.partition(b"\n")
        if len(line) >= MAX_LINE_BYTES:
            raise PluginFailure("garbage", f"no line feed in {MAX_LINE_BYTES} bytes")
        if self.buffer:
            raise PluginFailure("protocol", f"more than one line: {self.buffer[:60]!r}")
        return line

    def ended(self):
        """Reaps a plugin whose output has ended and describes how it ended."""
        try:
            status = self.proc.wait(timeout=2)
        except subprocess.TimeoutExpired:
            self.kill()
            return "output closed while running; killed"
        return describe_status(status)

    def kill(self):
        """SIGKILL to the plugin's process group, whose id is its pid until it is reaped, so
        that whatever it started ends with it; then reaps it."""
        if self.proc.returncode is None:
            try:
                os.killpg(self.proc.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
        self.proc.wait()
        self.close_pipes()

    def stop(self, timeout):
        """Asks the plugin to quit; kills it if it has not ended within timeout seconds.
        Returns its exit status, or None when it had to be killed."""
        if self.proc.poll() is None:
            try:
                self.proc.stdin.write(b"quit\n")
                self.proc.stdin.close()
            except (BrokenPipeError, ConnectionResetError, ValueError):
                pass
            try:
                self.proc.wait(timeout=timeout)
            except subprocess.TimeoutExpired:
                pass
        status = self.proc.returncode
        self.kill()
        return status

    def close_pipes(self):
        for pipe in (self.proc.stdin, self.proc.stdout):
            try:
                pipe.close()
            except (BrokenPipeError, OSError):
                pass


def describe_status(status):
    if status < 0:
        try:
            name = signal.Signals(-status).name
        except ValueError:
            name = f"signal {-status}"
        return f"killed by {name}"
    return f"exited with status {status}"


def unique_members(pairs):
    names = [name for name, _ in pairs]
    if len(set(names)) != len(names):
        raise ValueError("a member given twice")
    return dict(pairs)


def parse_line(raw, kind):
    """Strict UTF-8 and JSON, with no member given twice; anything else fails as kind."""
    try:
        return json.loads(raw.decode("utf-8"), object_pairs_hook=unique_members)
    except (UnicodeDecodeError, ValueError):
        raise PluginFailure(kind, f"not JSON: {raw[:60]!r}") from None


def check_handshake(raw):
    """The handshake of protocol 1 of a temperature plugin, exactly; anything else is no
    passing fault but another program, or a broken one: permanent."""
    doc = parse_line(raw, "permanent")
    if not isinstance(doc, dict):
        raise PluginFailure("permanent", f"the handshake is not a JSON object: {raw[:80]!r}")
    protocol = doc.get("velmorin_plugin")
    # true and 1.0 equal 1 in Python; the protocol is the JSON integer 1.
    if type(protocol) is not int:
        raise PluginFailure("permanent", f"velmorin_plugin is no JSON integer: {raw[:80]!r}")
    if protocol != HANDSHAKE_PROTOCOL:
        raise PluginFailure("permanent", f"protocol {protocol}, not {HANDSHAKE_PROTOCOL}")
    if doc.get("kind") != HANDSHAKE_KIND:
        raise PluginFailure("permanent", f"kind {doc.get('kind')!r}, not {HANDSHAKE_KIND!r}")
    if set(doc) != HANDSHAKE_MEMBERS or not isinstance(doc["version"], str):
        raise PluginFailure("permanent", f"a stray or missing member: {raw[:80]!r}")
    return doc


def is_number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool)


def check_reply(raw):
    """Returns the reply document, or raises garbage when the line is not one."""
    doc = parse_line(raw, "garbage")
    if not isinstance(doc, dict) or list(doc) != REPLY_MEMBERS or doc["ok"] is not True:
        raise PluginFailure("garbage", f"not a reply document: {raw[:80]!r}")
    groups, fans, power, sensors = doc["groups"], doc["fans"], doc["power"], doc["sensors"]
    well_formed = (
        isinstance(groups, list) and isinstance(fans, list)
        and isinstance(power, dict) and isinstance(sensors, list)
        and all(isinstance(g, dict) and isinstance(g.get("id"), str) and is_number(g.get("avg"))
                and is_number(g.get("max")) and isinstance(g.get("n"), int) for g in groups)
        and all(isinstance(f, dict) and isinstance(f.get("name"), str)
                and is_number(f.get("rpm")) for f in fans)
        and all(is_number(v) for v in power.values())
        and all(isinstance(s, dict) and isinstance(s.get("name"), str)
                and is_number(s.get("c")) for s in sensors))
    if not well_formed:
        raise PluginFailure("garbage", f"malformed reply document: {raw[:80]!r}")
    return doc


def format_reply(number, pid, doc):
    """A compact table of one reply document."""
    lines = [f"sample {number} (plugin {pid}): {len(doc['sensors'])} sensors"]
    if doc["groups"]:
        lines.append(f"  {'group':<8}{'avg':>8}{'max':>8}{'n':>5}")
        for g in doc["groups"]:
            lines.append(f"  {g['id']:<8}{g['avg']:>8.2f}{g['max']:>8.2f}{g['n']:>5}")
    else:
        lines.append("  no temperature groups")
    for f in doc["fans"]:
        limits = "".join(f"  {key} {f[key]:.0f}" for key in ("min", "max") if key in f)
        lines.append(f"  {f['name']:<8}{f['rpm']:>8.0f} rpm{limits}")
    if "system_w" in doc["power"]:
        lines.append(f"  {'power':<8}{doc['power']['system_w']:>8.2f} W")
    return "\n".join(lines)


def event(message):
    print(f"host: {message}", file=sys.stderr, flush=True)


class Host:
    def __init__(self, options):
        self.options = options
        self.plugin = None
        self.backoff = options.backoff
        self.failures = 0  # consecutive, since the last good reply
        self.restarts = 0
        self.samples = 0

    def start(self):
        try:
            self.plugin = Plugin(self.options.plugin)
        except OSError as error:
            kind = "permanent" if error.errno in PERMANENT_SPAWN_ERRORS else "start"
            name = errno.errorcode.get(error.errno, str(error.errno))
            raise PluginFailure(kind, f"spawn: {name}: {error.strerror}") from None
        event(f"started plugin {self.plugin.pid}")
        try:
            raw = self.plugin.read_line(self.options.start_timeout, ended="start", late="start")
        except PluginFailure as failure:
            status = self.plugin.proc.poll()
            # A first line that is no line of the protocol is no passing fault.
            if failure.kind == "garbage" or (
                    failure.kind == "start" and status == STATUS_UNUSABLE_ENVIRONMENT):
                failure.kind = "permanent"
            failure.detail = "before its handshake: " + failure.detail
            raise
        doc = check_handshake(raw)
        event(f"handshake: {doc['kind']} plugin, protocol {doc['velmorin_plugin']}, "
              f"version {doc['version']}")

    def sample(self):
        self.plugin.send("sample")
        return check_reply(self.plugin.read_line(self.options.timeout))

    def fail(self, failure):
        """Stops a broken plugin; waits out the back-off before the next start, or gives up.
        Returns whether to go on."""
        names = {"crash": "crashed", "hang": "hung", "garbage": "sent a bad line",
                 "protocol": "wrote output no command asked for",
                 "start": "failed to start", "permanent": "cannot be used"}
        detail = failure.detail + ("; killed" if failure.kind == "hang" else "")
        if self.plugin is None:
            event(f"plugin {names[failure.kind]} ({detail})")
        else:
            self.plugin.kill()
            event(f"plugin {self.plugin.pid} {names[failure.kind]} ({detail})")
            self.plugin = None
        if failure.kind == "permanent":
            event("giving up at once: starting it again would fail the same way")
            return False
        self.failures += 1
        if self.options.max_failures and self.failures >= self.options.max_failures:
            event(f"giving up after {self.failures} consecutive failures")
            return False
        self.restarts += 1
        event(f"restart {self.restarts} in {self.backoff:.2f} s")
        time.sleep(self.backoff)
        self.backoff = min(self.backoff * 2, self.options.max_backoff)
        return True

    def run(self):
        wanted = self.options.samples
        next_due = time.monotonic()
        while not wanted or self.samples < wanted:
            try:
                if self.plugin is None:
                    self.start()
                time.sleep(max(0.0, next_due - time.monotonic()))
                next_due = time.monotonic() + self.options.interval
                doc = self.sample()
            except PluginFailure as failure:
                if not self.fail(failure):
                    return 1
                next_due = time.monotonic()
                continue
            self.samples += 1
            self.failures = 0
            self.backoff = self.options.backoff
            print(format_reply(self.samples, self.plugin.pid, doc), flush=True)
        return 0

    def close(self):
        if self.plugin is not None:
            status = self.plugin.stop(self.options.timeout)
            shown = (describe_status(status) if status is not None
                     else f"no exit within {self.options.timeout:g} s of quit; killed")
            event(f"stopped plugin {self.plugin.pid} ({shown})")
            self.plugin = None
        event(f"{self.samples} samples, {self.restarts} restarts")


def parse_options(argv):
    parser = argparse.ArgumentParser(
        description="Reference host for the velmorin-temps plugin.")
    parser.add_argument("plugin", nargs="?", default="build/velmorin-temps",
                        help="plugin executable (default: %(default)s)")
    parser.add_argument("--interval", type=float, default=1.0,
                        help="seconds between samples (default: %(default)s)")
    parser.add_argument("--timeout", type=float, default=2.0,
                        help="seconds to wait for each reply, from the end of the command's "
                             "write, and for the exit after quit (default: %(default)s)")
    parser.add_argument("--start-timeout", type=float, default=5.0,
                        help="seconds from the spawn to the handshake (default: %(default)s)")
    parser.add_argument("--samples", type=int, default=0,
                        help="stop after this many good replies; 0: run until interrupted")
    parser.add_argument("--backoff", type=float, default=0.5,
                        help="first restart delay in seconds (default: %(default)s)")
    parser.add_argument("--max-backoff", type=float, default=30.0,
                        help="longest restart delay in seconds (default: %(default)s)")
    parser.add_argument("--max-failures", type=int, default=5,
                        help="give up after this many consecutive failures; 0: never "
                             "(default: %(default)s)")
    options = parser.parse_args(argv)
    for name in ("interval", "timeout", "start_timeout", "backoff", "max_backoff"):
        if getattr(options, name) < 0:
            parser.error(f"--{name.replace('_', '-')} must not be negative")
    if options.samples < 0 or options.max_failures < 0:
        parser.error("--samples and --max-failures must not be negative")
    return options


def stop_on_sigterm(_number, _frame):
    raise KeyboardInterrupt


def main(argv):
    host = Host(parse_options(argv))
    signal.signal(signal.SIGTERM, stop_on_sigterm)
    try:
        status = host.run()
    except KeyboardInterrupt:
        status = 0
    finally:
        host.close()
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
