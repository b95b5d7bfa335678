"""The macOS job of .github/workflows/ci.yml: its runners, actions, triggers and steps, then its
summary script (tools/mac_summary.py) on what the job's steps write, here on emulated Macs:
the tables compared line by line, the figures that vary by their form.

usage: macos_job_test.py PLUGIN RECORDER REPO_ROOT
Exit status 77 when PyYAML is missing.
"""
import importlib.util
import os
import re
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source tree clean when run from ctest
from harness import Cases

try:
    import yaml
except ImportError:
    print("PyYAML not installed: apt install python3-yaml / pip install pyyaml")
    sys.exit(77)

PLUGIN, RECORDER, ROOT = (os.path.abspath(a) for a in sys.argv[1:4])
SUMMARY = os.path.join(ROOT, "tools", "mac_summary.py")


def workflow():
    with open(os.path.join(ROOT, ".github", "workflows", "ci.yml")) as f:
        return yaml.safe_load(f)


def steps_running(job, text):
    return [s for s in job["steps"] if text in s.get("run", "")]


def triggers():
    wf = workflow()
    on = wf.get("on", wf.get(True))  # YAML 1.1 reads the key `on` as true
    problems = []
    if set(on) != {"push", "pull_request"}:
        problems.append(f"triggers {sorted(on)}")
    if on.get("push") != {"branches": ["main"]}:
        problems.append(f"push: {on.get('push')}, not main only")
    if on.get("pull_request") not in (None, {}):
        problems.append(f"pull_request restricted: {on['pull_request']}")
    return problems


def runners():
    macos = workflow()["jobs"]["macos"]
    problems = []
    if macos.get("runs-on") != "${{ matrix.label }}":
        problems.append(f"runs-on {macos.get('runs-on')}")
    if macos.get("strategy", {}).get("matrix") != {"label": ["macos-15", "macos-26"]}:
        problems.append(f"matrix {macos.get('strategy')}")
    return problems


# The first major version of each action that runs on Node 24.
NODE24 = {"actions/checkout": 5, "actions/upload-artifact": 6}


def actions():
    jobs = workflow()["jobs"]
    problems, checkouts = [], set()
    for name, job in jobs.items():
        for step in job["steps"]:
            if "uses" not in step:
                continue
            action, _, version = step["uses"].partition("@")
            m = re.fullmatch(r"v(\d+)(\.\d+)*", version)
            if action not in NODE24 or not m or int(m.group(1)) < NODE24[action]:
                problems.append(f"{name}: {step['uses']}")
            if action == "actions/checkout":
                checkouts.add(step["uses"])
    if len(checkouts) != 1:
        problems.append(f"checkouts differ: {sorted(checkouts)}")
    uploads = [s for s in jobs["macos"]["steps"] if s.get("uses", "").startswith("actions/upload-artifact@")]
    if len(uploads) != 1 or "${{ matrix.label }}" not in uploads[0]["with"]["name"] or \
            uploads[0].get("if") != "always()":
        problems.append(f"artifact upload: {uploads}")
    return problems


def macos_steps():
    macos = workflow()["jobs"]["macos"]
    problems = []
    summary = steps_running(macos, "tools/mac_summary.py table")
    if len(summary) != 1 or not re.search(r'(>>|tee -a) "\$GITHUB_STEP_SUMMARY"', summary[0]["run"]) \
            or summary[0].get("if") != "always()":
        problems.append(f"summary step: {summary}")
    if len(steps_running(macos, "tools/mac_summary.py libraries otool.out")) != 1 or \
            len(steps_running(macos, "otool -L build/velmorin-temps build/velmorin-temps-record")) != 1:
        problems.append("no otool -L of both programs checked by mac_summary.py libraries")
    if not steps_running(macos, "vtool -show-build"):
        problems.append("the minimum macOS is not shown")
    brew = [line.split() for s in macos["steps"] for line in s.get("run", "").splitlines()
            if "brew install" in line and "velmorin" not in line]
    if brew != [["brew", "install", "googletest"],
                ["brew", "install", "prometheus-cpp", "nlohmann-json", "libmicrohttpd", "yaml-cpp",
                 "libxcrypt", "pkgconf"]]:
        problems.append(f"brew installs {brew}")
    pip = [line.split() for s in macos["steps"] for line in s.get("run", "").splitlines()
           if "pip install" in line]
    if len(pip) != 1 or not {"jsonschema", "pyyaml"} <= set(pip[0]):
        problems.append(f"the venv does not get jsonschema and pyyaml: {pip}")
    if len(summary) == 1 and '--vmm "$(sysctl -n kern.hv_vmm_present' not in summary[0]["run"]:
        problems.append("the summary is not given kern.hv_vmm_present")
    problems += exporter_steps(macos)
    problems += formula_steps(macos)
    for text in ("make lint", "make format", "DEPLOYMENT_TARGET"):
        if steps_running(macos, text) or text in str(macos.get("env", "")):
            problems.append(f"the macOS job has {text}")
    with open(os.path.join(ROOT, "CMakeLists.txt")) as f:
        if "set(CMAKE_OSX_DEPLOYMENT_TARGET 14.0 CACHE" not in f.read():
            problems.append("CMakeLists.txt does not set the deployment target 14.0")
    return problems


def exporter_steps(macos):
    """The exporter's libraries come after everything else has been built and tested without
    them, and its scrape must find the plugin answering."""
    names = [s.get("name", "") for s in macos["steps"]]
    order = ["make test STANDIN=1", "Exporter libraries", "Build the exporter",
             "Scrape the exporter once", "Summary"]
    if not all(n in names for n in order) or [names.index(n) for n in order] != \
            sorted(names.index(n) for n in order):
        return [f"exporter steps not in the order {order}: {names}"]
    scrape = macos["steps"][names.index("Scrape the exporter once")]["run"]
    build = macos["steps"][names.index("Build the exporter")]["run"]
    problems = []
    if "--listen 127.0.0.1:0" not in scrape or "velmorin_temps_up 1" not in scrape:
        problems.append("the scrape step does not listen on loopback or check velmorin_temps_up")
    if "build-exporter" not in build or "-B build " in build:
        problems.append("the exporter is not built in a folder of its own")
    return problems


def brew_steps():
    summary = importlib.util.spec_from_file_location("mac_summary", SUMMARY)
    module = importlib.util.module_from_spec(summary)
    summary.loader.exec_module(module)
    return module.BREW_STEPS


def formula_steps(macos):
    """The formula of make dist installed from a local tap after the exporter's scrape, each
    step adding the summary's row; the programs checked arm64; the release tests run once."""
    names = [s.get("name", "") for s in macos["steps"]]
    order = ["Scrape the exporter once", "Homebrew tap of make dist", "brew style",
             "brew install --build-from-source", "brew test", "brew audit", "brew services",
             "brew uninstall", "Summary"]
    if not all(n in names for n in order) or [names.index(n) for n in order] != \
            sorted(names.index(n) for n in order):
        return [f"Homebrew steps not in the order {order}: {names}"]
    text = "\n".join(macos["steps"][names.index(n)]["run"] for n in order[1:-1])
    problems = [f"no {c!r} in the Homebrew steps" for c in (
        'make dist VT_DIST_URL="file://$PWD/dist"', "brew tap-new",
        "brew style --formula velmorin/local/velmorin-temps",
        "brew install --build-from-source velmorin/local/velmorin-temps",
        "brew test velmorin/local/velmorin-temps",
        "brew audit --strict --formula velmorin/local/velmorin-temps",
        "brew services start velmorin-temps", "velmorin_temps_up 1",
        "brew services stop velmorin-temps", "brew uninstall velmorin-temps") if c not in text]
    for step in brew_steps():
        if not re.search(rf'^\s*echo "{re.escape(step)}: .*" >> brew\.out$', text, re.M):
            problems.append(f"no step adds the row {step!r} to brew.out")
    summary = macos["steps"][names.index("Summary")]["run"]
    if "--brew brew.out" not in summary or "--lipo lipo.out" not in summary:
        problems.append("the summary is not given brew.out and lipo.out")
    arch = [s for s in macos["steps"] if s.get("name") == "Architecture"]
    if len(arch) != 1 or 'lipo -archs "$program"' not in arch[0]["run"] or \
            '[ "$archs" = arm64 ]' not in arch[0]["run"] or "> lipo.out" not in arch[0]["run"]:
        problems.append(f"no step that checks lipo -archs is arm64: {arch}")
    for name, skipped in (("make test", False), ("make check", True),
                          ("make test STANDIN=1", True)):
        step = macos["steps"][names.index(name)] if name in names else {}
        if ("VT_NO_DIST_TESTS" in step.get("env", {})) != skipped:
            problems.append(f"{name}: the release tests {'run again' if skipped else 'skipped'}")
    return problems


# The Homebrew steps of the macOS job and the ids of the steps each needs to have succeeded:
# an install is tested, served and uninstalled, the tap styled and audited.
BREW_NEEDS = {"Homebrew tap of make dist": set(), "brew style": {"tap"},
              "brew install --build-from-source": {"tap"}, "brew test": {"brew-install"},
              "brew audit": {"tap"}, "brew services": {"brew-install"},
              "brew uninstall": {"brew-install"}}
NEEDED = re.compile(r"steps\.([A-Za-z0-9_-]+)\.outcome == 'success'")


def after_failures():
    """Every step after the tools' runs when one before it failed (not once the run is
    cancelled), unless it needs that one: `if:` !cancelled() or always(), and then only
    `steps.ID.outcome == 'success'` of earlier steps. The Homebrew steps need what BREW_NEEDS
    says."""
    steps = workflow()["jobs"]["macos"]["steps"]
    names = [s.get("name", s.get("uses", "")) for s in steps]
    problems, ids = [], {s.get("id") for s in steps[:2]}
    if names[:2] != ["actions/checkout@v5", "Tools"]:
        problems.append(f"the job does not begin with the checkout and the tools: {names[:2]}")
    for step, name in zip(steps[2:], names[2:]):
        condition = str(step.get("if", "")).strip()
        if condition.startswith("${{") and condition.endswith("}}"):
            condition = condition[3:-2].strip()
        terms = [t.strip() for t in condition.split("&&")]
        needs = {m.group(1) for t in terms[1:] for m in [NEEDED.fullmatch(t)] if m}
        if terms[0] not in ("!cancelled()", "always()") or len(needs) != len(terms) - 1:
            problems.append(f"{name}: if {step.get('if')!r}: not !cancelled() or always(), then "
                            "steps that must have succeeded")
        if needs - ids:
            problems.append(f"{name}: needs {sorted(needs - ids)}, no earlier step's id")
        if name in BREW_NEEDS and needs != BREW_NEEDS[name]:
            problems.append(f"{name}: needs {sorted(needs)}, expected {sorted(BREW_NEEDS[name])}")
        ids.add(step.get("id"))
    missing = sorted(set(BREW_NEEDS) - set(names))
    return problems + ([f"no steps {missing}"] if missing else [])


def run(args, out=None, env=None, ok=(0,)):
    r = subprocess.run(args, capture_output=True, env=env)
    if r.returncode not in ok:
        raise AssertionError(f"{args}: status {r.returncode}\n{r.stderr.decode()}")
    if out:
        with open(out, "wb") as f:
            f.write(r.stdout)
    return r


def job_files(work, machine):
    """What the macOS job's steps write, on the emulated Mac of profile `machine`."""
    env = dict(os.environ, VELMORIN_TEMPS_MACHINE=machine)
    files = {k: os.path.join(work, v) for k, v in (
        ("recording", "my-mac.profile"), ("recorder-stderr", "record.err"), ("reply", "real.out"),
        ("compare", "compare.out"), ("cpu", "cpu.out"), ("handshake", "handshake.out"))}
    r = run([RECORDER, "-o", files["recording"]], env=env)
    with open(files["recorder-stderr"], "wb") as f:
        f.write(r.stderr)
    # Header lines the summary does not know must not change it.
    with open(files["recording"]) as f:
        text = f.read()
    with open(files["recording"], "w") as f:
        f.write("# file: my-mac.profile\n# kept: everything\n" + text)
    run([PLUGIN, "--once"], files["reply"], env)
    replayed = os.path.join(work, "replayed.out")
    run([PLUGIN, "--once"], replayed, dict(os.environ, VELMORIN_TEMPS_MACHINE=files["recording"]))
    run([sys.executable, os.path.join(ROOT, "tools", "compare_replies.py"), files["reply"], replayed],
        files["compare"])
    run([sys.executable, os.path.join(ROOT, "tools", "cpu_per_sample.py"), PLUGIN, "--samples", "100",
         "--runs", "1"], files["cpu"], env)
    run([sys.executable, SUMMARY, "handshake", PLUGIN], files["handshake"], env)
    return files


def table(files, label="macos-15", vmm="0", model="Mac14,2"):
    args = [sys.executable, SUMMARY, "table", "--label", label, "--os", "15.5", "--model", model,
            "--vmm", vmm]
    for name, path in files.items():
        args += ["--" + name, path]
    return run(args).stdout.decode().split("\n")


HANDSHAKE = r"\| start to handshake \| \d+\.\d ms \(median of 5 starts\) \|"
CPU = (r"\| CPU time per sample \| -?\d+ us \(user -?\d+ us, system -?\d+ us\), 1 runs of 100 "
       r"samples against runs of none \|")


def compare_table(got, expected):
    """expected: exact lines, or compiled patterns for the rows that vary."""
    problems = []
    if len(got) != len(expected):
        problems.append(f"{len(got)} lines, expected {len(expected)}")
    for g, e in zip(got, expected):
        if not (e.fullmatch(g) if isinstance(e, re.Pattern) else g == e):
            problems.append(f"got      {g!r}\n     expected {e if isinstance(e, str) else e.pattern!r}")
    return problems


def head(label="macos-15", model="Mac14,2", virtual="no (kern.hv_vmm_present 0)"):
    return [f"### {label}", "", "| what | found |", "|---|---|", f"| runner label | {label} |",
            "| macOS version | 15.5 |", f"| hw.model | {model} |", f"| virtual machine | {virtual} |"]


def with_smc():
    with tempfile.TemporaryDirectory() as work:
        files = job_files(work, os.path.join(ROOT, "profiles", "macbook-air-m2.profile"))
        return compare_table(table(files), head() + [
            "| SMC service | found |", "| #KEY count | 1338 |", "| HID services matched | 37 |",
            "| sensors, groups, fans | 91, 6, 0 |", re.compile(HANDSHAKE), re.compile(CPU),
            "| replay of the recording agreed | yes |", ""])


def exporter_tls_row():
    """The exporter's scrape over TLS: every family it must hold, one missing, none run."""
    problems = []
    with tempfile.TemporaryDirectory() as work:
        files = job_files(work, os.path.join(ROOT, "profiles", "macbook-air-m2.profile"))
        scrape = os.path.join(work, "exporter-tls.out")
        families = ["velmorin_temps_up", "velmorin_temps_plugin_info",
                    "velmorin_temps_sample_failures_total", "promhttp_metric_handler_requests_total"]
        cases = [(families, "yes, 4 families"),
                 (families[:2] + families[3:], "no: missing velmorin_temps_sample_failures_total"),
                 (None, f"not run: no {scrape}")]
        for present, want in cases:
            if os.path.exists(scrape):
                os.remove(scrape)
            if present is not None:
                with open(scrape, "w") as f:
                    f.write("".join(f"# TYPE {n} gauge\n{n} 1\n" for n in present))
            got = table(dict(files, **{"exporter-tls": scrape}))
            row = f"| exporter scraped over TLS with basic auth | {want} |"
            if got[-2] != row:
                problems.append(f"{present}: {got[-2]!r}, expected {row!r}")
    return problems


def profile(work, text):
    path = os.path.join(work, "machine.profile")
    with open(path, "w") as f:
        f.write(text)
    return path


def without_smc():
    with tempfile.TemporaryDirectory() as work:
        files = job_files(work, profile(work, 'hid 41.5 "PMU tdie1"\nhid 30.25 "NAND CH0 temp"\n'))
        return compare_table(table(files, "macos-26"), head("macos-26") + [
            "| SMC service | no SMC service |", "| #KEY count | none |", "| HID services matched | 2 |",
            "| sensors, groups, fans | 2, 2, 0 |", re.compile(HANDSHAKE), re.compile(CPU),
            "| replay of the recording agreed | yes |", ""])


def nothing_readable():
    """A virtual machine that hides the SMC and the HID services: empty replies agree, and the
    table says that nothing was read."""
    with tempfile.TemporaryDirectory() as work:
        files = job_files(work, profile(work, "# no SMC, no HID\n"))
        return compare_table(table(files), head() + [
            "| SMC service | no SMC service |", "| #KEY count | none |", "| HID services matched | 0 |",
            "| sensors, groups, fans | 0, 0, 0 |", re.compile(HANDSHAKE), re.compile(CPU),
            "| replay of the recording agreed | yes, but both replies are empty |", ""])


def virtual_runner():
    """GitHub's arm64 runner, a virtual machine that hides the SMC: the table says that it is
    virtual, and that no SMC service is what such a machine shows."""
    with tempfile.TemporaryDirectory() as work:
        files = job_files(work, profile(work, 'hid 41.5 "PMU tdie1"\n'))
        return compare_table(
            table(files, vmm="1", model="VirtualMac2,1"),
            head(model="VirtualMac2,1", virtual="yes (kern.hv_vmm_present 1, hw.model VirtualMac2,1)") + [
                "| SMC service | no SMC service, as expected in a virtual machine |",
                "| #KEY count | none |", "| HID services matched | 1 |",
                "| sensors, groups, fans | 1, 1, 0 |", re.compile(HANDSHAKE), re.compile(CPU),
                "| replay of the recording agreed | yes |", ""])


def virtual_row():
    """kern.hv_vmm_present decides; a VirtualMac model does too where sysctl gave nothing."""
    cases = [("1", "Mac14,2", "yes (kern.hv_vmm_present 1, hw.model Mac14,2)"),
             ("0", "Mac14,2", "no (kern.hv_vmm_present 0)"),
             ("", "VirtualMac2,1", "yes (kern.hv_vmm_present not given, hw.model VirtualMac2,1)"),
             ("", "Mac14,2", "unknown (kern.hv_vmm_present not given)")]
    problems = []
    with tempfile.TemporaryDirectory() as work:
        files = {k: os.path.join(work, k) for k in
                 ("recording", "recorder-stderr", "reply", "compare", "cpu", "handshake")}
        for vmm, model, row in cases:
            got = [line for line in table(files, vmm=vmm, model=model) if "virtual machine" in line]
            if got != [f"| virtual machine | {row} |"]:
                problems.append(f"kern.hv_vmm_present {vmm!r}, hw.model {model}: {got}")
    return problems


def key_count():
    """#KEY as the SMC gives it, not the number of keys recorded; and a #KEY that fails."""
    problems = []
    machines = [('smc "#KEY" "ui32" 4 =2\nsmc ABCD "ui8 " 1 =1\nsmc ABCE "ui8 " 1 =1\n'
                 'smc FNum "ui8 " 1 =0\n', "2"),
                ('smc "#KEY" "ui32" 4 fail\nsmc ABCD "ui8 " 1 =1\n', "unreadable")]
    for text, count in machines:
        with tempfile.TemporaryDirectory() as work:
            files = job_files(work, profile(work, text))
            problems += compare_table(table(files), head() + [
                "| SMC service | found |", f"| #KEY count | {count} |", "| HID services matched | 0 |",
                "| sensors, groups, fans | 0, 0, 0 |", re.compile(HANDSHAKE), re.compile(CPU),
                "| replay of the recording agreed | yes, but both replies are empty |", ""])
    return problems


def steps_missing():
    """A job stopped before its measurements: each row names the file it lacks."""
    with tempfile.TemporaryDirectory() as work:
        files = {k: os.path.join(work, k) for k in
                 ("recording", "recorder-stderr", "reply", "compare", "cpu", "handshake")}
        w = work
        return compare_table(table(files), head() + [
            f"| SMC service | unknown: no {w}/recording |", "| #KEY count | unknown |",
            "| HID services matched | unknown |", f"| sensors, groups, fans | no reply in {w}/reply |",
            f"| start to handshake | not measured: no handshake in {w}/handshake |",
            f"| CPU time per sample | not measured: no cpu per sample in {w}/cpu |",
            f"| replay of the recording agreed | not compared: no result in {w}/compare |", ""])


def brew_rows():
    """The architecture and Homebrew rows: each step's line, and where the job stopped at a
    failed step, the rows after it say so."""
    problems = []
    with tempfile.TemporaryDirectory() as work:
        files = {k: os.path.join(work, k) for k in
                 ("recording", "recorder-stderr", "reply", "compare", "cpu", "handshake")}
        files["lipo"], files["brew"] = os.path.join(work, "lipo.out"), os.path.join(work, "brew.out")
        with open(files["lipo"], "w") as f:
            f.write("architectures: arm64 (lipo -archs)\n")
        # brew style failed; the steps after it that need only the tap ran.
        lines = ["make dist: 0123456789ab..., in the tap velmorin/local",
                 "brew install: velmorin-temps 1.0", "brew test: passed"]
        with open(files["brew"], "w") as f:
            f.write("\n".join(lines) + "\n")
        got = table(files)[-9:]
        missing = [f"| {step} | not reached or failed: no {step} in {files['brew']} |"
                   for step in ("brew style", "brew audit", "brew services", "brew uninstall")]
        want = ["| architectures | arm64 (lipo -archs) |",
                "| make dist | 0123456789ab..., in the tap velmorin/local |", missing[0],
                "| brew install | velmorin-temps 1.0 |", "| brew test | passed |"] + \
            missing[1:] + [""]
        problems += compare_table(got, want)
        os.remove(files["lipo"])
        got = [line for line in table(files) if line.startswith("| architectures ")]
        if got != [f"| architectures | not checked: no architectures in {files['lipo']} |"]:
            problems.append(f"without lipo.out: {got}")
    return problems


SYSTEM = "\t/usr/lib/libSystem.B.dylib (compatibility version 1.0.0, current version 1345.100.2)"
CF = ("\t/System/Library/Frameworks/CoreFoundation.framework/Versions/A/CoreFoundation "
      "(compatibility version 150.0.0, current version 3502.1.255)")
IOKIT = ("\t/System/Library/Frameworks/IOKit.framework/Versions/A/IOKit (compatibility version "
         "1.0.0, current version 275.0.0)")
CXX = "\t/usr/lib/libc++.1.dylib (compatibility version 1.0.0, current version 1900.180.0)"


def libraries(otool):
    with tempfile.NamedTemporaryFile("w", suffix=".out") as f:
        f.write(otool)
        f.flush()
        r = run([sys.executable, SUMMARY, "libraries", f.name], ok=(0, 1))
    return r.returncode, r.stdout.decode()


def otool_check():
    problems = []
    good = "\n".join(["build/velmorin-temps:", IOKIT, CF, SYSTEM,
                      "build/velmorin-temps-record (architecture arm64):", IOKIT, CF, SYSTEM, ""])
    cases = [
        (good, 0, "2 files: only libSystem, CoreFoundation and IOKit\n"),
        ("\n".join(["build/velmorin-temps:", IOKIT, CF, CXX, SYSTEM, "build/velmorin-temps-record:",
                    SYSTEM, ""]), 1,
         "build/velmorin-temps: /usr/lib/libc++.1.dylib\n"
         "2 files: not only libSystem, CoreFoundation and IOKit\n"),
        ("\n".join(["build/velmorin-temps:", IOKIT, CF, "build/velmorin-temps-record:", SYSTEM, ""]), 1,
         "build/velmorin-temps: libSystem not listed\n"
         "2 files: not only libSystem, CoreFoundation and IOKit\n"),
    ]
    for otool, status, out in cases:
        got = libraries(otool)
        if got != (status, out):
            problems.append(f"{otool!r}: {got}, expected {(status, out)}")
    if libraries("")[0] != 1:
        problems.append("an empty otool output passes")
    return problems


def main():
    cases = Cases()
    cases.run("workflow: pushes to main and pull requests", triggers)
    cases.run("workflow: macos-15 and macos-26", runners)
    cases.run("workflow: Node 24 actions, one artifact per label", actions)
    cases.run("workflow: summary, libraries, minimum macOS, GoogleTest, the venv, the exporter "
              "then the formula last, arm64, no lint",
              macos_steps)
    cases.run("workflow: each step runs after a failed one that it does not need", after_failures)
    cases.run("summary: a Mac with an SMC", with_smc)
    cases.run("summary: no SMC service, HID services", without_smc)
    cases.run("summary: nothing readable", nothing_readable)
    cases.run("summary: a virtual runner without SMC", virtual_runner)
    cases.run("summary: virtual machine or not", virtual_row)
    cases.run("summary: #KEY", key_count)
    cases.run("summary: the exporter over TLS", exporter_tls_row)
    cases.run("summary: the steps did not run", steps_missing)
    cases.run("summary: the architecture and the Homebrew steps", brew_rows)
    cases.run("libraries: otool -L output", otool_check)
    return cases.finish()


if __name__ == "__main__":
    sys.exit(main())
