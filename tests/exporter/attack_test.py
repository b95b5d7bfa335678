#!/usr/bin/env python3
"""velmorin-temps-exporter attacked on loopback, each attack bounded in count and time, while a
scraper on 127.0.0.1 opens a new connection every 0.25 s: every scrape must be answered
within 1 s. The attackers come from 127.0.0.2 and up.

usage: attack_test.py MODE EXPORTER PLUGIN REPO_ROOT

  halfclosed  3,000 connections from 40 addresses, each sending part of a request (or all of
              one) and shutting its side down: none is left in CLOSE-WAIT, no scrape waits.
              The per-address limit closes the 6 connections past 4 of one address; an idle
              connection is still open after 13 s (the idle time-out is 120 s)
  passwords   60 clients from 16 addresses send wrong passwords, asking for gzip: scrapers with
              right passwords never checked before are each answered within 1 s; no answer
              but a 200 is compressed. An unknown user with the costliest user's password is
              refused (and ends nothing); a hash crypt does not take is refused at start
  handshakes  TLS: 400, then 200 clients doing full handshakes at some 1,000 a second in all
              (built with the sanitizers, VT_SANITIZED=1: every scrape answered, in 10 s)

Exit status 77 (skipped) without openssl and htpasswd (passwords, handshakes), and for
handshakes on fewer than 4 cores.
"""
import collections
import multiprocessing
import os
import selectors
import shutil
import socket
import ssl
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True  # keep the source tree clean when run from ctest
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "python"))
import http_test as ht  # noqa: E402  (same arguments: MODE EXPORTER PLUGIN REPO_ROOT)
from harness import Cases  # noqa: E402

MODE = ht.MODE
SCRAPE_LIMIT = 1.0  # seconds: every scrape answered within it
# Built with the sanitizers: every allocation of GnuTLS's and libmicrohttpd's goes through
# theirs, and a full handshake costs several times what it does in the build users run.
SANITIZED = os.environ.get("VT_SANITIZED") == "1"


class Scraper:
    """A scrape every 0.25 s from 127.0.0.1 on a new connection, until stopped: SCRAPE()
    returns the status, or raises. Keeps (status or error, seconds) of each.

    The scraper is a process of its own: as a thread of this one it would wait for the
    interpreter's lock behind the attack's loop, and its times would be the attack's rather
    than the exporter's."""

    def __init__(self, scrape, limit=SCRAPE_LIMIT):
        context = multiprocessing.get_context("fork")  # SCRAPE is a closure: not picklable
        self.done = context.Event()
        self.receive, send = context.Pipe(duplex=False)
        self.process = context.Process(target=self.run, args=(scrape, send), daemon=True)
        self.results, self.limit = [], limit

    def run(self, scrape, send):
        results = []
        while not self.done.is_set():
            begin = time.monotonic()
            try:
                status = scrape()
            except (OSError, ht.http.client.HTTPException) as error:
                status = type(error).__name__
            results.append((status, time.monotonic() - begin))
            self.done.wait(0.25)
        send.send(results)

    def start(self):
        self.process.start()

    def stop(self):
        self.done.set()
        # A scrape times out after its limit and 2 s more; a scraper that has not reported
        # well after that is itself a failure, not a wait without end.
        if self.receive.poll(30):
            self.results = self.receive.recv()
        self.process.join(5)
        if self.process.is_alive():
            self.process.kill()
            return ["the scraper did not stop"]
        late = [(s, round(t, 2)) for s, t in self.results if s != 200 or t > self.limit]
        if late or len(self.results) < 4:
            return [f"{len(late)} of {len(self.results)} scrapes not 200 within "
                    f"{self.limit} s: {late[:10]}"]
        return []


def attacker_addresses(n):
    """N addresses apart from the scraper's: Linux routes all of 127/8 to loopback (macOS only
    127.0.0.1 unless aliases are added, where the attackers share the scraper's)."""
    if sys.platform.startswith("linux"):
        return [f"127.0.0.{i}" for i in range(2, 2 + n)]
    return ["127.0.0.1"]


# --- halfclosed ----------------------------------------------------------------------------

def close_wait(port):
    """The exporter's connections on PORT in CLOSE-WAIT (state 08 of /proc/net/tcp)."""
    with open("/proc/net/tcp") as f:
        return sum(1 for line in f.readlines()[1:]
                   if line.split()[1].endswith(f":{port:04X}") and line.split()[3] == "08")


def is_open(c):
    """Whether the exporter still holds connection C: nothing to read yet, no end of stream."""
    try:
        return c.recv(1, socket.MSG_DONTWAIT | socket.MSG_PEEK) != b""
    except BlockingIOError:
        return True
    except OSError:
        return False


def low_descriptors():
    import resource
    resource.setrlimit(resource.RLIMIT_NOFILE, (256, 256))


def half_closed_flood():
    """At a descriptor limit of 256 (some 220 connections, 28 an address), 3,000 connections
    in at most 6 s from 40 addresses send a partial request, a whole one or nothing, shut
    their writing side and are closed at once: the exporter closes each as it sees the end
    of stream, the scraper gets every scrape within 1 s, and at the end none is in
    CLOSE-WAIT."""
    problems = []
    pieces = (b"GET /metrics HTTP/1.1\r\nHo", b"GET / HTTP/1.1\r\nHost: x\r\n\r\n", b"")
    with ht.Server(["--listen", "127.0.0.1:0"], preexec=low_descriptors) as s:
        scraper = Scraper(lambda: s.request(timeout=3)[0])
        scraper.start()
        sent, most, addresses = 0, 0, attacker_addresses(40)
        end = time.monotonic() + 6
        try:
            while sent < 3000 and time.monotonic() < end:
                c = socket.socket()
                c.settimeout(1)
                try:
                    c.bind((addresses[sent % len(addresses)], 0))
                    c.connect(("127.0.0.1", s.port))
                    c.sendall(pieces[sent % len(pieces)])
                    c.shutdown(socket.SHUT_WR)
                except OSError:
                    pass
                finally:
                    c.close()
                sent += 1
                if sent % 250 == 0:
                    most = max(most, close_wait(s.port))
                    time.sleep(0.1)
        finally:
            time.sleep(1)
            problems += scraper.stop()
        # On a loaded machine the loops may lag behind the flood by some connections, but
        # they catch up within seconds; connections whose end of stream is missed stay for
        # the idle time-out, and pile up in the thousands past the 220 places.
        settle = time.monotonic() + 5
        left = close_wait(s.port)
        while left > 20 and time.monotonic() < settle:
            time.sleep(0.25)
            left = close_wait(s.port)
        if left > 20 or most > 500:
            problems.append(f"CLOSE-WAIT: {most} at most in the flood, {left} after it "
                            f"({sent} connections)")
    return problems


def per_address_limit():
    """At a descriptor limit of 64 (32 connections, 4 an address) 10 idle connections from one
    address: the exporter closes the 6 past the 4th, and scrapes go on."""
    def low():
        import resource
        resource.setrlimit(resource.RLIMIT_NOFILE, (64, 64))
    with ht.Server(["--listen", "127.0.0.1:0"], preexec=low) as s:
        held = []
        try:
            for _ in range(10):
                c = socket.socket()
                c.bind(("127.0.0.2", 0))
                c.connect(("127.0.0.1", s.port))
                held.append(c)
            time.sleep(1)
            still = sum(is_open(c) for c in held)
            status = s.request(timeout=3)[0]
        finally:
            for c in held:
                c.close()
    if still != 4 or status != 200:
        return [f"{still} of 10 connections from one address kept (4 wanted), scrape {status}"]
    return []


def idle_connection_kept(opened, connection):
    """CONNECTION, opened at OPENED and idle since: still held 13 s later."""
    time.sleep(max(0.0, opened + 13 - time.monotonic()))
    return [] if is_open(connection) else ["an idle connection closed before 13 s"]


# --- passwords -----------------------------------------------------------------------------

def users_config(work, users):
    config = os.path.join(work, "web.yml")
    with open(config, "w") as f:
        f.write("basic_auth_users:\n" +
                "".join(f"  {u}: '{ht.bcrypt_hash(u, p, c)}'\n" for u, p, c in users))
    return config


def wrong_passwords(port, first, stop, out):
    """15 clients (numbers FIRST to FIRST + 14) sending wrong passwords to PORT, each from one of
    16 attacker addresses, until STOP is set (at most 15 s): puts (answers, problems) in OUT.
    A process of its own, so that the scraper's time is not the time it waits for Python."""
    answers, problems, lock = collections.Counter(), [], threading.Lock()

    def client(i):
        n, source = 0, attacker_addresses(16)[i % 16]
        c = ht.http.client.HTTPConnection
        end = time.monotonic() + 15
        while not stop.is_set() and time.monotonic() < end:
            n += 1
            user = ("bob", "mallory")[i % 2]
            connection = c("127.0.0.1", port, timeout=10, source_address=(source, 0))
            try:
                connection.request("GET", "/metrics", headers={
                    **ht.basic(f"{user}:wrong {i} {n}"), "Accept-Encoding": "gzip"})
                r = connection.getresponse()
                status, coding, body = r.status, r.getheader("content-encoding"), r.read()
            except (OSError, ht.http.client.HTTPException) as error:
                status, coding, body = type(error).__name__, None, b""
            finally:
                connection.close()
            with lock:
                answers[status] += 1
                if status != 200 and (coding or not body.startswith(str(status).encode())):
                    problems.append(f"a {status} with {coding}: {body[:20]!r}")
    clients = [threading.Thread(target=client, args=(i,)) for i in range(first, first + 15)]
    for t in clients:
        t.start()
    for t in clients:
        t.join()
    out.put((dict(answers), problems[:5]))


def password_flood():
    """60 clients from 127.0.0.2 to 127.0.0.17 send wrong passwords (for a known user and an
    unknown one) as fast as they are answered. Five scrapers whose right passwords (cost 10)
    were never checked scrape in turn from 127.0.0.1: each within 1 s. Every answer other than a
    200 is plain text, whatever the client accepts."""
    users = [(f"scraper{n}", f"right {n}", 10) for n in range(5)] + [("bob", "builder", 10)]
    problems, answers, took = [], collections.Counter(), []
    gzip = {"Accept-Encoding": "gzip"}
    with tempfile.TemporaryDirectory() as work, \
            ht.Server(["--listen", "127.0.0.1:0", "--web.config.file",
                       users_config(work, users)]) as s:
        context = multiprocessing.get_context("fork")
        stop, out = context.Event(), context.Queue()
        floods = [context.Process(target=wrong_passwords, args=(s.port, first, stop, out))
                  for first in range(0, 60, 15)]
        for p in floods:
            p.start()
        try:
            time.sleep(1)
            for n in range(5):
                begin = time.monotonic()
                status, headers, _ = s.request(headers={**ht.basic(f"scraper{n}:right {n}"),
                                                        **gzip}, timeout=5)
                took.append(time.monotonic() - begin)
                if status != 200 or took[-1] > SCRAPE_LIMIT or \
                        headers.get("content-encoding") != "gzip":
                    problems.append(f"scraper{n}'s first scrape: {status} after {took[-1]:.2f} s, "
                                    f"{headers.get('content-encoding')}")
                time.sleep(0.25)
        finally:
            stop.set()
            for _ in floods:
                got, bad = out.get(timeout=30)
                answers.update(got)
                problems += bad
            for p in floods:
                p.join()
    print(f"     the scrapers' first scrapes: {[round(t, 2) for t in took]} s; the flood's "
          f"answers: {dict(answers)}")
    if set(answers) - {401, 503} or not answers[401]:
        problems.append(f"the flood's answers: {dict(answers)}")
    return problems[:12]


def unknown_user_with_known_hash():
    """mallory with bob's password (bob's hash the costliest, the one an unknown user is
    checked against): 401, and the exporter goes on."""
    users = [("alice", "a", 4), ("bob", "builder", 5)]
    with tempfile.TemporaryDirectory() as work, \
            ht.Server(["--listen", "127.0.0.1:0", "--web.config.file",
                       users_config(work, users)]) as s:
        try:
            mallory = s.request(headers=ht.basic("mallory:builder"), timeout=5)[0]
        except (OSError, ht.http.client.HTTPException) as error:
            mallory = type(error).__name__
        time.sleep(0.2)
        alive = s.proc.poll() is None
        bob = s.request(headers=ht.basic("bob:builder"), timeout=5)[0] if alive else None
    if mallory != 401 or bob != 200:
        return [f"mallory with bob's password: {mallory}; then bob: {bob}"]
    return []


def hashes_crypt_refuses():
    """Hashes of bcrypt's form that crypt does not take (a cost it has no rounds for, a salt
    of characters outside its alphabet): refused at start with status 2, one line."""
    problems = []
    for hash_ in ("$2y$99$" + "a" * 53, "$2y$10$" + "!" * 53, "$2b$04$" + "*" * 53):
        with tempfile.TemporaryDirectory() as work:
            config = os.path.join(work, "web.yml")
            with open(config, "w") as f:
                f.write(f"basic_auth_users:\n  alice: '{hash_}'\n")
            status, out, err = ht.run(["--listen", "127.0.0.1:0", "--web.config.file", config])
            if status != 2 or err.count("\n") != 1 or "basic_auth_users.alice" not in err:
                problems.append(f"{hash_[:10]}...: status {status}, stderr {err!r}")
    return problems


# --- handshakes ----------------------------------------------------------------------------

def client_hello():
    """The bytes of one TLS ClientHello: an attacker sends the same one again and again and
    makes the server do its half of a full handshake (key exchange, signature) each time,
    at no cost of its own."""
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
    context.check_hostname = False
    context.verify_mode = ssl.CERT_NONE
    # One group, P-256, the one the server puts first: offered another (X25519 by default) it
    # answers with a HelloRetryRequest, which costs it nothing.
    context.set_ecdh_curve("prime256v1")
    incoming, outgoing = ssl.MemoryBIO(), ssl.MemoryBIO()
    tls = context.wrap_bio(incoming, outgoing)
    try:
        tls.do_handshake()
    except ssl.SSLWantReadError:
        pass
    return outgoing.read()


# The random of a ServerHello that is a HelloRetryRequest (RFC 8446, 4.1.3).
RETRY_RANDOM = bytes.fromhex("cf21ad74e59a6111be1d8c021e65b891c2a211167abb8c5e079e09e2c8a8339c")


def first_flight(port, hello):
    """What the server answers HELLO with, as far as the ServerHello's random: a
    HelloRetryRequest would make the flood cost the server nothing."""
    with socket.create_connection(("127.0.0.1", port), timeout=5) as c:
        c.sendall(hello)
        answer = b""
        while len(answer) < 43:  # record header 5, handshake header 4, version 2, random 32
            piece = c.recv(4096)
            if not piece:
                break
            answer += piece
    if len(answer) < 43 or answer[0] != 0x16 or answer[5] != 0x02:
        return f"not a ServerHello: {answer[:16].hex()}"
    if answer[11:43] == RETRY_RANDOM:
        return "a HelloRetryRequest, no handshake"
    return None


def handshake_flood(port, clients, rate, seconds):
    """CLIENTS connections at a time, each sending a ClientHello, reading the server's first
    bytes and closing, then again, at most RATE a second in all, for SECONDS: the number of
    handshakes the server answered."""
    hello, sel = client_hello(), selectors.DefaultSelector()
    addresses = attacker_addresses(8)
    answered, started, n = 0, 0, 0
    begin = time.monotonic()
    end = begin + seconds

    def start():
        nonlocal started, n
        c = socket.socket()
        c.setblocking(False)
        c.bind((addresses[n % len(addresses)], 0))
        n += 1
        try:
            c.connect(("127.0.0.1", port))
        except BlockingIOError:
            pass
        sel.register(c, selectors.EVENT_WRITE, "connecting")
        started += 1

    while time.monotonic() < end:
        while len(sel.get_map()) < clients and started < rate * (time.monotonic() - begin):
            start()
        for key, _ in sel.select(timeout=0.01):
            c = key.fileobj
            if key.data == "connecting":
                try:
                    c.send(hello)
                    sel.modify(c, selectors.EVENT_READ, "waiting")
                    continue
                except OSError:
                    pass
            else:
                try:
                    answered += c.recv(65536) != b""
                except OSError:
                    pass
            sel.unregister(c)
            c.close()
    for key in list(sel.get_map().values()):
        key.fileobj.close()
    return answered


def handshake_floods():
    """400, then 200 clients doing handshakes at some 1,000 a second for 5 s each: every scrape
    over TLS (its own full handshake) answered within 1 s, and 70% of the handshakes at least
    (a pool of one loop answers some 40%).
    Built with the sanitizers, a flood that costs CPU measures the sanitizers: there every
    scrape is answered (nothing wedged or crashed), within 10 s."""
    problems = []
    with tempfile.TemporaryDirectory() as work:
        # RSA, the common kind: its signature costs the server about a millisecond of CPU a
        # handshake, so that 1,000 a second is more than one core does.
        ca, cert, key = (os.path.join(work, n) for n in ("ca.pem", "ca.pem", "ca.key"))
        ht.subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                           key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
                           "-addext", "subjectAltName=IP:127.0.0.1"], check=True,
                          capture_output=True)
        config = os.path.join(work, "web.yml")
        with open(config, "w") as f:
            f.write(f"tls_server_config:\n  cert_file: {cert}\n  key_file: {key}\n")
        with ht.Server(["--listen", "127.0.0.1:0", "--web.config.file", config]) as s:
            wrong = first_flight(s.port, client_hello())
            if wrong:
                return [f"the flood's ClientHello gets {wrong}"]
            for clients in (400, 200):
                # A run in which the machine's host took the CPU away (as a shared one does at
                # times) is run again, once: a server that cannot keep up fails both.
                for run in ("first run", "second run"):
                    late = flooded(s.port, ca, clients)
                    if not late:
                        break
                    print(f"     {clients} clients, {run}: {'; '.join(late)}")
                problems += [f"{clients} clients: {p}" for p in late]
    return problems


def flooded(port, ca, clients):
    """One flood of handshake_floods() with CLIENTS at a time: its problems."""
    wait = 10 if SANITIZED else SCRAPE_LIMIT
    scraper = Scraper(lambda: ht.https(port, ca, timeout=wait + 2)[0], wait)
    scraper.start()
    answered = handshake_flood(port, clients, 1000, 5)
    problems = scraper.stop()
    if answered < 3500 and not SANITIZED:
        problems.append(f"{answered} handshakes answered in 5 s")
    print(f"     {clients} clients: {answered} handshakes in 5 s, scrapes "
          f"{sorted(round(t, 2) for _, t in scraper.results)[-3:]} the slowest")
    return problems


def main():
    if len(sys.argv) != 5 or MODE not in ("halfclosed", "passwords", "handshakes"):
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    cases = Cases()
    if MODE == "halfclosed":
        with ht.Server(["--listen", "127.0.0.1:0"]) as idle:
            opened, connection = time.monotonic(), socket.create_connection(("127.0.0.1", idle.port))
            try:
                cases.run("half-closed connections: closed at once, no scrape waits",
                          half_closed_flood)
                cases.run("the per-address limit: 4 of 10 kept", per_address_limit)
                cases.run("an idle connection: kept past 13 s", idle_connection_kept, opened,
                          connection)
            finally:
                connection.close()
        return cases.finish()
    missing = [t for t in ("openssl", "htpasswd") if not shutil.which(t)]
    if missing:
        print(f"{' and '.join(missing)} not installed (Debian: apt install openssl apache2-utils)")
        return 77
    if MODE == "passwords":
        cases.run("a flood of wrong passwords: new scrapers answered within 1 s", password_flood)
        cases.run("an unknown user with a known user's password: 401", unknown_user_with_known_hash)
        cases.run("hashes crypt does not take: refused at start", hashes_crypt_refuses)
    else:
        # The exporter's loops take up to 4 cores; on fewer, they, the attacker and the scraper
        # share too little CPU for any server to keep up with the flood.
        cores = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else \
            os.cpu_count()
        if cores < 4:
            print(f"{cores} cores: a flood of 1,000 TLS handshakes a second needs 4 (the "
                  "exporter's loops beside the attacker and the scraper)")
            return 77
        cases.run("TLS handshake floods: every scrape within 1 s", handshake_floods)
    return cases.finish()


if __name__ == "__main__":
    sys.exit(main())
