#!/usr/bin/env python3
"""Checks every marked figure of the documents against the figure the tree gives.

Usage: figures_test.py PLUGIN SOURCE_DIR           check the documents
       figures_test.py --times PLUGIN SOURCE_DIR   print the handshake and reply times of the
                                                   largest shipped profile (not checked)

A figure is marked where it stands. In markdown, an HTML comment right after the number:

    1,340<!-- figure: start-smc macbook-air-m2 -->

in a table row of key counts, in the row's first cell (the row's next five cells are the
counts of Tp, Te, Ts, Tg and TH0 keys, and the row names the profile it is counted from):

    | M1 (MacBook Air)<!-- figure: keys macbook-air-m1 --> | shipped: `profiles/...` | 28 | ...

and a list of the shipped profiles as a comment line alone before the table that lists them:

    <!-- figure: profiles -->

In a manual page a comment `\\" figure: KIND ARGS` at the end of a text line marks the number
written immediately before it (a closing bracket or a punctuation mark may stand between);
a comment line `.\\" figure: profiles` marks the `.IR NAME.profile` lines that follow it.
Either way a marker checks only the number it stands after: two figures on one line are
marked on two lines.

Kinds, each computed here from the tree (P is a profile's name without `.profile`):
    smc-keys P, temp-keys P, prefix-keys PREFIX P, hid-services P, kept-values P, keys P
        counted from profiles/P.profile
    start-smc P, sample-smc P, sample-hid P, reply-bytes P
        from the plugin's trace (VELMORIN_TEMPS_TRACE) and output on that profile: SMC
        exchanges before the handshake, SMC exchanges and HID copies of one sample, the bytes
        of the first reply with its line feed
    const FILE NAME     the constant NAME as the source file FILE defines it (`NAME = 512`,
                        `double name = 0.5;`, `size_t{256} * 1024`: numbers, *, << and brackets)
    nth-sample-smc PATH N
                        the SMC exchanges of the N-th sample (from 1) of the plugin on the
                        profile at PATH (from the source tree), from the trace
    key-exchanges P     two SMC exchanges for each temperature key of profiles/P.profile
    host-default OPT    the default of examples/host.py's option OPT
    read-piece, read-line
        the most bytes the plugin takes as one command line, with and without its line feed,
        found by sending lines of growing length
    profiles            the set of profiles/*.profile

docs/protocol.md's table of costs must have every figure of every shipped profile. A marker
of an unknown kind, without its number, or of a profile that does not exist is a fault too.

Every table of docs/performance.md and docs/reliability.md is a measured one unless the
paragraph right above it holds `<!-- not measured: WHY -->`; a measured table names, in that
paragraph, the commit and the command that measured it, on a line of the form

    Measured: commit `2bfbb84`, with `make bench` ...

(the commit as 7 to 40 hex digits, then at least one command in backticks). In a git checkout
the commit must be one of its history.

Plain Python 3 standard library.
"""

import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

MARKDOWN = ["README.md", "docs/protocol.md", "docs/performance.md", "docs/reliability.md",
            "profiles/README.md"]
MAN_PAGES = ["man/velmorin-temps.1.in", "man/velmorin-temps-record.1.in",
             "man/velmorin-temps-exporter.1.in"]
MD_MARK = re.compile(r"<!-- figure: ([^>]*?) -->")
MAN_MARK = re.compile(r'^(?:@EMULATED@)?\.\\" figure: (.*)$')
MAN_INLINE_MARK = re.compile(r'\\" figure: (.*)$')
MAN_NUMBER_BEFORE = re.compile(r"(?<![0-9.])([0-9][0-9,]*(?:\.[0-9]+)?) ?[)\]:;,.]{0,2}$")
MEASURED_DOCS = ["docs/performance.md", "docs/reliability.md"]
MEASURED = re.compile(r"Measured: commit `?([0-9a-f]{7,40})`?\b.*?`[^`]+`")
NUMBER_BEFORE = re.compile(r"([0-9][0-9,]*(?:\.[0-9]+)?)$")
TEMPERATURE_PREFIXES = ["Tp", "Te", "Ts", "Tg", "TH0"]
PER_PROFILE_IN_PROTOCOL = ["smc-keys", "temp-keys", "hid-services", "start-smc", "sample-smc",
                           "sample-hid", "reply-bytes"]
TIMEOUT = 20.0


class Tree:
    """The figures of the source tree, each computed once when first asked for."""

    def __init__(self, plugin, source):
        self.plugin = plugin
        self.source = source
        self.cache = {}

    def profiles(self):
        return sorted(n[: -len(".profile")] for n in os.listdir(os.path.join(self.source, "profiles"))
                      if n.endswith(".profile"))

    def smc_lines(self, profile):
        """(key, type) of every smc line of the profile."""
        path = os.path.join(self.source, "profiles", profile + ".profile")
        with open(path, encoding="utf-8") as f:
            return [(m.group(1), m.group(2)) for m in
                    (re.match(r'smc "(.{4})" "(.{4})"', line) for line in f) if m]

    def hid_lines(self, profile):
        path = os.path.join(self.source, "profiles", profile + ".profile")
        with open(path, encoding="utf-8") as f:
            return sum(1 for line in f if line.startswith("hid "))

    def prefix_keys(self, prefix, profile):
        return sum(1 for key, _ in self.smc_lines(profile) if key.startswith(prefix))

    def run(self, profile):
        """SMC exchanges at start, SMC and HID calls of one sample, bytes of the first reply."""
        if profile in self.cache:
            return self.cache[profile]
        machine = os.path.join(self.source, "profiles", profile + ".profile")
        with tempfile.TemporaryDirectory() as tmp:
            counts = []
            # No command: start-up alone; --once: start-up and one sample.
            for name, args in (("start", []), ("once", ["--once"])):
                trace = os.path.join(tmp, name)
                env = dict(os.environ, VELMORIN_TEMPS_MACHINE=machine, VELMORIN_TEMPS_TRACE=trace)
                env.pop("VELMORIN_TEMPS_SIMULATE", None)
                done = subprocess.run([self.plugin] + args, input=b"", capture_output=True,
                                      env=env, timeout=TIMEOUT, check=False)
                if done.returncode != 0 or done.stderr:
                    raise RuntimeError(f"{profile}: plugin {args} ended {done.returncode}: "
                                       f"{done.stderr[:200]!r}")
                with open(trace, encoding="ascii") as f:
                    lines = f.read().splitlines()
                smc = sum(1 for t in lines if t.startswith("smc "))
                hid = sum(1 for t in lines if t.startswith(("hid-property ", "hid-event ")))
                counts.append((smc, hid, done.stdout))
        (start_smc, start_hid, _), (once_smc, once_hid, out) = counts
        reply = out.split(b"\n")[1] + b"\n"
        result = {"start-smc": start_smc, "sample-smc": once_smc - start_smc,
                  "sample-hid": once_hid - start_hid, "reply-bytes": len(reply)}
        self.cache[profile] = result
        return result

    def const(self, relpath, name):
        with open(os.path.join(self.source, relpath), encoding="utf-8") as f:
            text = f.read()
        m = re.search(r"\b" + re.escape(name) + r"\s*=\s*([^,;\n#]+?)\s*(?:[,;]|#|$)", text,
                      re.M)
        if not m:
            raise LookupError(f"{relpath} defines no constant {name}")
        return evaluate(m.group(1), f"{relpath}: {name}")

    def host_default(self, option):
        with open(os.path.join(self.source, "examples/host.py"), encoding="utf-8") as f:
            text = f.read()
        m = re.search(r'add_argument\("' + re.escape(option) + r'"[^)]*?default=([0-9.]+)', text,
                      re.S)
        if not m:
            raise LookupError(f"examples/host.py has no default for {option}")
        return float(m.group(1))

    def read_line(self):
        """The longest line, without its line feed, that the plugin answers with one reply."""
        if "read-line" not in self.cache:
            env = dict(os.environ)
            for name in ("VELMORIN_TEMPS_MACHINE", "VELMORIN_TEMPS_TRACE", "VELMORIN_TEMPS_SIMULATE"):
                env.pop(name, None)
            replies = {}
            for length in range(1, 1025):
                done = subprocess.run([self.plugin], input=b"x" * length + b"\n",
                                      capture_output=True, env=env, timeout=TIMEOUT, check=False)
                replies[length] = done.stdout.count(b"\n") - 1
                if replies[length] > 1:
                    break
            single = [n for n, r in replies.items() if r == 1]
            if not single or max(single) + 1 not in replies or replies[max(single) + 1] != 2:
                raise RuntimeError(f"no length where one reply turns into two: {replies}")
            self.cache["read-line"] = max(single)
        return self.cache["read-line"]

    def nth_sample_smc(self, relpath, n):
        """SMC exchanges of the n-th sample on the profile at relpath: n samples less n - 1."""
        key = ("nth", relpath, n)
        if key not in self.cache:
            machine = os.path.join(self.source, relpath)
            if not os.path.isfile(machine):
                raise LookupError(f"no profile {relpath}")
            counts = []
            with tempfile.TemporaryDirectory() as tmp:
                for samples in (n - 1, n):
                    trace = os.path.join(tmp, f"trace{samples}")
                    env = dict(os.environ, VELMORIN_TEMPS_MACHINE=machine,
                               VELMORIN_TEMPS_TRACE=trace)
                    env.pop("VELMORIN_TEMPS_SIMULATE", None)
                    done = subprocess.run([self.plugin], input=b"sample\n" * samples,
                                          capture_output=True, env=env, timeout=TIMEOUT)
                    if done.returncode != 0 or done.stderr:
                        raise RuntimeError(f"{relpath}: plugin ended {done.returncode}: "
                                           f"{done.stderr[:200]!r}")
                    with open(trace, encoding="ascii") as f:
                        counts.append(sum(1 for t in f if t.startswith("smc ")))
            self.cache[key] = counts[1] - counts[0]
        return self.cache[key]

    def value(self, kind, args):
        """The figure of one marker, or raises LookupError for a marker it cannot compute."""
        simple = {
            "smc-keys": lambda p: len(self.smc_lines(p)),
            "temp-keys": lambda p: sum(self.prefix_keys(x, p) for x in TEMPERATURE_PREFIXES),
            "hid-services": self.hid_lines,
            "kept-values": lambda p: sum(1 for key, typ in self.smc_lines(p)
                                         if key[0] in "TFPVI#" and not typ.startswith("ch8")),
            "keys": lambda p: [self.prefix_keys(x, p) for x in TEMPERATURE_PREFIXES],
        }
        if kind in ("start-smc", "sample-smc", "sample-hid", "reply-bytes") + tuple(simple):
            if len(args) != 1 or args[0] not in self.profiles():
                raise LookupError(f"{kind} wants one shipped profile, not {args}")
            if kind in simple:
                return simple[kind](args[0])
            return self.run(args[0])[kind]
        if kind == "key-exchanges" and len(args) == 1 and args[0] in self.profiles():
            return 2 * simple["temp-keys"](args[0])
        if kind == "nth-sample-smc" and len(args) == 2 and args[1].isdigit() and int(args[1]) > 0:
            return self.nth_sample_smc(args[0], int(args[1]))
        if kind == "prefix-keys" and len(args) == 2 and args[1] in self.profiles():
            return self.prefix_keys(args[0], args[1])
        if kind == "const" and len(args) == 2:
            return self.const(args[0], args[1])
        if kind == "host-default" and len(args) == 1:
            return self.host_default(args[0])
        if kind == "read-line" and not args:
            return self.read_line()
        if kind == "read-piece" and not args:
            return self.read_line() + 1
        raise LookupError(f"unknown figure: {kind} {' '.join(args)}")


def evaluate(expression, where):
    """A constant's value: whole and decimal numbers (a C suffix u, f or l allowed), *, <<, +,
    brackets and C++'s size_t{N}. Anything else is no figure this test can give."""
    while expression.count("}") > expression.count("{"):  # the end of an enum
        expression = expression[: expression.rindex("}")].strip()
    text = re.sub(r"\b(?:size_t|unsigned|int|double)\{([^{}]*)\}", r"(\1)", expression)
    text = re.sub(r"(?<=[0-9])[uUfFlL]+\b", "", text)
    if not re.fullmatch(r"[0-9.\s()*+<]+", text):
        raise LookupError(f"{where} is {expression!r}, not a number this test reads")
    try:
        value = eval(text, {"__builtins__": {}}, {})  # digits and operators only, checked above
    except (SyntaxError, TypeError, ValueError) as error:
        raise LookupError(f"{where} is {expression!r}: {error}") from None
    return value


def as_number(text):
    return float(text.replace(",", ""))


def table_rows(lines, start):
    """The cells of the table rows from line index start on (past its header)."""
    rows = []
    i = start
    while i < len(lines) and not lines[i].startswith("|"):
        i += 1
    while i < len(lines) and lines[i].startswith("|"):
        cells = [c.strip() for c in lines[i].strip().strip("|").split("|")]
        if not all(set(c) <= set("-: ") for c in cells):
            rows.append((i, cells))
        i += 1
    return rows[1:]  # the header


def check_markdown(tree, relpath, text, seen, faults):
    lines = text.split("\n")
    for i, line in enumerate(lines):
        where = f"{relpath}:{i + 1}"
        for m in MD_MARK.finditer(line):
            if line[: m.start()].count("`") % 2:
                continue  # a marker shown as code, not one that marks
            words = m.group(1).split()
            kind, args = words[0], words[1:]
            seen.add((relpath, kind, tuple(args)))
            try:
                if kind == "profiles":
                    if line.strip() != m.group(0):
                        raise LookupError("a profiles marker stands alone before its table")
                    listed = sorted(re.sub(r"\.profile`$", "", c[0]).strip("`")
                                    for _, c in table_rows(lines, i + 1))
                    if listed != tree.profiles():
                        faults.append(f"{where}: the table lists {listed}, profiles/ holds "
                                      f"{tree.profiles()}")
                    continue
                want = tree.value(kind, args)
                if kind == "keys":
                    cells = [c.strip() for c in line.strip().strip("|").split("|")]
                    if f"profiles/{args[0]}.profile" not in line:
                        faults.append(f"{where}: the row does not name profiles/{args[0]}.profile")
                    numbers = [c for c in cells if re.fullmatch(r"[0-9][0-9,]*", c)][:5]
                    if [int(as_number(c)) for c in numbers] != want:
                        faults.append(f"{where}: Tp, Te, Ts, Tg, TH0 are {numbers} here, the "
                                      f"profile has {want}")
                    continue
                shown = NUMBER_BEFORE.search(line[: m.start()])
                if not shown:
                    faults.append(f"{where}: no number before <!-- figure: {m.group(1)} -->")
                elif as_number(shown.group(1)) != want:
                    faults.append(f"{where}: {shown.group(1)} where the tree gives {want:g} "
                                  f"({m.group(1)})")
            except (LookupError, RuntimeError, OSError) as error:
                faults.append(f"{where}: {error}")


def check_man(tree, relpath, text, seen, faults):
    lines = text.split("\n")
    for i, line in enumerate(lines):
        m = MAN_MARK.match(line)
        inline = None if m else MAN_INLINE_MARK.search(line)
        if not m and not inline:
            continue
        where = f"{relpath}:{i + 1}"
        words = (m or inline).group(1).split()
        kind, args = words[0], words[1:]
        seen.add((relpath, kind, tuple(args)))
        rest = [t for t in lines[i + 1:] if not MAN_MARK.match(t)]
        try:
            if m and kind != "profiles":
                faults.append(f"{where}: a figure marker stands at the end of the line, right "
                              f"after its number, not on a line of its own")
                continue
            if inline:
                want = tree.value(kind, args)
                shown = MAN_NUMBER_BEFORE.search(line[: inline.start()])
                if not shown:
                    faults.append(f"{where}: no number right before \\\" figure: {inline.group(1)}")
                elif as_number(shown.group(1)) != want:
                    faults.append(f"{where}: {shown.group(1)} where the tree gives {want:g} "
                                  f"({inline.group(1)})")
                continue
            if kind == "profiles":
                listed = []
                for t in rest:
                    n = re.match(r"(?:@EMULATED@)?\.IR (\S+)\.profile", t.replace("\\-", "-"))
                    if not n:
                        break
                    listed.append(n.group(1))
                if sorted(listed) != tree.profiles():
                    faults.append(f"{where}: the page lists {sorted(listed)}, profiles/ holds "
                                  f"{tree.profiles()}")
                continue
        except (LookupError, RuntimeError, OSError) as error:
            faults.append(f"{where}: {error}")


def git_has(source, commit):
    """Whether commit is in the checkout's history; None outside a git checkout."""
    if not os.path.isdir(os.path.join(source, ".git")) and not os.path.isfile(
            os.path.join(source, ".git")):
        return None
    try:
        done = subprocess.run(["git", "-C", source, "cat-file", "-e", commit + "^{commit}"],
                              capture_output=True, timeout=TIMEOUT)
    except OSError:
        return None
    return done.returncode == 0


def check_measured(source, relpath, text, faults):
    """Every table names the commit and the command that measured it in the paragraph above
    it, or says there that it is not measured."""
    lines = text.split("\n")
    for i, line in enumerate(lines):
        if not line.startswith("|") or (i > 0 and lines[i - 1].startswith("|")):
            continue
        j = i - 1
        while j >= 0 and not lines[j].strip():
            j -= 1
        above = []
        while j >= 0 and lines[j].strip() and not lines[j].startswith(("|", "#", "```")):
            above.insert(0, lines[j])
            j -= 1
        paragraph = " ".join(above)
        if "<!-- not measured" in paragraph:
            continue
        m = MEASURED.search(paragraph)
        where = f"{relpath}:{i + 1}"
        if not m:
            faults.append(f"{where}: the table does not say, right above it, \"Measured: commit "
                          f"`HASH`\" and the `command` that measured it")
        elif git_has(source, m.group(1)) is False:
            faults.append(f"{where}: commit {m.group(1)} is not in this checkout's history")


def check_coverage(tree, seen, faults):
    """protocol.md's cost table has every figure of every shipped profile."""
    for profile in tree.profiles():
        for kind in PER_PROFILE_IN_PROTOCOL:
            if ("docs/protocol.md", kind, (profile,)) not in seen:
                faults.append(f"docs/protocol.md: no figure {kind} of {profile}")
    for relpath in ("README.md", "docs/protocol.md", "profiles/README.md",
                    "man/velmorin-temps.1.in"):
        if (relpath, "profiles", ()) not in seen:
            faults.append(f"{relpath}: no marked list of the shipped profiles")


def print_times(tree):
    """Median handshake and reply times of the largest shipped profile, over 20 starts."""
    sizes = {p: len(tree.smc_lines(p)) for p in tree.profiles()}
    largest = max(sizes, key=sizes.get)
    env = dict(os.environ, VELMORIN_TEMPS_MACHINE=os.path.join(tree.source, "profiles",
                                                               largest + ".profile"))
    handshakes, replies = [], []
    for _ in range(20):
        begun = time.monotonic()
        proc = subprocess.Popen([tree.plugin], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                env=env)
        proc.stdout.readline()
        shaken = time.monotonic()
        proc.stdin.write(b"sample\n")
        proc.stdin.flush()
        proc.stdout.readline()
        replies.append(time.monotonic() - shaken)
        handshakes.append(shaken - begun)
        proc.stdin.write(b"quit\n")
        proc.stdin.close()
        proc.wait(timeout=TIMEOUT)
    print(f"{largest}: handshake {statistics.median(handshakes) * 1e3:.1f} ms, "
          f"reply {statistics.median(replies) * 1e3:.2f} ms (medians of 20 starts)")


def main(argv):
    times = argv[1:2] == ["--times"]
    if times:
        argv = argv[:1] + argv[2:]
    if len(argv) != 3:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    tree = Tree(os.path.abspath(argv[1]), os.path.abspath(argv[2]))
    if times:
        print_times(tree)
        return 0
    faults, seen = [], set()
    for relpath in MARKDOWN:
        with open(os.path.join(tree.source, relpath), encoding="utf-8") as f:
            check_markdown(tree, relpath, f.read(), seen, faults)
    for relpath in MAN_PAGES:
        with open(os.path.join(tree.source, relpath), encoding="utf-8") as f:
            check_man(tree, relpath, f.read(), seen, faults)
    for relpath in MEASURED_DOCS:
        with open(os.path.join(tree.source, relpath), encoding="utf-8") as f:
            check_measured(tree.source, relpath, f.read(), faults)
    check_coverage(tree, seen, faults)
    for fault in faults:
        print(fault)
    print(f"{len(seen)} distinct marked figures, {len(faults)} wrong")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
