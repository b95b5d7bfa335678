"""The release that `make dist` makes (tools/dist.cmake), one mode per run:

  release_test.py dist SOURCE WORK
      two runs give the same bytes; the tarball holds the tracked tree of HEAD under
      velmorin-temps-VERSION/, owned by 0/root, every time the commit's, gzip without name or
      time, its .sha256 right; unpacked in an empty folder, `make run` on a profile and
      `make test` pass there (JOBS from the environment)
  release_test.py formula SOURCE BUILD WORK
      the formula: Ruby syntax (ruby -c), url and sha256 of the tarball beside it, the
      homepage and download folder given to make dist, Homebrew's rules for desc, Homebrew's
      formula cops (brew-style) with no offence on it and each planted fault reported; then
      SOURCE configured with the formula's arguments and installed into a Cellar-shaped keg
      (BUILD's programs): the files the formula names against those installed, and a keg that
      an upgrade leaves nothing stale of (no text naming the Cellar, no launchd agent, no empty
      folder, nothing outside it), the programs not stripped
  release_test.py version SOURCE WORK
      a copy of the tree whose project() says another version: the tarball, the formula, the
      handshake, the programs' --version and the manual pages all say that version

Exit status 77 (skipped) where VT_NO_DIST_TESTS is set (by the dist test for its own
`make test`, and by a CI run for its later suites, once these have run), where SOURCE is not
a git checkout or git is missing (make dist packs the tracked files), and for the formula
without ruby; without brew-style or rubocop the formula's cops alone are skipped, with a line.
"""
import gzip
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import time

sys.dont_write_bytecode = True  # keep the source tree clean when run from ctest
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "python"))
from harness import Cases  # noqa: E402

HANDSHAKE = re.compile(r'\{"velmorin_plugin":1,"kind":"temperatures","version":"([^"]*)"\}')
EMULATED = sys.platform != "darwin"


def git(source, *args):
    return subprocess.run(["git", "-C", source, *args], capture_output=True, text=True,
                          check=True).stdout


def skip_unless_checkout(source):
    if os.environ.get("VT_NO_DIST_TESTS"):
        print("skipped: VT_NO_DIST_TESTS is set (inside the dist test's own make test, or a CI "
              "run that has run these tests once)")
        sys.exit(77)
    if shutil.which("git") is None or not os.path.exists(os.path.join(source, ".git")):
        print(f"skipped: {source} is not a git checkout (or git is missing), which make dist needs")
        sys.exit(77)
    # A checkout that git refuses to read (another owner, for one) fails rather than skips.
    top = git(source, "rev-parse", "--show-toplevel").strip()
    if os.path.realpath(top) != os.path.realpath(source):
        raise SystemExit(f"{source} is inside the checkout {top}, not its top")


def project_version(source):
    with open(os.path.join(source, "CMakeLists.txt")) as f:
        return re.search(r"^project\(velmorin-temps VERSION ([0-9.]+)", f.read(), re.M).group(1)


def make(tree, *args, env=None, timeout=600):
    """make in tree, without the variables of a make that runs ctest (MAKEFLAGS carries its
    command line, BUILD= for one)."""
    env = dict(os.environ if env is None else env)
    for name in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL"):
        env.pop(name, None)
    return subprocess.run(["make", "-C", tree, *args], capture_output=True, text=True, env=env,
                          timeout=timeout)


def dist(source, out, *extra):
    r = make(source, "dist", f"DIST_DIR={out}", f"FORMULA_DIR={out}", *extra)
    if r.returncode != 0:
        raise AssertionError(f"make dist: status {r.returncode}\n{r.stdout}{r.stderr}")
    return r


def read(path, mode="r"):
    with open(path, mode) as f:
        return f.read()


def same_bytes(source, work):
    version = project_version(source)
    runs = [os.path.join(work, name) for name in ("first", "second")]
    dist(source, runs[0])
    time.sleep(1.1)  # so that a time of the run in the tarball shows
    dist(source, runs[1])
    problems = []
    for name in (f"velmorin-temps-{version}.tar.gz", f"velmorin-temps-{version}.tar.gz.sha256",
                 "velmorin-temps.rb"):
        a, b = (os.path.join(out, name) for out in runs)
        if not os.path.exists(a):
            problems.append(f"make dist wrote no {name}")
        elif read(a, "rb") != read(b, "rb"):
            problems.append(f"two runs wrote different {name}")
    return problems


def tarball_contents(source, work):
    version = project_version(source)
    name = f"velmorin-temps-{version}"
    out = os.path.join(work, "first")
    path = os.path.join(out, name + ".tar.gz")
    problems = []
    data = read(path, "rb")
    # RFC 1952: FLG bit 3 is FNAME, MTIME the four bytes after it.
    if data[:3] != b"\x1f\x8b\x08" or data[3] & 0x08 or data[4:8] != b"\0\0\0\0":
        problems.append(f"gzip header with a name or a time: {data[:10].hex()}")
    expected_sum = f"{hashlib.sha256(data).hexdigest()}  {name}.tar.gz\n"
    if read(path + ".sha256") != expected_sum:
        problems.append(f".sha256 is {read(path + '.sha256')!r}, expected {expected_sum!r}")

    commit_time = int(git(source, "log", "-1", "--format=%ct", "HEAD"))
    tracked = set(git(source, "ls-tree", "-r", "--name-only", "-z", "HEAD").split("\0")) - {""}
    files = set()
    with tarfile.open(path) as tar:
        for m in tar.getmembers():
            if m.name != name and not m.name.startswith(name + "/"):
                problems.append(f"outside {name}/: {m.name}")
            owner = (m.uid, m.gid, m.uname, m.gname)
            if owner != (0, 0, "root", "root") or m.mtime != commit_time:
                problems.append(f"{m.name}: owner {owner}, mtime {m.mtime}, not 0/root at "
                                f"{commit_time}")
            if not m.isdir():
                files.add(m.name[len(name) + 1:])
    if files != tracked:
        problems.append(f"not the tracked tree of HEAD: extra {sorted(files - tracked)[:5]}, "
                        f"missing {sorted(tracked - files)[:5]}")
    return problems


def built_from_tarball(source, work):
    """Unpacked in an empty folder, away from the checkout: make run and make test."""
    version = project_version(source)
    name = f"velmorin-temps-{version}"
    tarball = os.path.join(work, "first", name + ".tar.gz")
    problems = []
    with tempfile.TemporaryDirectory(prefix="velmorin-dist-") as empty:
        subprocess.run(["tar", "-xzf", tarball, "-C", empty], check=True)
        tree = os.path.join(empty, name)
        env = dict(os.environ, VT_NO_DIST_TESTS="1")
        jobs = [f"JOBS={os.environ['JOBS']}"] if os.environ.get("JOBS") else []
        r = make(tree, "run", "MACHINE=profiles/macbook-air-m2.profile", *jobs, env=env)
        lines = r.stdout.splitlines()
        at = [i for i, line in enumerate(lines) if HANDSHAKE.fullmatch(line)]
        if r.returncode != 0 or not at or at[-1] + 1 >= len(lines):
            return [f"make run: status {r.returncode}, no handshake and reply\n{r.stdout}{r.stderr}"]
        reply = lines[at[-1] + 1]
        if HANDSHAKE.fullmatch(lines[at[-1]]).group(1) != version or \
                not reply.startswith('{"ok":true,'):
            problems.append(f"make run: {lines[at[-1]]}\n{reply[:200]}")
        if EMULATED and '"sensors":[]' in reply:
            problems.append("make run on macbook-air-m2.profile: no sensors")
        r = make(tree, "test", *jobs, env=env, timeout=1200)
        if r.returncode != 0 or "100% tests passed" not in r.stdout:
            problems.append(f"make test: status {r.returncode}\n{r.stdout[-6000:]}{r.stderr[-2000:]}")
    return problems


def dist_mode(source, work):
    shutil.rmtree(work, ignore_errors=True)
    cases = Cases()
    cases.run("two runs of make dist write the same bytes", same_bytes, source, work)
    cases.run("the tarball: the tracked tree of HEAD, fixed owner and time, gzip -n, .sha256",
              tarball_contents, source, work)
    cases.run("unpacked in an empty folder: make run and make test", built_from_tarball,
              source, work)
    shutil.rmtree(work, ignore_errors=True)
    return cases.finish()


def formula_field(text, field):
    m = re.search(rf'^  {field} "([^"]*)"', text, re.M)
    return m.group(1) if m else None


HOMEPAGE = "https://code.example/velmorin/velmorin-temps"
DIST_URL = "https://downloads.example/velmorin-temps/@VERSION@/"


def formula_syntax(formula):
    r = subprocess.run(["ruby", "-c", formula], capture_output=True, text=True)
    if r.returncode != 0 or r.stdout.strip() != "Syntax OK":
        return [f"ruby -c: status {r.returncode}\n{r.stdout}{r.stderr}"]
    text = read(formula)
    left = re.findall(r"@[A-Z0-9_]+@", text)
    return [f"placeholders left: {left}"] if left else []


def formula_source(formula, tarball, version):
    text = read(formula)
    sha256 = hashlib.sha256(read(tarball, "rb")).hexdigest()
    want = {"url": f"https://downloads.example/velmorin-temps/{version}/{os.path.basename(tarball)}",
            "sha256": sha256, "homepage": HOMEPAGE, "license": "MIT"}
    problems = [f"{field} {formula_field(text, field)!r}, expected {value!r}"
                for field, value in want.items() if formula_field(text, field) != value]
    head = re.search(r'^  head "([^"]*)"', text, re.M)
    if not head or head.group(1) != HOMEPAGE + ".git":
        problems.append(f"head {head and head.group(1)!r}, expected {HOMEPAGE + '.git'!r}")
    if not read(tarball + ".sha256").startswith(sha256 + "  "):
        problems.append("the formula's sha256 is not that of the .sha256 file")
    return problems


def formula_desc(formula):
    """Homebrew's rules for desc: short, no article first, no full stop, neither the
    formula's name nor "Homebrew"."""
    desc = formula_field(read(formula), "desc") or ""
    problems = []
    if not desc or len(desc) > 80:
        problems.append(f"desc of {len(desc)} characters: {desc!r}")
    if re.match(r"(?i)(a|an|the)\b", desc) or desc.endswith(".") or not desc[:1].isupper():
        problems.append(f"desc begins with an article or a small letter, or ends in a full stop: {desc!r}")
    if re.search(r"(?i)velmorin|homebrew", desc):
        problems.append(f"desc names the formula or Homebrew: {desc!r}")
    return problems


# Homebrew's names of the macOS versions a deployment target may name.
MACOS_NAMES = {"14": "sonoma", "15": "sequoia", "26": "tahoe"}


def formula_requirements(formula, source):
    """The formula asks for the Mac the build is for: Apple Silicon, and the macOS of the
    deployment target in CMakeLists.txt or later (a plain :macos would let older ones build
    programs that do not start there)."""
    text = read(formula)
    target = re.search(r'^set\(CMAKE_OSX_DEPLOYMENT_TARGET ([0-9]+)(\.[0-9]+)? CACHE',
                       read(os.path.join(source, "CMakeLists.txt")), re.M)
    if not target or target.group(1) not in MACOS_NAMES:
        return [f"no deployment target of a known macOS in CMakeLists.txt: {target}"]
    problems = []
    want = f"  depends_on macos: :{MACOS_NAMES[target.group(1)]}\n"
    if want not in text:
        problems.append(f"no {want.strip()!r} for the deployment target {target.group(1)}")
    if "  depends_on arch: :arm64\n" not in text:
        problems.append("no depends_on arch: :arm64")
    if re.search(r"^  depends_on :macos$", text, re.M):
        problems.append("depends_on :macos beside the macOS version")
    return problems


def swap_build_dependencies(text):
    """The last build dependency moved before the first."""
    deps = re.findall(r'^  depends_on "[^"]+" => :build\n', text, re.M)
    if len(deps) < 2:
        return text
    text = text.replace(deps[-1], "", 1)
    return text.replace(deps[0], deps[-1] + deps[0], 1)


# Faults Homebrew's formula cops must report, each planted in a copy of the formula:
# (what, the plant: the formula's text in, the planted text out, the cop that reports it).
PLANTS = [
    ("a dependency out of order", swap_build_dependencies, "FormulaAudit/DependencyOrder"),
    ('"#{bin}/velmorin-temps-record"',
     lambda text: text.replace("  test do\n",
                               '  test do\n    system "#{bin}/velmorin-temps-record", "--version"\n', 1),
     "FormulaAuditStrict/Text"),
    ("a description with a leading article",
     lambda text: re.sub(r'^  desc "', '  desc "An ', text, count=1, flags=re.M), "FormulaAudit/Desc"),
]
OFFENCE = re.compile(r"^[CWEF]: +\d+: +\d+: (?:\[Correctable\] )?([A-Za-z]+/[A-Za-z]+): ", re.M)


def brew_style(formula, source, work):
    """Homebrew's formula cops (brew-style's check.sh: ../shared/brew-style beside the
    checkout, or VT_BREW_STYLE) report nothing on the formula, and each planted fault in a
    copy of it, in the same run: a run that reports the plants has loaded the cops."""
    tool = os.environ.get("VT_BREW_STYLE") or os.path.join(source, "..", "shared", "brew-style",
                                                           "check.sh")
    # check.sh would install rubocop itself, with apt-get: not from a test.
    if not os.path.isfile(tool) or shutil.which("rubocop") is None:
        print(f"     skipped: Homebrew's formula cops: no {tool}, or no rubocop "
              "(Debian: apt install rubocop)")
        return []
    text = read(formula)
    files, problems = [formula], []
    for number, (what, plant, _) in enumerate(PLANTS):
        planted = plant(text)
        if planted == text:
            problems.append(f"the plant {what} does not apply to the formula")
        # The cops take the formula's name from the file's.
        files.append(os.path.join(work, f"plant-{number}", "velmorin-temps.rb"))
        os.makedirs(os.path.dirname(files[-1]))
        with open(files[-1], "w") as f:
            f.write(planted)
    r = subprocess.run(["bash", tool, *files], capture_output=True, text=True, timeout=120,
                       cwd=work)
    if r.returncode not in (0, 1):
        return problems + [f"check.sh: status {r.returncode}\n{r.stdout}{r.stderr}"]
    # The simple format: "== FILE ==" (relative to the folder it runs in), then a line for each
    # offence of that file.
    cops = {path: set() for path in files}
    for section in re.split(r"^== ", r.stdout, flags=re.M)[1:]:
        path, _, body = section.partition(" ==\n")
        cops.setdefault(os.path.join(work, path), set()).update(OFFENCE.findall(body))
    if cops[formula]:
        problems.append(f"Homebrew's cops report offences on the formula:\n{r.stdout}")
    for (what, _, cop), path in zip(PLANTS, files[1:]):
        if cop not in cops[path]:
            problems.append(f"planted {what}: no {cop} among {sorted(cops[path])}\n{r.stdout}")
    return problems


# Homebrew's std_cmake_args (Formula#std_cmake_args) for a keg; on macOS it adds the SDK.
def std_cmake_args(keg):
    return [f"-DCMAKE_INSTALL_PREFIX={keg}", "-DCMAKE_INSTALL_LIBDIR=lib",
            "-DCMAKE_BUILD_TYPE=Release", "-DCMAKE_FIND_FRAMEWORK=LAST",
            "-DCMAKE_VERBOSE_MAKEFILE=ON", "-DBUILD_TESTING=OFF", "-Wno-dev"]


class Homebrew:
    """A Homebrew prefix in WORK/homebrew: the keg Cellar/velmorin-temps/VERSION that the
    formula's install arguments install into, opt/velmorin-temps linking to it as `brew link`
    leaves it, and the formula's var."""

    def __init__(self, work, version):
        self.prefix = os.path.join(work, "homebrew")
        self.cellar = os.path.join(self.prefix, "Cellar")
        self.keg = os.path.join(self.cellar, "velmorin-temps", version)
        self.opt = os.path.join(self.prefix, "opt", "velmorin-temps")
        self.var = os.path.join(self.prefix, "var")

    def fill(self, ruby):
        """A string of the formula with its interpolations of Homebrew's folders filled in."""
        for name, value in (("opt_prefix", self.opt), ("prefix", self.keg), ("var", self.var),
                            ("HOMEBREW_PREFIX", self.prefix)):
            ruby = ruby.replace("#{" + name + "}", value)
        return ruby


def formula_cmake_args(text, homebrew):
    """The configure of the formula's install: its args, then std_cmake_args."""
    m = re.search(r'^    args = %W\[\n(.*?)\n    \]\n    system "cmake", "-S", ".", "-B", "build", '
                  r'\*args, \*std_cmake_args\n', text, re.M | re.S)
    if not m:
        return None
    args = [homebrew.fill(arg) for arg in m.group(1).split()]
    return None if any("#{" in arg for arg in args) else args + std_cmake_args(homebrew.keg)


def cellar_install(formula, source, build, work, homebrew):
    """Configures SOURCE with the formula's arguments for the keg of `homebrew` and installs
    it there. The programs are BUILD's, copied in rather than built again: the arguments
    change what is installed beside them, not how they are compiled, and a second build
    would cost a minute."""
    args = formula_cmake_args(read(formula), homebrew)
    if args is None:
        return ["no configure of the form 'args = %W[...]', then system \"cmake\", \"-S\", "
                "\".\", \"-B\", \"build\", *args, *std_cmake_args in the formula's install, or "
                "an interpolation this test does not know"]
    tree = os.path.join(work, "cellar-build")
    r = subprocess.run(["cmake", "-S", source, "-B", tree, *args], capture_output=True, text=True)
    if r.returncode != 0:
        return [f"cmake with the formula's arguments: status {r.returncode}\n{r.stderr}"]
    for program in ("velmorin-temps", "velmorin-temps-record", "velmorin-temps-exporter"):
        shutil.copy2(os.path.join(build, program), os.path.join(tree, program))
    r = subprocess.run(["cmake", "--install", tree], capture_output=True, text=True)
    if r.returncode != 0:
        return [f"cmake --install: status {r.returncode}\n{r.stderr}"]
    return []


def files_under(root):
    return {os.path.relpath(os.path.join(d, f), root) for d, _, names in os.walk(root)
            for f in names}


# The formula's folder helpers, as paths under the prefix of a CMake install.
FOLDERS = {"bin": "bin", "opt_bin": "bin", "man1": "share/man/man1",
           "pkgshare": "share/velmorin-temps", "doc": "share/doc/velmorin-temps"}


def formula_files(formula, keg):
    """Every file the formula names exists in the keg that its arguments install, and every
    program, manual page and file of share/velmorin-temps there is named in the formula."""
    # Ruby's comments name nothing.
    text = "\n".join(line for line in read(formula).splitlines()
                     if not line.lstrip().startswith("#"))
    m = re.search(r"%w\[([^\]]*)\]\.each do \|program\|\n(.*?)\n    end", text, re.S)
    if not m:
        return ["no list of programs in the formula's test"]
    lines = [line for line in text.splitlines() if line not in m.group(2).splitlines()]
    for program in m.group(1).split():
        lines += [line.replace("#{program}", program).replace("/program", f'/"{program}"')
                  for line in m.group(2).splitlines()]
    named = {f"{FOLDERS[folder]}/{path}" for line in lines
             for folder, path in re.findall(r'\b(bin|opt_bin|man1|pkgshare|doc)/"([^"#]+)"', line)}
    installed = files_under(keg)
    problems = [f"named by the formula, not installed: {p}" for p in sorted(named - installed)]
    # The profiles are installed by the emulating build only, never on a Mac.
    for p in sorted(installed - named):
        if p.startswith(("bin/", "share/man/", "share/velmorin-temps/")) and \
                not p.startswith("share/velmorin-temps/profiles/"):
            problems.append(f"installed, not named by the formula's test: {p}")
    return problems


def not_stripped(program, symbol):
    """Whether the installed program keeps its symbols, `symbol` among them on macOS (None:
    no tool to tell, or no symbol to look for)."""
    if sys.platform == "darwin":
        tool = shutil.which("nm")
        return tool and symbol and symbol in subprocess.run([tool, program], capture_output=True,
                                                            text=True).stdout
    tool = shutil.which("readelf")
    return tool and ".symtab" in subprocess.run([tool, "-S", program], capture_output=True,
                                                text=True).stdout


def formula_keg(formula, homebrew):
    """What the formula's arguments install, as `brew upgrade` must find it: nothing outside
    the keg, no launchd agent beside the service block, no empty folder (Homebrew's cleaner
    deletes them), no text that names the Cellar, every path a text names under the Homebrew
    prefix there through opt/ (or the service's log), and the programs as built."""
    outside = sorted(set(os.listdir(homebrew.prefix)) - {"Cellar"})
    problems = [f"installed outside the keg: {outside}"] if outside else []
    os.makedirs(os.path.dirname(homebrew.opt))
    os.symlink(os.path.relpath(homebrew.keg, os.path.dirname(homebrew.opt)), homebrew.opt)
    service_log = re.search(r'^    log_path var/"([^"]+)"$', read(formula), re.M)
    service_log = service_log and os.path.join(homebrew.var, service_log.group(1))
    named = set()
    for d, folders, names in os.walk(homebrew.keg):
        where = os.path.relpath(d, homebrew.keg)
        if not folders and not names:
            problems.append(f"an empty folder: {where}")
        for name in names:
            path = os.path.join(d, name)
            if name.endswith(".plist"):
                problems.append(f"a launchd agent beside the service block: {where}/{name}")
            data = read(path, "rb")
            if b"\0" in data:
                continue
            text = data.decode("utf-8", "replace").replace("\\-", "-")  # roff's minus signs
            if homebrew.cellar in text:
                problems.append(f"{where}/{name} names the Cellar, which an upgrade removes")
            named |= set(re.findall(re.escape(homebrew.prefix) + r"/[^ \t\n\"',;)<]*", text))
    for path in sorted(named):
        path = path.rstrip(".")
        if path != service_log and not (path.startswith(homebrew.opt + "/") and
                                        os.path.exists(path)):
            problems.append(f"an installed text names {path}: neither under opt/ and installed, "
                            f"nor the service's log {service_log}")
    if not named:
        problems.append("no installed text names a path under the Homebrew prefix")
    for program, symbol in (("velmorin-temps", "smc_open"), ("velmorin-temps-exporter", None)):
        if not_stripped(os.path.join(homebrew.keg, "bin", program), symbol) is False:
            problems.append(f"bin/{program} is stripped: the packager decides (--debug-symbols)")
    return problems


def formula_mode(source, build, work):
    if shutil.which("ruby") is None:
        print("skipped: ruby not installed (Debian: apt install ruby)")
        return 77
    shutil.rmtree(work, ignore_errors=True)
    version = project_version(source)
    out = os.path.join(work, "dist")
    dist(source, out, f"VT_HOMEPAGE={HOMEPAGE}", f"VT_DIST_URL={DIST_URL}")
    formula = os.path.join(out, "velmorin-temps.rb")
    tarball = os.path.join(out, f"velmorin-temps-{version}.tar.gz")
    cases = Cases()
    cases.run("formula: Ruby syntax, no placeholder left", formula_syntax, formula)
    cases.run("formula: url, sha256, homepage, head and licence of the tarball beside it",
              formula_source, formula, tarball, version)
    cases.run("formula: desc as Homebrew's audit wants it", formula_desc, formula)
    cases.run("formula: Apple Silicon and the macOS of the deployment target",
              formula_requirements, formula, source)
    cases.run("formula: Homebrew's cops, no offence; each planted fault reported", brew_style,
              formula, source, work)
    homebrew, failed = Homebrew(work, version), cases.failed
    cases.run("formula: configured and installed into a keg with its arguments", cellar_install,
              formula, source, build, work, homebrew)
    if cases.failed == failed:
        cases.run("formula: the files it names against the keg", formula_files, formula,
                  homebrew.keg)
        cases.run("formula: the keg outlives an upgrade: opt/ paths, no agent, no empty folder, "
                  "not stripped", formula_keg, formula, homebrew)
    shutil.rmtree(work, ignore_errors=True)
    return cases.finish()


OTHER_VERSION = "9.8.7"


def version_tree(source, work):
    """The tracked files as they are in the checkout, project() saying OTHER_VERSION, committed
    to a repository of their own so that make dist can pack them."""
    tree = os.path.join(work, "tree")
    for path in git(source, "ls-files", "-z").split("\0"):
        if path and os.path.isfile(os.path.join(source, path)):
            os.makedirs(os.path.dirname(os.path.join(tree, path)), exist_ok=True)
            shutil.copy2(os.path.join(source, path), os.path.join(tree, path))
    cmakelists = os.path.join(tree, "CMakeLists.txt")
    text, count = re.subn(r"^(project\(velmorin-temps VERSION )[0-9.]+", rf"\g<1>{OTHER_VERSION}",
                          read(cmakelists), flags=re.M)
    if count != 1:
        raise AssertionError(f"{count} project() lines with a version")
    with open(cmakelists, "w") as f:
        f.write(text)
    env = dict(os.environ, GIT_AUTHOR_NAME="t", GIT_AUTHOR_EMAIL="t@example.invalid",
               GIT_COMMITTER_NAME="t", GIT_COMMITTER_EMAIL="t@example.invalid")
    for args in (["init", "-q"], ["add", "-A"], ["commit", "-q", "-m", "another version"]):
        subprocess.run(["git", "-C", tree, *args], check=True, env=env, capture_output=True)
    return tree


def version_dist(tree, work):
    out = os.path.join(work, "dist")
    dist(tree, out)
    name = f"velmorin-temps-{OTHER_VERSION}"
    tarball = os.path.join(out, name + ".tar.gz")
    if not os.path.exists(tarball):
        return [f"no {name}.tar.gz in {sorted(os.listdir(out))}"]
    problems = []
    with tarfile.open(tarball) as tar:
        if tar.getnames()[0] != name:
            problems.append(f"the tarball's folder is {tar.getnames()[0]}")
    url = formula_field(read(os.path.join(out, "velmorin-temps.rb")), "url") or ""
    if not url.endswith(f"/v{OTHER_VERSION}/{name}.tar.gz"):
        problems.append(f"the formula's url is {url}")
    return problems


def version_programs(tree, work, exporter):
    build = os.path.join(work, "build")
    jobs = os.environ.get("JOBS") or str(os.cpu_count() or 2)
    for args in (["cmake", "-S", tree, "-B", build, "-DBUILD_TESTING=OFF"],
                 ["cmake", "--build", build, "-j", jobs, "--target", "installed-programs"]):
        r = subprocess.run(args, capture_output=True, text=True)
        if r.returncode != 0:
            return [f"{' '.join(args)}: status {r.returncode}\n{r.stdout[-3000:]}{r.stderr}"]
    env = dict(os.environ, VELMORIN_TEMPS_MACHINE=os.path.join(tree, "profiles",
                                                               "example-with-fans.profile"))
    problems = []
    out = subprocess.run([os.path.join(build, "velmorin-temps"), "--once"], capture_output=True,
                         text=True, env=env).stdout
    first = out.split("\n")[0]
    if not HANDSHAKE.fullmatch(first) or HANDSHAKE.fullmatch(first).group(1) != OTHER_VERSION:
        problems.append(f"handshake {first!r}")
    programs = ["velmorin-temps-record"] + (["velmorin-temps-exporter"] if exporter else [])
    for program in programs:
        got = subprocess.run([os.path.join(build, program), "--version"], capture_output=True,
                             text=True).stdout
        # The exporter's as Prometheus's programs write theirs: "NAME, version V (branch: ...".
        first = got.split("\n")[0]
        if first != f"{program} {OTHER_VERSION}" and \
                not first.startswith(f"{program}, version {OTHER_VERSION} (branch: "):
            problems.append(f"{program} --version: {got!r}")
    destdir = os.path.join(work, "destdir")
    subprocess.run(["cmake", "--install", build, "--prefix", "/usr/local"], check=True,
                   capture_output=True, env=dict(os.environ, DESTDIR=destdir))
    man = os.path.join(destdir, "usr", "local", "share", "man", "man1")
    for program in ["velmorin-temps"] + programs:
        th = [line for line in read(os.path.join(man, program + ".1")).splitlines()
              if line.startswith(".TH ")]
        if len(th) != 1 or f'"velmorin-temps {OTHER_VERSION}"' not in th[0]:
            problems.append(f"{program}.1: {th}")
    return problems


def version_mode(source, work, exporter):
    shutil.rmtree(work, ignore_errors=True)
    tree = version_tree(source, work)
    cases = Cases()
    cases.run(f"version {OTHER_VERSION}: the tarball's name and folder, the formula's url",
              version_dist, tree, work)
    cases.run(f"version {OTHER_VERSION}: the handshake, --version, the manual pages",
              version_programs, tree, work, exporter)
    shutil.rmtree(work, ignore_errors=True)
    return cases.finish()


def main():
    mode, source = sys.argv[1], os.path.abspath(sys.argv[2])
    skip_unless_checkout(source)
    if mode == "dist":
        return dist_mode(source, os.path.abspath(sys.argv[3]))
    if mode == "formula":
        return formula_mode(source, os.path.abspath(sys.argv[3]), os.path.abspath(sys.argv[4]))
    if mode == "version":
        return version_mode(source, os.path.abspath(sys.argv[3]), sys.argv[4] == "ON")
    print(f"unknown mode {mode}")
    return 2


if __name__ == "__main__":
    sys.exit(main())
