#!/usr/bin/env python3
"""The shipped Grafana dashboard against Grafana's own published types, compiled by tsc.

usage: dashboard_types.py REPO_ROOT WORK_DIR [DASHBOARD]

The dashboard's JSON becomes a TypeScript literal that must satisfy @grafana/schema's
Dashboard (the variables' VariableModel, the panels' Panel and RowPanel among it), and each
panel's options that of its panel type (the time series' and the table's Options), under
`tsc --strict --noEmit`; any error fails. Grafana's enums are taken as the strings and numbers
a JSON file holds. typescript and @grafana/schema are those of package-lock.json, installed
with `npm ci` into WORK_DIR once. Every query must select the mixin's job.

Exit status 77 (skipped) when node or npm is missing or the npm registry cannot be reached.
"""
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SCHEMA = "@grafana/schema/dist/esm/raw/composable/{0}/panelcfg/x/{1}PanelCfg_types.gen"
# The panel types of the dashboard, with the module of their options.
PANEL_OPTIONS = {"timeseries": SCHEMA.format("timeseries", "TimeSeries"),
                 "table": SCHEMA.format("table", "Table")}
DEFAULT_SELECTOR = 'job="mac-temperatures"'

PRELUDE = """\
import type { Dashboard } from "@grafana/schema";
%(imports)s

// Grafana's enums as a JSON file holds them: a string enum as its strings, a number enum as
// its numbers (which TypeScript takes as they are).
type Json<T> = T extends string
  ? `${T}`
  : T extends number | boolean | null | undefined
    ? T
    : T extends ReadonlyArray<infer U>
      ? Array<Json<U>>
      : T extends object
        ? { [K in keyof T]: Json<T[K]> }
        : T;

// What Grafana's export for sharing adds to a dashboard: the inputs that import asks for.
interface Input {
  name: string;
  label: string;
  description?: string;
  type: "datasource";
  pluginId: string;
  pluginName: string;
}
interface Shared {
  __inputs: Input[];
}

"""


def selector():
    """The job selector of mixin/config.libsonnet, as jsonnet reads it; the default without
    jsonnet."""
    config = os.path.join(ROOT, "mixin", "config.libsonnet")
    if shutil.which("jsonnet") and os.path.exists(config):
        r = subprocess.run(["jsonnet", "-S", "-e",
                            f"(import '{config}')._config.velmorinSelector"],
                           capture_output=True, text=True, timeout=30)
        if r.returncode == 0:
            return r.stdout.strip()
    return DEFAULT_SELECTOR


def panels(dashboard):
    for p in dashboard.get("panels", []):
        yield p
        yield from p.get("panels", [])


def selector_problems(dashboard):
    """Every query, and the variable's, reads the exporter's series of the job only."""
    want = selector()
    exprs = [(p.get("title"), t.get("expr", "")) for p in panels(dashboard) for t in p.get("targets", [])]
    for v in dashboard.get("templating", {}).get("list", []):
        q = v.get("query")
        if isinstance(q, dict):
            exprs.append((f"variable {v.get('name')}", q.get("query", "")))
    problems = []
    for title, expr in exprs:
        for m in re.finditer(r"\b(velmorin_temps[\w:]*|process_\w+|up\b)(\{[^}]*\})?", expr):
            if want not in (m.group(2) or ""):
                problems.append(f"{title}: {m.group(1)} without {want} in {expr}")
    return problems


def typescript(dashboard):
    """The dashboard as TypeScript, every panel's options checked on their own."""
    used = sorted({p["type"] for p in panels(dashboard) if p.get("type") in PANEL_OPTIONS})
    imports = "\n".join(f'import type {{ Options as {t}Options }} from "{PANEL_OPTIONS[t]}";'
                        for t in used)
    out = [PRELUDE % {"imports": imports},
           f"export const dashboard = {json.dumps(dashboard, indent=2)} satisfies Json<Dashboard> & Shared;\n"]
    for p in panels(dashboard):
        if p.get("type") == "row":
            continue
        if p.get("type") not in PANEL_OPTIONS:
            out.append(f"// panel {p.get('id')}: type {p.get('type')!r} has no options type here\n"
                       f"export const unknown_{p.get('id')}: never = {json.dumps(p.get('type'))};\n")
            continue
        out.append(f"// panel {p.get('id')}, {p.get('title')}\n"
                   f"export const options_{p.get('id')} = {json.dumps(p.get('options', {}), indent=2)} "
                   f"satisfies Json<{p['type']}Options>;\n")
    return "\n".join(out)


def install(work):
    """npm ci of the lock file into WORK, once per lock file; None, or why it was skipped."""
    with open(os.path.join(HERE, "package-lock.json"), "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    stamp = os.path.join(work, "installed")
    if os.path.exists(stamp) and open(stamp).read() == digest:
        return None
    os.makedirs(work, exist_ok=True)
    for name in ("package.json", "package-lock.json"):
        shutil.copy(os.path.join(HERE, name), work)
    r = subprocess.run(["npm", "ci", "--no-audit", "--no-fund", "--ignore-scripts"], cwd=work,
                       capture_output=True, text=True, timeout=240)
    if r.returncode != 0:
        text = r.stdout + r.stderr
        if re.search(r"ENOTFOUND|EAI_AGAIN|ECONNREFUSED|ETIMEDOUT|ENETUNREACH|network", text):
            return f"the npm registry cannot be reached: {text.strip().splitlines()[-1]}"
        raise SystemExit(f"npm ci failed:\n{text}")
    with open(stamp, "w") as f:
        f.write(digest)
    return None


def main():
    global ROOT
    if len(sys.argv) not in (3, 4):
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    ROOT, work = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    path = sys.argv[3] if len(sys.argv) == 4 else os.path.join(ROOT, "examples", "grafana",
                                                              "velmorin-temps.json")
    with open(path, encoding="utf-8") as f:
        dashboard = json.load(f)
    failed = False
    problems = selector_problems(dashboard)
    for p in problems:
        print(f"FAIL {p}")
    failed |= bool(problems)
    print(f"{'FAIL' if problems else 'ok  '} every query selects the job")
    if not shutil.which("node") or not shutil.which("npm"):
        print("node or npm not installed (apt install nodejs npm): the types are not checked")
        return 1 if failed else 77
    skipped = install(work)
    if skipped:
        print(f"{skipped}: the types are not checked")
        return 1 if failed else 77
    source = os.path.join(work, "dashboard.ts")
    with open(source, "w", encoding="utf-8") as f:
        f.write(typescript(dashboard))
    tsc = os.path.join(work, "node_modules", "typescript", "bin", "tsc")
    r = subprocess.run(["node", tsc, "--strict", "--noEmit", "--target", "es2022",
                        "--module", "nodenext", "--moduleResolution", "nodenext",
                        "--skipLibCheck", "false", source],
                       cwd=work, capture_output=True, text=True, timeout=120)
    if r.returncode != 0:
        print(f"FAIL the dashboard against @grafana/schema (tsc, {os.path.relpath(source)}):")
        print(r.stdout + r.stderr)
        return 1
    versions = {n: json.load(open(os.path.join(work, "node_modules", *n.split("/"), "package.json")))["version"]
                for n in ("typescript", "@grafana/schema")}
    print(f"ok   the dashboard satisfies Dashboard and its panels' Options "
          f"(typescript {versions['typescript']}, @grafana/schema {versions['@grafana/schema']})")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
