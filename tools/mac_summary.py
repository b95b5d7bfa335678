#!/usr/bin/env python3
"""What the macOS job found on its runner, and two checks it runs there.

  mac_summary.py handshake PLUGIN [--runs N]
      starts the plugin N times (default 5) and prints the median time from the start to its
      handshake line, in milliseconds
  mac_summary.py libraries OTOOL_L_OUTPUT
      reads what `otool -L` printed for the executables and fails (status 1) when one of them
      loads anything but libSystem, CoreFoundation and IOKit
  mac_summary.py table --label L --os V --model M --vmm X --recording F --recorder-stderr F
                       --reply F --compare F --cpu F --handshake F [--lipo F] [--brew F]
      writes the job's summary as a Markdown table: the machine (hw.model, and
      kern.hv_vmm_present as X: 1 in a virtual machine, 0 on a Mac itself, empty when sysctl
      has no such name), the recording (its smc and hid lines), the recorder's standard error,
      the plugin's --once reply, the output of compare_replies.py, cpu_per_sample.py and the
      handshake measure; with --lipo and --brew, the architecture check's line and a row for
      each Homebrew step (BREW_STEPS: the line "STEP: ..." that step adds to that file). A file
      that is missing (its step did not run), or a line a failed step did not add, reads as such
      in its row.
"""
import argparse
import json
import re
import statistics
import subprocess
import sys
import time

# The libraries a plugin or recorder may load, as otool -L names them.
ALLOWED_LIBRARIES = {
    "/usr/lib/libSystem.B.dylib",
    "/System/Library/Frameworks/CoreFoundation.framework/Versions/A/CoreFoundation",
    "/System/Library/Frameworks/IOKit.framework/Versions/A/IOKit",
}

# The Homebrew steps of the macOS job, in their order: each adds "STEP: what it found" to the
# file given with --brew when it succeeds.
BREW_STEPS = ("make dist", "brew style", "brew install", "brew test", "brew audit",
              "brew services", "brew uninstall")


def handshake(args):
    times = []
    for _ in range(args.runs):
        start = time.perf_counter()
        child = subprocess.Popen([args.plugin], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        line = child.stdout.readline()
        elapsed = time.perf_counter() - start
        child.stdin.close()  # end of input: the plugin exits
        child.stdout.read()
        status = child.wait()
        try:
            ok = json.loads(line).get("velmorin_plugin") == 1
        except ValueError:
            ok = False
        if not ok or status != 0:
            raise SystemExit(f"{args.plugin}: status {status}, first line {line!r}")
        times.append(elapsed)
    print(f"handshake: {statistics.median(times) * 1e3:.1f} ms (median of {args.runs} starts)")
    return 0


def libraries(args):
    """otool -L prints each file as "PATH:" (or "PATH (architecture A):"), then one indented
    line per library: "\tLIBRARY (compatibility version ..., current version ...)"."""
    with open(args.otool) as f:
        text = f.read()
    files, unwanted = {}, []
    current = None
    for line in text.splitlines():
        if not line.strip():
            continue
        if not line[0].isspace():
            current = line.rstrip(":")
            files[current] = []
            continue
        library = re.sub(r" \(compatibility version .*\)$", "", line.strip())
        if current is None:
            raise SystemExit(f"{args.otool}: a library before any file: {line.strip()}")
        files[current].append(library)
        if library not in ALLOWED_LIBRARIES:
            unwanted.append(f"{current}: {library}")
    if not files:
        raise SystemExit(f"{args.otool}: no file listed")
    for name, listed in files.items():
        if "/usr/lib/libSystem.B.dylib" not in listed:
            unwanted.append(f"{name}: libSystem not listed")
    for u in unwanted:
        print(u)
    print(f"{len(files)} files: {'not ' if unwanted else ''}only libSystem, CoreFoundation and IOKit")
    return 1 if unwanted else 0


def read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return None


def fields(line):
    """A profile line's fields, quotes undone (\\", \\\\ and \\xHH inside them)."""
    out = []
    for m in re.finditer(r'"((?:[^"\\]|\\.)*)"|(\S+)', line):
        if m.group(2) is not None:
            out.append(m.group(2))
        else:
            out.append(re.sub(r'\\x([0-9a-fA-F]{2})|\\(.)',
                              lambda e: chr(int(e.group(1), 16)) if e.group(1) else e.group(2),
                              m.group(1)))
    return out


def key_count(smc_lines):
    """#KEY as the plugin reads it in a replay: the first smc line of that key, else the number
    of smc lines (the emulated SMC's answer; the recorder writes the key where that differs)."""
    for f in smc_lines:
        if len(f) < 5 or f[1] != "#KEY":
            continue
        data = f[4].split(",")[0]
        return data[1:] if data.startswith("=") else f"type {f[2]!r}, data {data}"
    return str(len(smc_lines))


def virtual_machine(vmm, model):
    """Whether the Mac is a virtual one: macOS sets kern.hv_vmm_present to 1 in a guest, and
    Apple's virtualization framework names the guest's model VirtualMac (GitHub's arm64
    runners: VirtualMac2,1). (verdict, the row's text)."""
    if vmm.strip() == "1" or model.startswith("VirtualMac"):
        return True, f"yes (kern.hv_vmm_present {vmm.strip() or 'not given'}, hw.model {model})"
    if vmm.strip() == "0":
        return False, "no (kern.hv_vmm_present 0)"
    return None, f"unknown (kern.hv_vmm_present {vmm.strip() or 'not given'})"


# What the exporter's scrape over TLS with basic auth (the macOS job) must hold.
TLS_FAMILIES = ("velmorin_temps_up", "velmorin_temps_plugin_info", "velmorin_temps_sample_failures_total",
                "promhttp_metric_handler_requests_total")


def exporter_tls(path):
    text = read(path)
    if text is None:
        return f"not run: no {path}"
    families = {line.split()[2] for line in text.splitlines()
                if line.startswith("# TYPE ") and len(line.split()) > 2}
    missing = [f for f in TLS_FAMILIES if f not in families]
    if missing:
        return "no: missing " + ", ".join(missing)
    up = "velmorin_temps_up 1" in text.splitlines()
    return f"yes, {len(families)} families" + ("" if up else ", but velmorin_temps_up is not 1")


def table(args):
    virtual, vm_row = virtual_machine(args.vmm, args.model)
    rows = [("runner label", args.label), ("macOS version", args.os), ("hw.model", args.model),
            ("virtual machine", vm_row)]

    recording, stderr = read(args.recording), read(args.recorder_stderr)
    if recording is None or stderr is None:
        missing = args.recording if recording is None else args.recorder_stderr
        rows += [("SMC service", f"unknown: no {missing}"), ("#KEY count", "unknown"),
                 ("HID services matched", "unknown")]
    else:
        lines = [fields(line) for line in recording.splitlines()]
        smc = [f for f in lines if f and f[0] == "smc"]
        hid = [f for f in lines if f and f[0] == "hid"]
        if "no SMC service" in stderr:
            found = "no SMC service" + (", as expected in a virtual machine" if virtual else "")
            rows += [("SMC service", found), ("#KEY count", "none")]
        elif '"#KEY" could not be read' in stderr:
            rows += [("SMC service", "found"), ("#KEY count", "unreadable")]
        else:
            rows += [("SMC service", "found"), ("#KEY count", key_count(smc))]
        rows.append(("HID services matched", str(len(hid))))

    reply = read(args.reply)
    counts, empty = None, False
    try:
        doc = json.loads(reply.split("\n")[1])
        if doc.get("ok") is True:
            counts = (len(doc["sensors"]), len(doc["groups"]), len(doc["fans"]))
            empty = counts == (0, 0, 0) and not doc["power"]
    except (AttributeError, IndexError, KeyError, TypeError, ValueError):
        pass
    if counts is None:
        rows.append(("sensors, groups, fans", f"no reply in {args.reply}"))
    else:
        rows.append(("sensors, groups, fans", "%d, %d, %d" % counts))

    def figure(path, label, missing="not measured"):
        text = read(path)
        m = re.search(rf"^{label}: (.*)$", text or "", re.M)
        return m.group(1) if m else f"{missing}: no {label} in {path}"

    rows.append(("start to handshake", figure(args.handshake, "handshake")))
    rows.append(("CPU time per sample", figure(args.cpu, "cpu per sample")))

    compare = read(args.compare) or ""
    m = re.search(r"^\d+ sensors, \d+ groups, \d+ fans: (the same|\d+ differences)", compare, re.M)
    if not m:
        agreed = f"not compared: no result in {args.compare}"
    elif m.group(1) != "the same":
        agreed = f"no: {m.group(1)}"
    elif empty:
        agreed = "yes, but both replies are empty"
    else:
        agreed = "yes"
    rows.append(("replay of the recording agreed", agreed))
    if args.lipo is not None:
        rows.append(("architectures", figure(args.lipo, "architectures", "not checked")))
    if args.brew is not None:
        rows += [(step, figure(args.brew, step, "not reached or failed")) for step in BREW_STEPS]
    if args.exporter_tls:
        rows.append(("exporter scraped over TLS with basic auth", exporter_tls(args.exporter_tls)))

    print(f"### {args.label}\n")
    print("| what | found |\n|---|---|")
    for name, value in rows:
        print(f"| {name} | {value.replace('|', '/')} |")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("handshake")
    p.add_argument("plugin")
    p.add_argument("--runs", type=int, default=5)
    p.set_defaults(run=handshake)
    p = sub.add_parser("libraries")
    p.add_argument("otool")
    p.set_defaults(run=libraries)
    p = sub.add_parser("table")
    for name in ("label", "os", "model", "vmm", "recording", "recorder-stderr", "reply", "compare",
                 "cpu", "handshake"):
        p.add_argument("--" + name, required=True)
    p.add_argument("--lipo")
    p.add_argument("--brew")
    p.add_argument("--exporter-tls", help="what the exporter served over TLS with basic auth")
    p.set_defaults(run=table)
    args = parser.parse_args()
    return args.run(args)


if __name__ == "__main__":
    sys.exit(main())
