#!/usr/bin/env python3
"""velmorin-temps-exporter's HTTP side, on an emulated Mac: its command line, what it answers,
what it holds under idle and slow clients, TLS and basic authentication.

usage: http_test.py MODE EXPORTER PLUGIN REPO_ROOT

  options   --listen addresses good and bad, the default address, an address in use, IPv6
            loopback (where the machine has it), --sample-timeout and --web.max-requests
            bounds, and every kind of bad web configuration file: status 2 and one line
  http      paths, methods and content codings; --web.disable-exporter-metrics; scrapes past
            --web.max-requests get 503 at once while a sample is slow, and the slow sample
            stalls nobody else; a few hundred idle and slow connections stop no scrape; at
            the descriptor limit one line and no crash, and descriptors still free for a
            restart with eight listening sockets full
  tls       TLS and basic authentication from a web configuration, certificates made by
            openssl here; a Prometheus server scrapes it with scheme https, tls_config and
            basic_auth
  auth      made-up passwords: a flood of them takes no scrape's place or worker, waits in a
            bounded queue and pushes no verified password out of the cache; an unknown user
            costs as long as the costliest user's wrong password

Exit status 77 (skipped) when openssl, htpasswd or prometheus is not installed for tls, or
htpasswd for auth.
"""
import base64
import collections
import functools
import gzip
import http.client
import json
import os
import re
import resource
import shutil
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error

sys.dont_write_bytecode = True  # keep the source tree clean when run from ctest
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "python"))
import exporter_test as et  # noqa: E402  (same arguments: MODE EXPORTER PLUGIN REPO_ROOT)
from harness import Cases, plugin_env  # noqa: E402

MODE, EXPORTER, ROOT = et.MODE, et.EXPORTER, et.ROOT
MACHINE = os.path.join(ROOT, "profiles", "macbook-air-m2.profile")
SERVING = et.SERVING
DEFAULT_ADDRESS = "127.0.0.1:10070"


class Server(et.Exporter):
    """An exporter started with ARGS (no --listen added); its addresses from its start lines.
    Stopped, and its plugin looked for, as exporter_test's."""

    def __init__(self, args, simulate=None, preexec=None, wait=True):
        self.work = tempfile.TemporaryDirectory()
        self.err_path = os.path.join(self.work.name, "stderr")
        with open(self.err_path, "wb") as err:
            self.proc = subprocess.Popen([EXPORTER, *args], stdin=subprocess.DEVNULL,
                                         stdout=subprocess.DEVNULL, stderr=err,
                                         env=plugin_env(MACHINE, simulate), preexec_fn=preexec)
        self.served = []
        wanted = sum(1 for a in args if a in ("--listen", "--web.listen-address") or
                     a.startswith(("--listen=", "--web.listen-address="))) or 1
        deadline = time.monotonic() + 15
        while wait and time.monotonic() < deadline:
            self.served = SERVING.findall(self.stderr())
            if len(self.served) >= wanted or self.proc.poll() is not None:
                break
            time.sleep(0.02)
        if wait and len(self.served) < wanted:
            err = self.stderr()
            self.close()
            raise AssertionError(f"exporter did not start: {err!r}")

    @property
    def port(self):
        return int(self.served[0][2])

    def request(self, method="GET", path="/metrics", headers=None, timeout=10, host="127.0.0.1",
                source=None):
        c = http.client.HTTPConnection(host, self.port, timeout=timeout,
                                       source_address=(source, 0) if source else None)
        try:
            c.request(method, path, headers=headers or {})
            r = c.getresponse()
            return r.status, {k.lower(): v for k, v in r.getheaders()}, r.read()
        finally:
            c.close()


def run(args, timeout=15):
    r = subprocess.run([EXPORTER, *args], capture_output=True, timeout=timeout,
                       env=plugin_env(MACHINE))
    return r.returncode, r.stdout.decode(), r.stderr.decode()


def has_ipv6_loopback():
    try:
        with socket.socket(socket.AF_INET6) as s:
            s.bind(("::1", 0))
        return True
    except OSError:
        return False


# --- options -------------------------------------------------------------------------------

def refused(args, needle, problems):
    """ARGS end the exporter with status 2 and one line on stderr holding NEEDLE: the command
    line's own errors a plain line, the others one log line at level error."""
    status, out, err = run(args)
    try:
        said = err if err.startswith("velmorin-temps-exporter: ") else \
            "".join(line["msg"] + "\n" for line in et.log_lines(err) if line["level"] == "error")
    except (AssertionError, ValueError):
        said = ""
    if status != 2 or out or err.count("\n") != 1 or said.count("\n") != 1 or needle not in said:
        problems.append(f"{args}: status {status}, stdout {out!r}, stderr {err!r}")


def bad_options():
    problems = []
    port = et.free_port()
    addresses = [f"256.0.0.0:{port}", f"383.0.0.1:{port}", f"127.0.0.256:{port}", f"127.1:{port}",
                 f"0x7f.0.0.1:{port}", f"localhost:{port}", f" 127.0.0.1:{port}", f":{port}",
                 "127.0.0.1:00080", "127.0.0.1:080", "127.0.0.1:65536", "127.0.0.1:99999",
                 "127.0.0.1:", "127.0.0.1", "127.0.0.1:+80", "127.0.0.1:-1", "127.0.0.1: 80",
                 "127.0.0.1:80 ", f"[::1]", f"::1:{port}", f"[::1:{port}", f"[]:{port}",
                 f"[127.0.0.1]:{port}", f"[fe80::1%lo]:{port}", f"[::1]x:{port}", ""]
    for a in addresses:
        refused(["--listen", a], "--listen takes", problems)
        refused([f"--listen={a}"], "--listen takes", problems)
    for t in ["0", "0.049", "60.01", "61", "600", "nan", "inf", "-1", "", "2s", "1e3"]:
        refused(["--sample-timeout", t], "--sample-timeout takes seconds from 0.05 to 60", problems)
    for n in ["-1", "x", "", "1000001", "4O"]:
        refused(["--web.max-requests", n], "--web.max-requests takes", problems)
    refused(["--web.config.file", ""], "--web.config.file needs a path", problems)
    refused(["--web.disable-exporter-metrics=no"], "unknown argument", problems)
    return problems


def good_options():
    """Bounds accepted, addresses bound as given, the kernel's port told."""
    problems = []
    for args in (["--sample-timeout", "0.05"], ["--sample-timeout", "60"],
                 ["--web.max-requests", "0"], ["--web.max-requests", "1000000"]):
        with Server(["--listen", "127.0.0.1:0", *args]) as s:
            if s.request()[0] != 200:
                problems.append(f"{args}: no scrape")
    port = et.free_port()
    listens = [[f"127.0.0.1:{port}"], ["127.0.0.1:0"], ["127.0.0.1:0", "127.0.0.1:0"]]
    if sys.platform.startswith("linux"):
        listens.append(["127.0.0.2:0"])  # Linux routes all of 127/8 to loopback
    for addresses in listens:
        args = [x for a in addresses for x in ("--listen", a)]
        with Server(args) as s:
            for (scheme, host, got), asked in zip(s.served, addresses):
                want_host, want_port = asked.rsplit(":", 1)
                if scheme != "http" or host != want_host or \
                        (want_port != "0" and got != want_port) or got == "0":
                    problems.append(f"{asked}: served {scheme}://{host}:{got}")
                    continue
                with socket.create_connection((host, int(got)), timeout=5) as c:
                    if c.getpeername()[:2] != (host, int(got)):
                        problems.append(f"{asked}: connected to {c.getpeername()}")
    return problems


def default_address():
    """No --listen: 127.0.0.1 and DEFAULT_PORT, served or, when taken, named as in use."""
    with Server([], wait=False) as s:
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline and not s.stderr():
            time.sleep(0.05)
        time.sleep(0.1)
        err = s.stderr()
    if f"url=http://{DEFAULT_ADDRESS}/metrics\n" in err or \
            f"cannot listen on {DEFAULT_ADDRESS}: address already in use" in err:
        return []
    return [f"without --listen: {err!r}"]


def address_in_use():
    problems = []
    with socket.socket() as taken:
        taken.bind(("127.0.0.1", 0))
        taken.listen()
        address = "127.0.0.1:%d" % taken.getsockname()[1]
        for args in (["--listen", address], ["--listen", "127.0.0.1:0", "--listen", address]):
            status, out, err = run(args)
            if status != 2 or et.messages(err) != [f"cannot listen on {address}: "
                                                   "address already in use"]:
                problems.append(f"{args}: status {status}, stderr {err!r}")
    return problems


def ipv6_loopback():
    if not has_ipv6_loopback():
        status, _, err = run(["--listen", "[::1]:0"])
        if status != 2 or err.count("\n") != 1 or "cannot listen on [::1]:0: " not in err:
            return [f"no IPv6 loopback: status {status}, stderr {err!r}"]
        print("     (no IPv6 loopback here: checked the one line it gives)")
        return []
    problems = []
    with Server(["--listen", "127.0.0.1:0", "--listen", "[::1]:0"]) as s:
        hosts = [h for _, h, _ in s.served]
        if hosts != ["127.0.0.1", "[::1]"]:
            problems.append(f"served {s.served}")
        for _, host, port in s.served:
            c = http.client.HTTPConnection(host.strip("[]"), int(port), timeout=10)
            c.request("GET", "/metrics")
            r = c.getresponse()
            if r.status != 200 or b"velmorin_temps_up 1" not in r.read():
                problems.append(f"{host}:{port}: {r.status}")
            c.close()
    return problems


def bad_web_configs():
    """Every bad field: status 2, one line naming the file, the field and the reason."""
    problems = []
    with tempfile.TemporaryDirectory() as work:
        cert, key = make_certificates(work)[1:] if shutil.which("openssl") else ("", "")
        hash_ = "$2y$10$QsbPaujRTcaL7yYwmJ7lT.GemK/OH1MWpwxpMWyj.wfVIgsU4VN.i"
        cases = [("listen_address: x\n", "listen_address: unknown field"),
                 ("http_server_config: {http2: false}\n",
                  "http_server_config: not supported by this exporter"),
                 ("tls_server_config: {cert_file: a, key_file: b, curve_preferences: [X25519]}\n",
                  "tls_server_config.curve_preferences: not supported by this exporter"),
                 ("tls_server_config: {cert_file: a, key_file: b, min_version: TLS14}\n",
                  'tls_server_config.min_version: "TLS14" is none of TLS10, TLS11, TLS12, TLS13'),
                 ("tls_server_config: {cert_file: a, key_file: b, max_version: [TLS13]}\n",
                  "tls_server_config.max_version: must be a string"),
                 ("tls_server_config: {cert_file: a, key_file: b, client_auth_type: Require}\n",
                  'tls_server_config.client_auth_type: "Require" is none of NoClientCert'),
                 ("tls_server_config: {cert_file: a, key_file: b, cipher_suites: x}\n",
                  "tls_server_config.cipher_suites: must be a list of strings"),
                 (f"tls_server_config: {{cert_file: {cert}, key_file: {key}, min_version: TLS13, "
                  "max_version: TLS12}\n", "tls_server_config.min_version: above max_version"),
                 (f"tls_server_config: {{cert_file: {cert}, key_file: {key}, "
                  "client_auth_type: RequireAndVerifyClientCert}\n",
                  "tls_server_config.client_ca_file: missing, and client_auth_type checks"),
                 (f"tls_server_config: {{cert_file: {cert}, key_file: {key}, client_ca_file: {cert}, "
                  "client_auth_type: VerifyClientCertIfGiven, client_allowed_sans: [a]}\n",
                  "tls_server_config.client_allowed_sans: needs client_auth_type "
                  "RequireAnyClientCert or RequireAndVerifyClientCert"),
                 (f"tls_server_config: {{cert_file: {cert}, key_file: {key}, "
                  "cipher_suites: [TLS_RSA_WITH_RC4_128_SHA]}\n",
                  'tls_server_config.cipher_suites: "TLS_RSA_WITH_RC4_128_SHA" is not a cipher '
                  "suite this exporter offers"),
                 (f"tls_server_config: {{cert_file: {cert}, key_file: {key}, cipher_suites: "
                  "[TLS_ECDHE_RSA_WITH_AES_128_GCM_SHA256, "
                  "TLS_ECDHE_ECDSA_WITH_CHACHA20_POLY1305_SHA256]}\n",
                  "tls_server_config.cipher_suites: the list also makes "
                  "TLS_ECDHE_RSA_WITH_CHACHA20_POLY1305_SHA256 with this exporter's TLS library"),
                 # Files that cannot be read, or hold the wrong thing (a directory stands for an
                 # unreadable file: the tests may run as root, whom no mode stops).
                 (f"tls_server_config: {{cert_file: {work}, key_file: {key}}}\n",
                  f"tls_server_config.cert_file: {work}: Is a directory"),
                 (f"tls_server_config: {{cert_file: {cert}, key_file: {work}}}\n",
                  f"tls_server_config.key_file: {work}: Is a directory"),
                 (f"tls_server_config: {{cert_file: {cert}, key_file: {key}, client_ca_file: {work}, "
                  "client_auth_type: RequireAndVerifyClientCert}\n",
                  f"tls_server_config.client_ca_file: {work}: Is a directory"),
                 (f"tls_server_config: {{cert_file: {cert}, key_file: {key}, client_ca_file: {key}, "
                  "client_auth_type: RequireAndVerifyClientCert}\n",
                  f"tls_server_config.client_ca_file: {key}: "),
                 (f"tls_server_config: {{cert_file: {key}, key_file: {key}}}\n",
                  f"tls_server_config.cert_file: {key}: "),
                 (f"tls_server_config: {{cert_file: {cert}, key_file: {cert}}}\n",
                  f"tls_server_config.key_file: {cert}: "),
                 # A cost no check could afford: refused at once (31 would take days), not
                 # hashed at start.
                 (f"basic_auth_users: {{alice: '$2y$31${hash_[7:]}'}}\n",
                  "basic_auth_users.alice: bcrypt cost 31 is above 16, the most this exporter "
                  "takes"),
                 (f"basic_auth_users: {{alice: '$2y$17${hash_[7:]}'}}\n",
                  "basic_auth_users.alice: bcrypt cost 17 is above 16"),
                 ("tls_server_config: {cert_file: a, key_file: b, certfile: c}\n",
                  "tls_server_config.certfile: unknown field"),
                 (f"tls_server_config: {{cert_file: {cert}}}\n", "tls_server_config.key_file: missing"),
                 (f"tls_server_config: {{key_file: {key}}}\n", "tls_server_config.cert_file: missing"),
                 ("tls_server_config: {cert_file: [a], key_file: b}\n",
                  "tls_server_config.cert_file: must be a string"),
                 (f"tls_server_config: {{cert_file: nofile.pem, key_file: {key}}}\n",
                  "tls_server_config.cert_file: nofile.pem: No such file or directory"),
                 (f"tls_server_config: {{cert_file: {cert}, key_file: config.yml}}\n",
                  "tls_server_config.key_file: config.yml: not a PEM file"),
                 ("tls_server_config: [cert_file]\n", "tls_server_config: must be a mapping"),
                 ("basic_auth_users: {alice: secret}\n", "basic_auth_users.alice: not a bcrypt hash"),
                 (f"basic_auth_users: {{alice: '{hash_[:-1]}'}}\n",
                  "basic_auth_users.alice: not a bcrypt hash"),
                 ("basic_auth_users: {alice: '$1$abc$0123456789012345678901'}\n",
                  "basic_auth_users.alice: not a bcrypt hash"),
                 (f"basic_auth_users: {{'a:b': '{hash_}'}}\n", 'basic_auth_users: "a:b": a user name'),
                 (f"basic_auth_users: [alice]\n", "basic_auth_users: must be a mapping"),
                 ("- a\n- b\n", "must be a mapping"),
                 ("tls_server_config: {cert_file: a\n", "not YAML")]
        config = os.path.join(work, "config.yml")
        for text, reason in cases:
            if not cert and "{cert}" in text:
                continue
            with open(config, "w") as f:
                f.write(text)
            begin = time.monotonic()
            refused(["--listen", "127.0.0.1:0", "--web.config.file", config],
                    f"cannot load the web configuration: {config}: {reason}", problems)
            if time.monotonic() - begin > 5:
                problems.append(f"{text!r}: refused after {time.monotonic() - begin:.1f} s")
        refused(["--web.config.file", os.path.join(work, "none.yml")],
                f"{os.path.join(work, 'none.yml')}: No such file or directory", problems)
        refused(["--web.config.file", work], f"{work}: Is a directory", problems)
        if cert and os.geteuid() != 0:  # root reads a file of mode 000
            locked = os.path.join(work, "locked.pem")
            shutil.copy(cert, locked)
            os.chmod(locked, 0)
            with open(config, "w") as f:
                f.write(f"tls_server_config: {{cert_file: {locked}, key_file: {key}}}\n")
            refused(["--listen", "127.0.0.1:0", "--web.config.file", config],
                    f"tls_server_config.cert_file: {locked}: Permission denied", problems)
        if cert:
            # A key that is not the certificate's: refused at start, not at the first client.
            other = os.path.join(work, "other.key")
            subprocess.run(["openssl", "genpkey", "-algorithm", "EC", "-pkeyopt",
                            "ec_paramgen_curve:P-256", "-out", other], check=True,
                           capture_output=True)
            with open(config, "w") as f:
                f.write(f"tls_server_config: {{cert_file: {cert}, key_file: {other}}}\n")
            refused(["--listen", "127.0.0.1:0", "--web.config.file", config],
                    f"{config}: tls_server_config.key_file: {other}: not the key of the "
                    f"certificate in cert_file {cert}", problems)
    return problems


# --- http ----------------------------------------------------------------------------------

def paths_methods_codings():
    problems = []
    with Server(["--listen", "127.0.0.1:0"]) as s:
        _, _, full = s.request()
        cases = [("GET", "/metrics", {}, 200, None),
                 ("GET", "/metrics?x=1", {}, 200, None),
                 ("HEAD", "/metrics", {}, 200, None),
                 ("GET", "/metrics", {"Accept-Encoding": "gzip"}, 200, "gzip"),
                 ("GET", "/metrics", {"Accept-Encoding": "deflate, gzip;q=0.5"}, 200, "gzip"),
                 ("GET", "/metrics", {"Accept-Encoding": "*"}, 200, "gzip"),
                 ("GET", "/metrics", {"Accept-Encoding": "GZIP ; Q=1"}, 200, "gzip"),
                 ("GET", "/metrics", {"Accept-Encoding": "gzip;q=0"}, 200, None),
                 ("GET", "/metrics", {"Accept-Encoding": "gzip;q=0.0, *"}, 200, None),
                 ("GET", "/metrics", {"Accept-Encoding": "*;q=0"}, 200, None),
                 ("GET", "/metrics", {"Accept-Encoding": "identity"}, 200, None),
                 ("GET", "/metrics", {"Accept-Encoding": "br, deflate"}, 200, None),
                 ("GET", "/metrics", {"Accept-Encoding": "gzip;q=x"}, 200, None),
                 ("GET", "/", {}, 200, None),
                 ("HEAD", "/", {}, 200, None),
                 ("GET", "/METRICS", {}, 404, None),
                 ("GET", "/metricsXYZ", {}, 404, None),
                 ("GET", "/metrics/", {}, 404, None),
                 ("GET", "/metrics/foo", {}, 404, None),
                 ("GET", "/%6detrics", {}, 404, None),
                 ("GET", "/metrics%00", {}, 404, None),
                 ("GET", "//metrics", {}, 404, None),
                 ("GET", "/index.html", {}, 404, None),
                 ("POST", "/metrics", {}, 405, None),
                 ("PUT", "/", {}, 405, None),
                 ("DELETE", "/metrics", {}, 405, None),
                 ("OPTIONS", "/metrics", {}, 405, None),
                 ("POST", "/nothing", {}, 404, None)]
        for method, path, headers, code, coding in cases:
            status, got, body = s.request(method, path, headers)
            what = f"{method} {path} {headers}"
            if status != code or got.get("content-encoding") != coding:
                problems.append(f"{what}: {status}, Content-Encoding {got.get('content-encoding')}")
                continue
            if method == "HEAD":
                if body or int(got.get("content-length", -1)) <= 0:
                    problems.append(f"{what}: body {body[:40]!r}, {got}")
                continue
            if code == 405 and got.get("allow") != "GET, HEAD":
                problems.append(f"{what}: Allow {got.get('allow')}")
            if path.startswith("/metrics") and code == 200:
                text = gzip.decompress(body) if coding else body
                if not got.get("content-type", "").startswith("text/plain; version=0.0.4") or \
                        b"velmorin_temps_up 1\n" not in text or len(text) < len(full) / 2:
                    problems.append(f"{what}: {got.get('content-type')}, {text[:80]!r}")
            if path == "/" and code == 200:
                version = run(["--version"])[1].split()[2]
                if f"Version {version}".encode() not in body or b'href="/metrics"' not in body:
                    problems.append(f"{what}: {body!r}")
    return problems


def gzip_in_a_row():
    """Every worker compresses many scrapes in turn (it keeps its compressor between them):
    4 clients at once, 10 gzip scrapes each over a connection of its own, every answer a whole
    gzip stream of an exposition as long as the plain one."""
    import threading
    problems = []
    with Server(["--listen", "127.0.0.1:0"]) as s:
        _, _, plain = s.request()

        def client():
            try:
                scrapes()
            except OSError as error:
                problems.append(f"a client: {error!r}")

        def scrapes():
            conn = http.client.HTTPConnection("127.0.0.1", s.port, timeout=10)
            for i in range(10):
                conn.request("GET", "/metrics", headers={"Accept-Encoding": "gzip"})
                r = conn.getresponse()
                body = r.read()
                try:
                    text = gzip.decompress(body)
                except (OSError, EOFError) as error:
                    problems.append(f"scrape {i}: {error}: {body[:20]!r}")
                    continue
                if b"velmorin_temps_up 1\n" not in text or abs(len(text) - len(plain)) > 200:
                    problems.append(f"scrape {i}: {len(text)} bytes, plain {len(plain)}")
            conn.close()

        threads = [threading.Thread(target=client) for _ in range(4)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
    return problems


def exporter_metrics():
    """promhttp_* by default, counted by code; none with --web.disable-exporter-metrics, nor
    process_*, while the machine and build info stay."""
    problems = []
    with Server(["--listen", "127.0.0.1:0"]) as s:
        s.request()
        got = et.samples(s.request()[2].decode())
        if et.value(got, "promhttp_metric_handler_requests_total", code="200") != "1" or \
                et.value(got, "promhttp_metric_handler_requests_in_flight") != "1":
            problems.append(f"promhttp_*: {[k for k in got if k[0].startswith('promhttp')]}")
    with Server(["--listen", "127.0.0.1:0", "--web.disable-exporter-metrics"]) as s:
        got = et.samples(s.request()[2].decode())
        kept = {k[0] for k in got} >= {"velmorin_temps_machine_info", "velmorin_temps_build_info"}
        if any(k[0].startswith(("promhttp_", "process_")) for k in got) or not kept or \
                et.value(got, "velmorin_temps_up") != "1":
            problems.append(f"disabled: {sorted({k[0] for k in got})}")
    return problems


def slow_sample_and_limit():
    """A hanging plugin holds two scrapes for the sample time limit; meanwhile a third scrape
    is refused with 503 at once and the landing page answers at once."""
    problems = []
    with Server(["--listen", "127.0.0.1:0", "--web.max-requests", "2", "--sample-timeout", "3"],
                simulate="hang") as s:
        s.request(), s.request()  # the plugin hangs from its third sample on
        held = [threading.Thread(target=s.request, kwargs={"timeout": 15}) for _ in range(2)]
        for t in held:
            t.start()
        time.sleep(0.5)
        for method, path, code in (("GET", "/metrics", 503), ("GET", "/", 200),
                                   ("HEAD", "/metrics", 503)):
            begin = time.monotonic()
            status, _, body = s.request(method, path)
            took = time.monotonic() - begin
            if status != code or took > 1:
                problems.append(f"{method} {path} while 2 scrapes wait: {status} after {took:.2f} s")
            if code == 503 and method == "GET" and b"(2)" not in body:
                problems.append(f"503 body {body!r}")
        for t in held:
            t.join()
        got = et.samples(s.request()[2].decode())
        if et.value(got, "promhttp_metric_handler_requests_total", code="503") != "2":
            problems.append(f"503 counted {et.value(got, 'promhttp_metric_handler_requests_total', code='503')}")
    return problems


def stop_while_waiting():
    """SIGTERM while three scrapes wait for a hanging plugin: each is answered, then status 0
    (the server must not be stopped with a scrape still handed to a worker)."""
    with Server(["--listen", "127.0.0.1:0", "--sample-timeout", "2"], simulate="hang") as s:
        s.request(), s.request()
        answers = []
        held = [threading.Thread(target=lambda: answers.append(s.request(timeout=15)[0]))
                for _ in range(3)]
        for t in held:
            t.start()
        time.sleep(0.5)
        s.proc.send_signal(signal.SIGTERM)
        status = s.proc.wait(timeout=15)
        for t in held:
            t.join()
    if status != 0 or len(answers) != 3:
        return [f"status {status}, answers {answers}"]
    return []


def sources():
    """Source addresses for many client sockets: Linux routes all of 127/8 to loopback, and
    spreading over a few keeps each under the per-address connection limit."""
    if sys.platform.startswith("linux"):
        return [f"127.0.0.{i}" for i in range(2, 10)]
    return ["127.0.0.1"]


def idle_and_slow_clients():
    """250 idle connections and 150 sending a request one byte every 0.5 s, for 4 s: a scrape
    every 0.25 s is served within 2 s each; the descriptors come back afterwards."""
    problems = []
    with Server(["--listen", "127.0.0.1:0"]) as s:
        s.request()
        before = len(os.listdir(f"/proc/{s.proc.pid}/fd")) if os.path.isdir("/proc") else None
        idle, slow, addrs = [], [], sources()
        try:
            for i in range(400):
                c = socket.socket()
                c.bind((addrs[i % len(addrs)], 0))
                c.connect(("127.0.0.1", s.port))
                (idle if i < 250 else slow).append(c)
            partial = b"GET /metrics HTTP/1.1\r\nHost: x\r\n"
            scrapes, worst, end, step = 0, 0.0, time.monotonic() + 4, 0
            while time.monotonic() < end:
                for c in slow:
                    c.send(partial[step % len(partial):][:1])
                step += 1
                for _ in range(2):
                    begin = time.monotonic()
                    status, _, body = s.request(timeout=5)
                    worst = max(worst, time.monotonic() - begin)
                    scrapes += 1
                    if status != 200 or b"velmorin_temps_up 1" not in body:
                        problems.append(f"scrape {scrapes}: {status}")
                    time.sleep(0.25)
            if worst > 2:
                problems.append(f"worst scrape {worst:.2f} s of {scrapes}")
        finally:
            for c in idle + slow:
                c.close()
        if before is not None:
            deadline = time.monotonic() + 5
            while time.monotonic() < deadline and len(os.listdir(f"/proc/{s.proc.pid}/fd")) > before:
                time.sleep(0.05)
            after = len(os.listdir(f"/proc/{s.proc.pid}/fd"))
            if after > before:
                problems.append(f"descriptors {before} before, {after} after")
    return problems


def scrape_after_closing(s, held, problems):
    """The sockets HELD closed: a scrape of S is answered after them."""
    for c in held:
        c.close()
    time.sleep(0.3)
    if s.request(timeout=5)[0] != 200:
        problems.append("no scrape after the clients went")


def descriptor_limit():
    """Started with a soft limit below the hard one: raised to the hard one. Started at a hard
    limit of 64: clients past it are turned away with one line, and scrapes go on after."""
    problems = []
    if os.path.isdir("/proc"):
        def low_soft():
            resource.setrlimit(resource.RLIMIT_NOFILE, (64, 1024))
        with Server(["--listen", "127.0.0.1:0"], preexec=low_soft) as s:
            limits = open(f"/proc/{s.proc.pid}/limits").read()
            if not re.search(r"Max open files\s+1024\s+1024", limits):
                problems.append("soft limit not raised: " + re.search(r"Max open files.*", limits)[0])

    def low():
        resource.setrlimit(resource.RLIMIT_NOFILE, (64, 64))
    with Server(["--listen", "127.0.0.1:0"], preexec=low) as s:
        held, addrs = [], sources()
        try:
            for i in range(120):
                c = socket.socket()
                c.bind((addrs[i % len(addrs)], 0))
                try:
                    c.connect(("127.0.0.1", s.port))
                except OSError:
                    pass
                held.append(c)
            deadline = time.monotonic() + 3  # the limit is looked at once a second
            while time.monotonic() < deadline and s.stderr().count("\n") < 2:
                time.sleep(0.1)
            time.sleep(0.5)
            lines = [line for line in s.stderr().split("\n")[1:] if line]
            if s.proc.poll() is not None or len(lines) != 1 or "limit" not in lines[0]:
                problems.append(f"at the limit: {s.proc.poll()}, stderr {lines}")
        finally:
            scrape_after_closing(s, held, problems)
    return problems


# --- tls -----------------------------------------------------------------------------------

def descriptors_kept_back():
    """At a hard limit of 512 and eight listening sockets, each full of clients: descriptors
    are still free for a plugin's restart (its three pipes), beside every event loop's own."""
    problems = []
    if not sys.platform.startswith("linux"):
        return problems
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    if hard < 1024:
        return [f"a hard limit of {hard} descriptors: this test holds 800 sockets itself"]
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))

    def low():
        resource.setrlimit(resource.RLIMIT_NOFILE, (512, 512))
    with Server([x for _ in range(8) for x in ("--listen", "127.0.0.1:0")], preexec=low) as s:
        held = []
        try:
            for _, _, port in s.served:
                for i in range(100):  # more than a socket's share of 480
                    c = socket.socket()
                    c.bind((f"127.0.{i % 40}.2", 0))  # past the per-address limit
                    c.setblocking(False)
                    c.connect_ex(("127.0.0.1", int(port)))
                    held.append(c)
            used, deadline = -1, time.monotonic() + 5
            while time.monotonic() < deadline:  # until it takes no more
                time.sleep(0.3)
                now = len(os.listdir(f"/proc/{s.proc.pid}/fd"))
                if now == used:
                    break
                used = now
            if 512 - used < 8:
                problems.append(f"{used} of 512 descriptors in use with every socket full: "
                                "none left for a restart's pipes")
        finally:
            scrape_after_closing(s, held, problems)
    resource.setrlimit(resource.RLIMIT_NOFILE, (soft, hard))
    return problems


def make_certificates(work):
    """A CA and a server certificate for 127.0.0.1 and ::1 it signs: (ca, cert, key)."""
    ca, ca_key = os.path.join(work, "ca.pem"), os.path.join(work, "ca.key")
    cert, key, csr = (os.path.join(work, n) for n in ("server.pem", "server.key", "server.csr"))
    ext = os.path.join(work, "ext.cnf")
    with open(ext, "w") as f:
        f.write("subjectAltName=IP:127.0.0.1,IP:::1,DNS:localhost\n")
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes"]
    for cmd in (["openssl", "req", "-x509", *ec, "-keyout", ca_key, "-out", ca, "-days", "2",
                 "-subj", "/CN=velmorin-temps test CA"],
                ["openssl", "req", *ec, "-keyout", key, "-out", csr, "-subj", "/CN=127.0.0.1"],
                ["openssl", "x509", "-req", "-in", csr, "-CA", ca, "-CAkey", ca_key,
                 "-CAcreateserial", "-out", cert, "-days", "2", "-extfile", ext]):
        subprocess.run(cmd, check=True, capture_output=True, cwd=work)
    return ca, cert, key


def bcrypt_hash(user, password, cost=10):
    r = subprocess.run(["htpasswd", "-nbBC", str(cost), user, password], check=True,
                       capture_output=True)
    return r.stdout.decode().strip().split(":", 1)[1]


def tls_config(work):
    ca, cert, key = make_certificates(work)
    config = os.path.join(work, "web.yml")
    with open(config, "w") as f:
        # Relative paths: read beside the configuration file, as exporter-toolkit reads them.
        f.write("tls_server_config:\n  cert_file: server.pem\n  key_file: server.key\n"
                f"basic_auth_users:\n  alice: '{bcrypt_hash('alice', 'wonder land')}'\n"
                f"  bob: '{bcrypt_hash('bob', 'builder', 12)}'\n")
    return ca, config


def https(port, ca, auth=None, path="/metrics", timeout=10):
    context = ssl.create_default_context(cafile=ca)
    c = http.client.HTTPSConnection("127.0.0.1", port, timeout=timeout, context=context)
    headers = {}
    if auth is not None:
        import base64
        headers["Authorization"] = "Basic " + base64.b64encode(auth.encode()).decode()
    try:
        c.request("GET", path, headers=headers)
        r = c.getresponse()
        return r.status, {k.lower(): v for k, v in r.getheaders()}, r.read()
    finally:
        c.close()


def tls_and_auth():
    problems = []
    with tempfile.TemporaryDirectory() as work:
        ca, config = tls_config(work)
        with Server(["--listen", "127.0.0.1:0", "--web.config.file", config]) as s:
            if s.served[0][0] != "https":
                problems.append(f"served {s.served}")
            status, _, body = https(s.port, ca, "alice:wonder land")
            if status != 200 or b"velmorin_temps_up 1\n" not in body:
                problems.append(f"alice: {status}")
            denied = {}
            for auth in (None, "alice:wonder", "alice:wonder land ", "alice:", "carol:wonder land",
                         "alice:wonder land\0junk", "alice:wonder land\0",
                         "ALICE:wonder land", "bob:wonder land", "alice:wonder land:x"):
                status, headers, body = https(s.port, ca, auth, path="/metrics")
                denied[auth] = (status, headers.get("www-authenticate"), body)
                if status != 401 or headers.get("www-authenticate") != \
                        'Basic realm="velmorin-temps-exporter"' or b"velmorin_temps" in body:
                    problems.append(f"{auth}: {status}, {headers.get('www-authenticate')}")
            if len({v for k, v in denied.items() if k}) != 1:
                problems.append(f"a wrong password and an unknown user answered apart: {denied}")
            # An unknown user costs a bcrypt run as a wrong password does (each password new,
            # so that none is in the cache): a time that tells nothing of who exists.
            def took(user, n):
                begin = time.monotonic()
                https(s.port, ca, f"{user}:new password {n}")
                return time.monotonic() - begin
            wrong = sorted(took("alice", n) for n in range(3))[1]
            unknown = sorted(took("mallory", n) for n in range(3))[1]
            if unknown < wrong / 3:
                problems.append(f"an unknown user took {unknown * 1000:.1f} ms, a wrong password "
                                f"{wrong * 1000:.1f} ms")
            if https(s.port, ca, None, path="/")[0] != 401:
                problems.append("/ without credentials: not 401")
            # bcrypt's cost once per credential: bob's hash has cost 12 (some 0.2 s); ten more
            # scrapes as bob take less than five first ones would.
            begin = time.monotonic()
            first = https(s.port, ca, "bob:builder")[0]
            once = time.monotonic() - begin
            begin = time.monotonic()
            more = [https(s.port, ca, "bob:builder")[0] for _ in range(10)]
            if first != 200 or more != [200] * 10 or time.monotonic() - begin > 5 * once:
                problems.append(f"bob: {first}, {more}, first {once:.3f} s, "
                                f"ten more {time.monotonic() - begin:.3f} s")
            # Plain HTTP to the TLS port: no metrics.
            try:
                status, _, body = s.request()
                if b"velmorin_temps" in body:
                    problems.append(f"plain HTTP to the TLS port: {status}, metrics served")
            except (OSError, http.client.HTTPException):
                pass
            # Not trusted without the CA.
            try:
                https(s.port, None, "alice:wonder land")
                problems.append("a client without the CA trusted the certificate")
            except ssl.SSLError:
                pass
            if https(s.port, ca, "alice:wonder land")[0] != 200:
                problems.append("no scrape after the bad clients")
    return problems


def auth_without_tls():
    """basic_auth_users alone: plain HTTP with authentication."""
    problems = []
    with tempfile.TemporaryDirectory() as work:
        config = os.path.join(work, "web.yml")
        with open(config, "w") as f:
            f.write(f"basic_auth_users:\n  alice: {bcrypt_hash('alice', 'x')}\n")
        with Server(["--listen", "127.0.0.1:0", "--web.config.file", config]) as s:
            import base64
            ok = {"Authorization": "Basic " + base64.b64encode(b"alice:x").decode()}
            if s.request()[0] != 401 or s.request(headers=ok)[0] != 200:
                problems.append("401 without, 200 with the password: not so")
    return problems


def prometheus_ups(work, jobs, want):
    """A Prometheus server scraping every second with the scrape_configs JOBS (YAML): [] once
    its up series are WANT (job: value) and the sensors' series are in, else the problems."""
    problems = []
    prom = os.path.join(work, "prometheus.yml")
    with open(prom, "w") as f:
        f.write("global:\n  scrape_interval: 1s\n  scrape_timeout: 1s\nscrape_configs:\n" + jobs)
    server, port, log = et.start_prometheus(work, prom)
    try:
        deadline, ups = time.monotonic() + 60, {}
        while time.monotonic() < deadline and server.poll() is None:
            try:
                ups = {r["metric"]["job"]: r["value"][1] for r in et.api(port, "up")}
                temps = et.api(port, "velmorin_temps_sensor_temperature_celsius")
            except (urllib.error.URLError, ConnectionError, AssertionError):
                ups, temps = {}, []
            if ups == want and temps:
                break
            time.sleep(0.5)
        else:
            problems.append(f"Prometheus: up {ups}")
    finally:
        et.terminate(server, 20)
        log.close()
        if problems:
            with open(os.path.join(work, "prometheus.log"), errors="replace") as f:
                problems.append("Prometheus log:\n" + f.read()[-3000:])
    return problems


def prometheus_over_tls():
    with tempfile.TemporaryDirectory() as work:
        ca, config = tls_config(work)
        with Server(["--listen", "127.0.0.1:0", "--web.config.file", config]) as s:
            return prometheus_ups(
                work, "  - job_name: mac\n    scheme: https\n"
                f"    tls_config:\n      ca_file: {ca}\n"
                "    basic_auth:\n      username: alice\n      password: wonder land\n"
                f"    static_configs:\n      - targets: ['127.0.0.1:{s.port}']\n"
                "  - job_name: wrong-password\n    scheme: https\n"
                f"    tls_config:\n      ca_file: {ca}\n"
                "    basic_auth:\n      username: alice\n      password: wonder\n"
                f"    static_configs:\n      - targets: ['127.0.0.1:{s.port}']\n",
                {"mac": "1", "wrong-password": "0"})


def client_certificate(work, name, san, ca="ca"):
    """A client certificate for SAN (an openssl subjectAltName value, such as DNS:x), signed by
    the CA named CA in WORK (made there when missing): (cert, key)."""
    ca_pem, ca_key = os.path.join(work, ca + ".pem"), os.path.join(work, ca + ".key")
    cert, key, csr, ext = (os.path.join(work, name + n) for n in (".pem", ".key", ".csr", ".cnf"))
    with open(ext, "w") as f:
        f.write(f"subjectAltName={san}\nextendedKeyUsage=clientAuth\n")
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes"]
    commands = [] if os.path.exists(ca_pem) else [
        ["openssl", "req", "-x509", *ec, "-keyout", ca_key, "-out", ca_pem, "-days", "2",
         "-subj", f"/CN={ca}"]]
    commands += [["openssl", "req", *ec, "-keyout", key, "-out", csr, "-subj", f"/CN={name}"],
                 ["openssl", "x509", "-req", "-in", csr, "-CA", ca_pem, "-CAkey", ca_key,
                  "-CAcreateserial", "-out", cert, "-days", "2", "-extfile", ext]]
    for cmd in commands:
        subprocess.run(cmd, check=True, capture_output=True, cwd=work)
    return cert, key


def https_as(port, ca, client=None):
    """GET /metrics over TLS presenting the certificate CLIENT ((cert, key) or None): the
    status, or the name of the error that ended the connection."""
    context = ssl.create_default_context(cafile=ca)
    if client:
        context.load_cert_chain(*client)
    c = http.client.HTTPSConnection("127.0.0.1", port, timeout=10, context=context)
    try:
        c.request("GET", "/metrics")
        return c.getresponse().status
    except (OSError, http.client.HTTPException) as error:
        return type(error).__name__
    finally:
        c.close()


def mtls_config(work, client_auth, sans=None, extra=""):
    config = os.path.join(work, f"web-{client_auth}.yml")
    with open(config, "w") as f:
        f.write("tls_server_config:\n  cert_file: server.pem\n  key_file: server.key\n"
                f"  client_auth_type: {client_auth}\n  client_ca_file: ca.pem\n" +
                (f"  client_allowed_sans: {json.dumps(sans)}\n" if sans else "") + extra)
    return config


def client_certificates():
    """RequireAndVerifyClientCert with client_allowed_sans: only a certificate of client_ca_file
    with an allowed name is served, before any password (403 for the others);
    VerifyClientCertIfGiven serves a client without one and refuses a stranger's; a real
    Prometheus presenting its certificate scrapes, one without it is down."""
    problems = []
    with tempfile.TemporaryDirectory() as work:
        ca = make_certificates(work)[0]
        good = client_certificate(work, "prometheus", "DNS:prometheus.test")
        other_name = client_certificate(work, "other", "DNS:other.test,URI:spiffe://x/y")
        by_uri = client_certificate(work, "uri", "URI:spiffe://mac/scraper")
        by_ip = client_certificate(work, "ip", "IP:10.0.0.7")
        foreign = client_certificate(work, "foreign", "DNS:prometheus.test", ca="foreign-ca")
        required = mtls_config(work, "RequireAndVerifyClientCert",
                               ["prometheus.test", "spiffe://mac/scraper", "10.0.0.7"])
        with Server(["--listen", "127.0.0.1:0", "--web.config.file", required]) as s:
            got = {name: https_as(s.port, ca, client) for name, client in
                   (("none", None), ("good", good), ("other name", other_name),
                    ("uri", by_uri), ("ip", by_ip), ("foreign", foreign))}
            if got != {"none": 403, "good": 200, "other name": 403, "uri": 200, "ip": 200,
                       "foreign": 403}:
                problems.append(f"RequireAndVerifyClientCert: {got}")
            problems += prometheus_ups(
                work, "  - job_name: with-certificate\n    scheme: https\n"
                f"    tls_config:\n      ca_file: {ca}\n      cert_file: {good[0]}\n"
                f"      key_file: {good[1]}\n"
                f"    static_configs:\n      - targets: ['127.0.0.1:{s.port}']\n"
                "  - job_name: without\n    scheme: https\n"
                f"    tls_config:\n      ca_file: {ca}\n"
                f"    static_configs:\n      - targets: ['127.0.0.1:{s.port}']\n",
                {"with-certificate": "1", "without": "0"})
        if_given = mtls_config(work, "VerifyClientCertIfGiven")
        with Server(["--listen", "127.0.0.1:0", "--web.config.file", if_given]) as s:
            got = {name: https_as(s.port, ca, client) for name, client in
                   (("none", None), ("good", good), ("foreign", foreign))}
            if got != {"none": 200, "good": 200, "foreign": 403}:
                problems.append(f"VerifyClientCertIfGiven: {got}")
        any_cert = mtls_config(work, "RequireAnyClientCert")
        with Server(["--listen", "127.0.0.1:0", "--web.config.file", any_cert]) as s:
            got = {name: https_as(s.port, ca, client) for name, client in
                   (("none", None), ("foreign", foreign))}
            if got != {"none": 403, "foreign": 200}:
                problems.append(f"RequireAnyClientCert: {got}")
    return problems


def s_client(port, ca, *args):
    """openssl s_client's handshake: (protocol, cipher) agreed, or None."""
    r = subprocess.run(["openssl", "s_client", "-brief", "-connect", f"127.0.0.1:{port}",
                        "-CAfile", ca, *args], input=b"", capture_output=True, timeout=15)
    out = r.stdout + r.stderr
    version = re.search(rb"^Protocol version: (\S+)$", out, re.M)
    cipher = re.search(rb"^Ciphersuite: (\S+)$", out, re.M)
    if b"CONNECTION ESTABLISHED" not in out or not version or not cipher:
        return None
    return version.group(1).decode(), cipher.group(1).decode()


def tls_versions():
    """TLS 1.0 and 1.1 refused by default, by the server: the same client, allowed by
    min_version TLS10, gets them; max_version and cipher_suites as exporter-toolkit reads
    them."""
    problems = []
    legacy = ["-cipher", "DEFAULT@SECLEVEL=0"]
    with tempfile.TemporaryDirectory() as work:
        ca = make_certificates(work)[0]

        def config(name, text):
            path = os.path.join(work, name)
            with open(path, "w") as f:
                f.write("tls_server_config:\n  cert_file: server.pem\n  key_file: server.key\n"
                        + text)
            return ["--listen", "127.0.0.1:0", "--web.config.file", path]
        cases = [
            (config("default.yml", ""),
             [(["-tls1", *legacy], None), (["-tls1_1", *legacy], None),
              (["-tls1_2"], "TLSv1.2"), (["-tls1_3"], "TLSv1.3")]),
            (config("old.yml", "  min_version: TLS10\n"),
             [(["-tls1", *legacy], "TLSv1"), (["-tls1_1", *legacy], "TLSv1.1")]),
            (config("max12.yml", "  max_version: TLS12\n"),
             [(["-tls1_3"], None), (["-tls1_2"], "TLSv1.2")]),
            (config("min13.yml", "  min_version: TLS13\n"),
             [(["-tls1_2"], None), (["-tls1_3"], "TLSv1.3")]),
            (config("suites.yml", "  max_version: TLS12\n  cipher_suites:\n"
                    "    - TLS_ECDHE_ECDSA_WITH_AES_256_GCM_SHA384\n"),
             [(["-tls1_2"], ("TLSv1.2", "ECDHE-ECDSA-AES256-GCM-SHA384")),
              (["-tls1_2", "-cipher", "ECDHE-ECDSA-AES128-GCM-SHA256"], None),
              (["-tls1_2", "-cipher", "ECDHE-ECDSA-CHACHA20-POLY1305"], None)])]
        for args, checks in cases:
            with Server(args) as s:
                for client, want in checks:
                    got = s_client(s.port, ca, *client)
                    if want is None and got is None:
                        continue
                    if got is None or (got[0] if isinstance(want, str) else got) != want:
                        problems.append(f"{os.path.basename(args[-1])}, {' '.join(client)}: {got}")
    return problems


# --- auth ----------------------------------------------------------------------------------

@functools.lru_cache(maxsize=None)
def auth_users():
    """The users of the auth cases: bob's hash the costliest (13, some 0.6 s a check), and
    neither the first nor the last."""
    return (("alice", bcrypt_hash("alice", "a", 4)), ("bob", bcrypt_hash("bob", "builder", 13)),
            ("carol", bcrypt_hash("carol", "c", 4)))


def auth_server(work, *args):
    config = os.path.join(work, "web.yml")
    with open(config, "w") as f:
        f.write("basic_auth_users:\n" + "".join(f"  {u}: '{h}'\n" for u, h in auth_users()))
    return Server(["--listen", "127.0.0.1:0", "--web.config.file", config, *args])


def basic(credential):
    return {"Authorization": "Basic " + base64.b64encode(credential.encode()).decode()}


def answer(s, credential, path="/metrics", timeout=20):
    """(status or the error, seconds taken)."""
    begin = time.monotonic()
    try:
        status = s.request(path=path, headers=basic(credential), timeout=timeout)[0]
    except (OSError, http.client.HTTPException) as error:
        status = type(error).__name__
    return status, time.monotonic() - begin


def made_up_passwords():
    """40 clients send made-up passwords (for bob and for an unknown user, to /metrics and /)
    to an exporter with --web.max-requests 2: bob's ten scrapes, his password verified before,
    get 200, each within 3 s and all within 5 s (behind bcrypt runs they would wait seconds
    each); the flood gets 401, and 503 once the checks waiting are full. SIGTERM in the flood,
    with checks waiting: status 0."""
    with tempfile.TemporaryDirectory() as work, auth_server(work, "--web.max-requests", "2") as s:
        if answer(s, "bob:builder")[0] != 200:
            return ["bob: no first scrape"]
        done, flood, lock = threading.Event(), collections.Counter(), threading.Lock()

        def client(i):
            n = 0
            while not done.is_set():
                n += 1
                status, _ = answer(s, f"{('bob', 'mallory')[i % 2]}:made up {i} {n}",
                                   path=("/metrics", "/")[i % 4 // 2])
                with lock:
                    flood[status] += 1
                if status == 503:
                    time.sleep(0.02)
        clients = [threading.Thread(target=client, args=(i,)) for i in range(40)]
        for t in clients:
            t.start()
        try:
            time.sleep(1)
            scrapes = []
            for _ in range(10):
                scrapes.append(answer(s, "bob:builder", timeout=10))
                time.sleep(0.2)
            deadline = time.monotonic() + 15  # a loaded machine: bcrypt at cost 13 slower
            while not flood[401] and time.monotonic() < deadline:
                time.sleep(0.1)
            with lock:
                answers = dict(flood)
            stopped = s.close()
        finally:
            done.set()
            for t in clients:
                t.join()
    problems = []
    if any(status != 200 or took > 3 for status, took in scrapes) or \
            sum(took for _, took in scrapes) > 5:
        problems.append(f"bob's scrapes: {[(st, round(took, 2)) for st, took in scrapes]}")
    if set(answers) != {401, 503}:
        problems.append(f"the flood's answers: {answers}")
    if stopped != 0:
        problems.append(f"SIGTERM in the flood: status {stopped}")
    return problems


def cache_keeps_verified():
    """150 wrong passwords (alice's and carol's, cost 4, cheap) before bob's first scrape and
    150 after it: his second takes no bcrypt run, under a third of his first. (Wrong passwords
    kept would fill the cache before him, or push him out.)"""
    with tempfile.TemporaryDirectory() as work, auth_server(work) as s:
        def wrong_passwords(start):
            return collections.Counter(answer(s, f"{('alice', 'carol')[n % 2]}:wrong {n}")[0]
                                       for n in range(start, start + 150))
        wrong = wrong_passwords(0)
        first, once = answer(s, "bob:builder")
        wrong += wrong_passwords(150)
        again, took = answer(s, "bob:builder")
    if first != 200 or again != 200 or set(wrong) != {401} or took > once / 3:
        return [f"bob {first} in {once:.3f} s, then {again} in {took:.3f} s; wrong {dict(wrong)}"]
    return []


def unknown_user_time():
    """An unknown user's password takes as long as a wrong one of the costliest user (bob, cost
    13, beside two at cost 4): the medians of three, each password new, within a factor of 3."""
    with tempfile.TemporaryDirectory() as work, auth_server(work) as s:
        bob, unknown = (sorted(answer(s, f"{user}:new password {n}")[1] for n in range(3))[1]
                        for user in ("bob", "mallory"))
    if not bob / 3 < unknown < bob * 3:
        return [f"a wrong password took {bob:.3f} s for bob, {unknown:.3f} s for mallory"]
    return []


def main():
    if len(sys.argv) != 5 or MODE not in ("options", "http", "tls", "auth"):
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    cases = Cases()
    if MODE == "options":
        cases.run("bad options: status 2, one line", bad_options)
        cases.run("good options: bounds taken, addresses bound as given", good_options)
        cases.run(f"no --listen: {DEFAULT_ADDRESS}", default_address)
        cases.run("an address in use: one line, status 2", address_in_use)
        cases.run("IPv6 loopback beside IPv4", ipv6_loopback)
        cases.run("bad web configuration files: status 2, one line naming the field",
                  bad_web_configs)
    elif MODE == "http":
        cases.run("paths, methods and content codings", paths_methods_codings)
        cases.run("gzip scrapes in a row, each whole", gzip_in_a_row)
        cases.run("the exporter's own metrics, and without them", exporter_metrics)
        cases.run("a slow sample: 503 past --web.max-requests at once, others served",
                  slow_sample_and_limit)
        cases.run("SIGTERM while scrapes wait: each answered, status 0", stop_while_waiting)
        cases.run("400 idle and slow connections stop no scrape", idle_and_slow_clients)
        if sys.platform.startswith("linux"):
            cases.run("the descriptor limit: raised; at it one line, no crash", descriptor_limit)
            cases.run("the descriptor limit: descriptors kept back with many listening sockets",
                      descriptors_kept_back)
    elif MODE == "auth":
        if not shutil.which("htpasswd"):
            print("htpasswd not installed (Debian: apt install apache2-utils)")
            return 77
        cases.run("made-up passwords: no scrape's place or worker, a bounded wait", made_up_passwords)
        cases.run("the cache: verified passwords only, none pushed out", cache_keeps_verified)
        cases.run("an unknown user: as long as the costliest user's wrong password",
                  unknown_user_time)
    else:
        missing = [t for t in ("openssl", "htpasswd", "prometheus") if not shutil.which(t)]
        if missing:
            print(f"{' and '.join(missing)} not installed (Debian: apt install openssl "
                  "apache2-utils prometheus)")
            return 77
        cases.run("TLS and basic authentication", tls_and_auth)
        cases.run("basic authentication over plain HTTP", auth_without_tls)
        cases.run("Prometheus scrapes over TLS with basic auth", prometheus_over_tls)
        cases.run("client certificates as client_auth_type asks; a real Prometheus with one",
                  client_certificates)
        cases.run("TLS 1.2 at least; min_version, max_version, cipher_suites", tls_versions)
    return cases.finish()


if __name__ == "__main__":
    sys.exit(main())
