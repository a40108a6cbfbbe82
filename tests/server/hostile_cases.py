#!/usr/bin/env python3
"""One table of hostile cases against a real quorvane-server process on loopback.

  hostile_cases.py SERVER [--strict] [--pg] [--nginx] [--only NAME,...]

Each case runs while a polite client asks the world list on a keep-alive connection every
10 ms; the case checks its own answers, the polite client's p99 latency and the server's
largest RSS. Without --strict the latency and memory bounds only catch a frozen or
ballooning server (sanitized builds are slow and large); --strict holds the budgets the
README quotes (RSS under 300 MB, polite p99 under 10 ms) and is meant for Release builds.
--pg adds the stalled-database case on a PostgreSQL cluster of its own (needs root and the
postgresql package); --nginx adds slow video sharing through the shipped nginx front
(deploy/nginx/quorvane.conf, pointed at the server under test). Prints one row per case; exits 1 when any case fails.
"""
import argparse
import hashlib
import os
import re
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import zlib

HOST = "127.0.0.1"
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LIST_BODY = b"table=useQuorvane&limit=30"
MB = 1024 * 1024


def http(port, method, target, body=b"", headers=None, timeout=15):
    """One request on its own connection: (status, headers, body)."""
    s = socket.create_connection((HOST, port), timeout=timeout)
    try:
        head = f"{method} {target} HTTP/1.1\r\nHost: {HOST}\r\nConnection: close\r\n"
        for k, v in (headers or {}).items():
            head += f"{k}: {v}\r\n"
        head += f"Content-Length: {len(body)}\r\n\r\n"
        s.sendall(head.encode() + body)
        return read_answer(s)
    finally:
        s.close()


def read_answer(s, rate=None):
    """Reads one answer; with `rate` (bytes/s) the body is read no faster than that."""
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = s.recv(65536)
        if not chunk:
            raise ConnectionError("closed before the head ended")
        data += chunk
    head, rest = data.split(b"\r\n\r\n", 1)
    lines = head.decode("latin-1").split("\r\n")
    status = int(lines[0].split()[1])
    headers = {}
    for line in lines[1:]:
        k, _, v = line.partition(":")
        headers[k.strip().lower()] = v.strip()
    length = int(headers.get("content-length", "0"))
    body = bytearray(rest)
    began = time.monotonic()
    while len(body) < length:
        chunk = s.recv(min(16384, length - len(body)))
        if not chunk:
            raise ConnectionError(f"closed after {len(body)} of {length} body bytes")
        body += chunk
        if rate:
            ahead = len(body) / rate - (time.monotonic() - began)
            if ahead > 0:
                time.sleep(ahead)
    return status, headers, bytes(body)


def form(fields):
    return urllib.parse.urlencode(fields).encode()


def png(width, height, depth=8, rows=None):
    """An RGBA PNG; `rows` gives the raw pixel rows, else a gradient."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    ihdr = struct.pack(">IIBBBBB", width, height, depth, 6, 0, 0, 0)
    z = zlib.compressobj(9)
    idat = b""
    row_bytes = width * 4 * depth // 8
    for y in range(height):
        row = rows(y) if rows else bytes((x + y) & 0xFF for x in range(row_bytes))
        idat += z.compress(b"\0" + row)
    idat += z.flush()
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", idat) + chunk(b"IEND", b"")


def bomb():
    """About 130 KB declaring 4096 x 4096 at 16 bits: some 200 MB once decoded."""
    zero = bytes(4096 * 8)
    return png(4096, 4096, 16, rows=lambda y: zero)


def fake_mp4(size, seed=0):
    head = b"\0\0\0\x18ftypisom\0\0\x02\0isomiso2"
    block = hashlib.sha256(str(seed).encode()).digest() * 2048  # 64 KiB
    body = bytearray(head)
    while len(body) < size:
        body += block
    return bytes(body[:size])


class Server:
    def __init__(self, binary, data_dir, db=None):
        # The HTTP layer is under test: posts are listed as they come, as with the game's own
        # server, not once a replay verifies.
        args = [binary, "--listen", f"{HOST}:0", "--rooms", "none", "--data-dir", data_dir,
                "--trust-clients"]
        if db:
            args += ["--db", db]
        env = dict(os.environ)
        # A sanitized build keeps freed memory aside; a small quarantine keeps RSS meaningful.
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + \
            ":quarantine_size_mb=8:allocator_release_to_os_interval_ms=500"
        self.proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     env=env, text=True)
        self.stderr = []
        line = self.proc.stdout.readline()
        m = re.search(r"score server at http://[^:]+:(\d+)/", line)
        if not m:
            self.proc.kill()
            raise RuntimeError("server did not start: " + line + self.proc.stderr.read())
        self.port = int(m.group(1))
        threading.Thread(target=self._drain, daemon=True).start()

    def _drain(self):
        for line in self.proc.stderr:
            self.stderr.append(line)

    def rss(self):
        try:
            with open(f"/proc/{self.proc.pid}/status") as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        return int(line.split()[1]) * 1024
        except OSError:
            pass
        return 0

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


class Polite(threading.Thread):
    """World lists on one keep-alive connection, every 10 ms; notes each answer's time and
    the server's RSS."""

    def __init__(self, server):
        super().__init__(daemon=True)
        self.server = server
        self.times, self.failures, self.rss_max, self.why = [], 0, 0, ""
        self.halt = threading.Event()

    def run(self):
        s = None
        request = (f"POST /GetScoreQV.php HTTP/1.1\r\nHost: {HOST}\r\n"
                   "Content-Type: application/x-www-form-urlencoded\r\n"
                   f"Content-Length: {len(LIST_BODY)}\r\n\r\n").encode() + LIST_BODY
        while not self.halt.is_set():
            self.rss_max = max(self.rss_max, self.server.rss())
            began = time.monotonic()
            try:
                reused = s is not None
                if s is None:
                    s = socket.create_connection((HOST, self.server.port), timeout=5)
                s.sendall(request)
                try:
                    status, _, _ = read_answer(s)
                except ConnectionError:
                    if not reused:
                        raise
                    # A keep-alive connection may be closed between requests (nginx does after
                    # 1,000): ask again on a new one, as any client would.
                    s.close()
                    s = socket.create_connection((HOST, self.server.port), timeout=5)
                    s.sendall(request)
                    status, _, _ = read_answer(s)
                if status != 200:
                    self.failures += 1
                    self.why = f"status {status}"
            except OSError as e:
                self.failures += 1
                self.why = str(e)
                if s:
                    s.close()
                s = None
            self.times.append(time.monotonic() - began)
            self.halt.wait(0.01)
        if s:
            s.close()

    def p99(self):
        if not self.times:
            return float("inf")
        t = sorted(self.times)
        return t[min(len(t) - 1, int(len(t) * 0.99))]


class Table:
    def __init__(self, strict):
        self.strict, self.rows, self.failed = strict, [], False

    def run(self, name, server, fn, rss_growth_max=150 * MB):
        polite = Polite(server)
        base = server.rss()
        polite.start()
        began = time.monotonic()
        try:
            problems = fn() or []
        except Exception as e:  # a case that breaks is a failed case, not a crash
            problems = [f"{type(e).__name__}: {e}"]
        polite.halt.set()
        polite.join()
        seconds = time.monotonic() - began
        p99, rss = polite.p99() * 1000, max(polite.rss_max, server.rss())
        if self.strict:
            if p99 >= 10:
                problems.append(f"polite p99 {p99:.1f} ms is not under 10 ms")
            if rss >= 300 * MB:
                problems.append(f"RSS {rss / MB:.0f} MB is not under 300 MB")
        else:
            if p99 >= 250:
                problems.append(f"polite p99 {p99:.0f} ms: the server stalls")
            if rss - base >= rss_growth_max:
                problems.append(f"RSS grew {(rss - base) / MB:.0f} MB")
        if polite.failures:
            problems.append(f"{polite.failures} polite lists failed (last: {polite.why})")
        ok = not problems
        self.failed |= not ok
        print(f"{'ok  ' if ok else 'FAIL'} {name:<34} {seconds:5.1f} s  polite p99 {p99:6.2f} ms "
              f"({len(polite.times)} lists)  RSS max {rss / MB:6.1f} MB" +
              ("" if ok else "\n       " + "\n       ".join(problems)), flush=True)


def login(port, name, picture, token=None):
    headers = {"Content-Type": "image/png"}
    if token:
        headers["Authorization"] = "Bearer " + token
    return http(port, "POST", "/graph/dialog/login?first_name=" + urllib.parse.quote(name),
                picture, headers)


def token_of(answer):
    m = re.search(rb'"access_token":"([0-9a-f]+)"', answer[2])
    return m.group(1).decode() if m else None


def parallel(n, fn):
    results = [None] * n

    def one(i):
        try:
            results[i] = fn(i)
        except Exception as e:
            results[i] = e
    threads = [threading.Thread(target=one, args=(i,)) for i in range(n)]
    for t in threads:
        t.start()
    for t in threads:
        t.join(60)
    return results


def upload(port, device, body, rate=None, name="Quorvane", score="4321"):
    s = socket.create_connection((HOST, port), timeout=30)
    try:
        target = f"/videos?device={device}&name={urllib.parse.quote(name)}&score={score}"
        s.sendall((f"POST {target} HTTP/1.1\r\nHost: {HOST}\r\nContent-Type: video/mp4\r\n"
                   f"Content-Length: {len(body)}\r\nConnection: close\r\n\r\n").encode())
        began, sent = time.monotonic(), 0
        piece = 16384
        while sent < len(body):
            s.sendall(body[sent:sent + piece])
            sent += piece
            if rate:
                ahead = sent / rate - (time.monotonic() - began)
                if ahead > 0:
                    time.sleep(ahead)
        return read_answer(s)
    finally:
        s.close()


def slow_reader(port, target, rcvbuf=32768):
    s = socket.socket()
    s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, rcvbuf)
    s.settimeout(30)
    s.connect((HOST, port))
    s.sendall(f"GET {target} HTTP/1.1\r\nHost: {HOST}\r\nConnection: close\r\n\r\n".encode())
    return s


def device(i):
    return f"{i:032x}"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("server")
    ap.add_argument("--strict", action="store_true")
    ap.add_argument("--pg", action="store_true")
    ap.add_argument("--nginx", action="store_true")
    ap.add_argument("--only", default="")
    args = ap.parse_args()
    only = set(filter(None, args.only.split(",")))
    want = lambda name: not only or name in only  # noqa: E731
    table = Table(args.strict)
    work = tempfile.mkdtemp(prefix="qv-hostile-")
    os.chmod(work, 0o711)  # the database cluster runs as its own user
    data = os.path.join(work, "data")
    a = Server(args.server, data)
    servers = [a]
    try:
        run_cases(table, want, args, a, data, servers, work)
    finally:
        for s in servers:
            s.stop()
        subprocess.run(["rm", "-rf", work])
    sys.exit(1 if table.failed else 0)


def run_cases(table, want, args, a, data, servers, work):
    tokens = []
    slow = fake_mp4(3 * MB // 2, seed=1)
    rate = 256 * 1024

    if want("accounts"):
        def accounts():
            nonlocal a
            b = Server(args.server, data)
            servers.append(b)
            made = 0
            picture = png(8, 8)
            for i in range(30):
                answer = login((a if i % 2 else b).port, f"P{i}", picture)
                if answer[0] == 200:
                    made += 1
                    tokens.append(token_of(answer))
            problems = [] if made == 20 else [f"{made} new accounts across two processes, not 20"]
            a.stop()
            servers.remove(a)
            a = Server(args.server, data)
            servers.insert(0, a)
            if login(a.port, "After restart", picture)[0] != 429:
                problems.append("a restart forgot the new-account count")
            b.stop()
            servers.remove(b)
            return problems
        # The first process is replaced midway; the polite client follows the second.
        holder = Server(args.server, data)
        servers.append(holder)
        table.run("new accounts across two processes", holder, accounts)
        holder.stop()
        servers.remove(holder)

    if want("pictures"):
        def pictures():
            problems = []
            picture = bomb()
            bombs = parallel(24, lambda i: login(a.port, f"B{i}", picture))
            bad = [r for r in bombs if not isinstance(r, tuple) or r[0] != 400]
            if bad:
                problems.append(f"{len(bad)} picture bombs not refused with 400: {bad[:2]}")
            if tokens:
                again = parallel(8, lambda i: login(a.port, f"P{i}", big, tokens[i % len(tokens)]))
                bad = [r for r in again if not isinstance(r, tuple) or r[0] != 200]
                if bad:
                    problems.append(f"{len(bad)} 512x512 log-ins not accepted: {bad[:2]}")
                over = parallel(8, lambda i: login(a.port, f"N{i}", big))
                bad = [r for r in over if not isinstance(r, tuple) or r[0] != 429]
                if bad:
                    problems.append(f"{len(bad)} log-ins past the account limit not 429")
            return problems
        big = png(512, 512)
        table.run("picture bombs and big pictures", a, pictures, rss_growth_max=100 * MB)

    if want("friend-codes"):
        def guessing():
            token = tokens[0] if tokens else None
            if not token:
                return ["no account to guess with"]
            answers = []
            for i in range(200):
                answers.append(http(a.port, "POST", "/graph/me/friends",
                                    form({"code": f"ZZ{i:06d}"}),
                                    {"Authorization": "Bearer " + token,
                                     "Content-Type": "application/x-www-form-urlencoded"})[0])
            tried = sum(1 for s in answers if s != 429)
            return [] if tried <= 20 else [f"{tried} of 200 friend-code guesses were looked up"]
        table.run("friend-code guessing", a, guessing)

    video_id = None
    if want("slow-upload") or want("slow-download"):
        def slow_upload():
            nonlocal video_id
            status, _, body = upload(a.port, device(1), slow, rate=rate)
            if status != 200 or not re.fullmatch(rb"[0-9a-f]{32}", body):
                return [f"upload at 256 KiB/s answered {status} {body[:80]!r}"]
            video_id = body.decode()
            return []
        table.run("video upload at 256 KiB/s", a, slow_upload)

    if want("slow-download") and video_id:
        def slow_download():
            s = slow_reader(a.port, f"/videos/{video_id}.mp4")
            try:
                status, _, body = read_answer(s, rate=rate)
            finally:
                s.close()
            if status != 200 or body != slow:
                return [f"download at 256 KiB/s: {status}, {len(body)} of {len(slow)} bytes"]
            return []
        table.run("video download at 256 KiB/s", a, slow_download)

    if want("held-downloads"):
        def held():
            big = fake_mp4(60 * MB, seed=2)
            status, _, body = upload(a.port, device(2), big)
            if status != 200:
                return [f"60 MiB upload answered {status} {body[:80]!r}"]
            holders = [slow_reader(a.port, f"/videos/{body.decode()}.mp4", 8192) for _ in range(16)]
            for h in holders:
                h.recv(1024)
            time.sleep(3)
            for h in holders:
                h.close()
            return []
        table.run("16 held downloads of 60 MiB", a, held, rss_growth_max=100 * MB)

    if want("read-your-writes"):
        def after_done():
            problems = []
            for i in range(40):
                best = 900000 + i
                status, _, body = http(a.port, "POST", "/PostScoreQV.php", form({
                    "table": "useQuorvane", "idUser": f"ryw-{i}", "name": f"Best{i}",
                    "avatar": "Null", "score": best, "country": "VN", "win": 0, "lose": 0,
                    "fail": 0}), {"Content-Type": "application/x-www-form-urlencoded"})
                if body != b"Done":
                    problems.append(f"post {i}: {status} {body!r}")
                    break
                _, _, listed = http(a.port, "POST", "/GetScoreQV.php", LIST_BODY,
                                    {"Content-Type": "application/x-www-form-urlencoded"})
                if not listed.startswith(f"Best{i};Null;{best}".encode()):
                    problems.append(f"list after Done {i} starts {listed[:40]!r}")
                    break
            return problems
        table.run("a list right after Done", a, after_done)

    if args.nginx and want("nginx-videos"):
        nginx_case(table, a, work)

    if args.pg and want("pg-stall"):
        pg_case(table, args, work, servers)


class Front:
    """The shipped nginx front before `server`, on a port of its own."""

    def __init__(self, server, work):
        self.server = server
        root = os.path.join(work, "nginx")
        os.makedirs(root, exist_ok=True)
        probe = socket.socket()
        probe.bind((HOST, 0))
        self.port = probe.getsockname()[1]
        probe.close()
        with open(os.path.join(ROOT, "deploy/nginx/quorvane.conf")) as f:
            site = f.read()
        site = re.sub(r"upstream quorvane_score \{.*?keepalive ",
                      f"upstream quorvane_score {{\n    server {HOST}:{server.port} "
                      "max_fails=3 fail_timeout=5s;\n    keepalive ", site, flags=re.S)
        site = site.replace("listen [::]:80;", "").replace("listen 80;", f"listen {HOST}:{self.port};")
        site = re.sub(r"proxy_cache_path \S+", f"proxy_cache_path {root}/cache", site)
        conf = os.path.join(root, "nginx.conf")
        with open(conf, "w") as f:
            f.write(f"pid {root}/nginx.pid;\nerror_log {root}/error.log;\nworker_processes 2;\n"
                    "events { worker_connections 1024; }\nhttp {\n"
                    f"access_log off;\nclient_body_temp_path {root}/body;\n"
                    f"proxy_temp_path {root}/proxy;\nfastcgi_temp_path {root}/f;\n"
                    f"uwsgi_temp_path {root}/u;\nscgi_temp_path {root}/s;\n{site}\n}}\n")
        binary = next((b for b in ("/usr/sbin/nginx", "/usr/bin/nginx") if os.path.exists(b)), None)
        if not binary:
            raise FileNotFoundError("nginx is not installed")
        self.proc = subprocess.Popen([binary, "-p", root, "-c", conf, "-g", "daemon off;"],
                                     stderr=subprocess.PIPE)
        for _ in range(100):
            try:
                socket.create_connection((HOST, self.port), timeout=1).close()
                return
            except OSError:
                time.sleep(0.05)
        self.stop()
        raise RuntimeError("nginx did not start")

    def rss(self):
        return self.server.rss()

    def stop(self):
        self.proc.terminate()
        self.proc.wait(10)


def nginx_case(table, a, work):
    try:
        front = Front(a, work)
    except (OSError, RuntimeError) as e:
        print(f"skip video sharing through nginx: {e}")
        return
    rate = 256 * 1024

    def through_nginx():
        problems = []
        body = fake_mp4(3 * MB // 2, seed=3)
        ups = parallel(2, lambda i: upload(front.port, device(10 + i), body, rate=rate))
        ids = [r[2].decode() for r in ups if isinstance(r, tuple) and r[0] == 200]
        if len(ids) != 2:
            return [f"uploads through nginx at 256 KiB/s: {ups}"]

        def down(i):
            s = slow_reader(front.port, f"/videos/{ids[i]}.mp4")
            try:
                return read_answer(s, rate=rate)
            finally:
                s.close()
        downs = parallel(2, down)
        for r in downs:
            if not isinstance(r, tuple) or r[0] != 200 or r[2] != body:
                problems.append(f"download through nginx at 256 KiB/s: {str(r)[:80]}")
        status, _, _ = http(front.port, "POST", "/graph/dialog/login?first_name=Photo",
                            png(128, 128) + bytes(20 * 1024), {"Content-Type": "image/png"})
        if status == 413:
            problems.append("nginx refused a 24 KB log-in picture")
        return problems
    try:
        table.run("two slow video shares through nginx", front, through_nginx)
    finally:
        front.stop()


def pg_case(table, args, work, servers):
    probe = socket.socket()
    probe.bind((HOST, 0))
    port = probe.getsockname()[1]
    probe.close()
    pg_dir = os.path.join(work, "pg")
    env = dict(os.environ, QV_PG_DIR=pg_dir, QV_PG_PORT=str(port))
    started = subprocess.run(["bash", os.path.join(ROOT, "scripts/start-postgres.sh")], env=env,
                             capture_output=True, text=True)
    if started.returncode != 0:
        print("skip PostgreSQL stopped for 10 s: " + started.stderr.strip().splitlines()[-1])
        return
    url = started.stdout.strip()
    data_dir = os.path.join(pg_dir, "data")
    c = Server(args.server, os.path.join(work, "data-pg"), db=url)
    servers.append(c)

    def cluster_pids():
        with open(os.path.join(data_dir, "postmaster.pid")) as f:
            master = int(f.readline())
        pids = [master]
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    with open(f"/proc/{entry}/stat") as f:
                        if int(f.read().rsplit(")", 1)[1].split()[1]) == master:
                            pids.append(int(entry))
                except (OSError, ValueError, IndexError):
                    pass
        return pids

    def stalled():
        problems = []
        http(c.port, "POST", "/GetScoreQV.php", LIST_BODY)  # the list the polite client reads
        pids = cluster_pids()
        for pid in pids:
            os.kill(pid, signal.SIGSTOP)
        try:
            end = time.monotonic() + 10
            time.sleep(1.5)  # the health probe in flight is late by now
            while time.monotonic() < end:
                began = time.monotonic()
                try:
                    status, _, _ = http(c.port, "GET", "/healthz", timeout=2)
                except OSError as e:
                    status = str(e)
                took = time.monotonic() - began
                if status != 503 or took >= 1:
                    problems.append(f"healthz during the stall: {status} after {took:.2f} s")
                    break
                status, _, _ = http(c.port, "GET", "/metrics", timeout=2)
                if status != 200:
                    problems.append(f"metrics during the stall: {status}")
                    break
                time.sleep(1)
        finally:
            for pid in pids:
                os.kill(pid, signal.SIGCONT)
        for _ in range(50):
            if http(c.port, "GET", "/healthz")[0] == 200:
                break
            time.sleep(0.2)
        else:
            problems.append("healthz did not recover after the stall")
        return problems
    try:
        table.run("PostgreSQL stopped for 10 s", c, stalled)
    finally:
        c.stop()
        servers.remove(c)
        bin_dir = sorted(p for p in os.listdir("/usr/lib/postgresql"))[-1]
        subprocess.run(["runuser", "-u", "postgres", "--",
                        f"/usr/lib/postgresql/{bin_dir}/bin/pg_ctl", "-D", data_dir, "stop",
                        "-m", "fast"], capture_output=True)


if __name__ == "__main__":
    main()
