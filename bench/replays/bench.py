#!/usr/bin/env python3
"""Replay verification figures: CPU per minute of run, the verifier pool's throughput, and
the time from a best's "Done" to its listing under a steady stream of new bests.

  bench/replays/bench.py build/quorvane build/quorvane-server [--rate 50] [--seconds 10]

Makes its replays with bot sessions in a temporary directory, starts its own score server on
a free loopback port (no --trust-clients) and stops it by its PID at the end."""
import argparse, json, os, random, resource, shutil, socket, subprocess, sys, tempfile, threading, time
import urllib.parse, urllib.request

def child_cpu():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime

def verify(game, path):
    before = child_cpu()
    out = subprocess.run([game, "--verify", path], capture_output=True, text=True, timeout=600)
    line = json.loads(out.stdout.strip().splitlines()[-1])
    return line, child_cpu() - before

def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port

def request(url, data=None):
    with urllib.request.urlopen(urllib.request.Request(url, data=data), timeout=30) as r:
        return r.read()

def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("server")
    ap.add_argument("--rate", type=float, default=50)
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--workers", type=int, default=max(1, (os.cpu_count() or 2) - 1))
    a = ap.parse_args()
    work = tempfile.mkdtemp(prefix="qv-replay-bench-")
    server = None
    try:
        # Replays: the runs of a few bot sessions.
        runs = []
        for seed in (1, 2, 3, 4):
            d = os.path.join(work, "s%d" % seed)
            subprocess.run([a.game, "--headless", "--bot", "--seed", str(seed), "--seconds", "900",
                            "--data-dir", d], check=True, capture_output=True, timeout=900)
            rd = os.path.join(d, "replays")
            runs += [os.path.join(rd, f) for f in sorted(os.listdir(rd)) if f.startswith("run-")]
        # CPU per minute of run: the slope between the shortest and the longest run.
        measured = []
        for path in runs:
            line, cpu = verify(a.game, path)
            assert line["verdict"] == "verified", (path, line)
            measured.append((line["frames"] / 3600.0, cpu, path))
        measured.sort()
        (m0, c0, _), (m1, c1, _) = measured[0], measured[-1]
        per_minute = (c1 - c0) / (m1 - m0)
        five = [x for x in measured if 4.0 <= x[0] <= 6.0] or [min(measured, key=lambda x: abs(x[0] - 5))]
        print("verification CPU: %.3f s per minute of run (slope from %.1f to %.1f min); start-up %.2f s;"
              " a %.1f-minute run %.2f s" % (per_minute, m0, m1, c0 - per_minute * m0, five[0][0], five[0][1]))
        bytes5 = open(five[0][2], "rb").read()

        port = free_port()
        base = "http://127.0.0.1:%d/" % port
        server = subprocess.Popen([a.server, "--data-dir", os.path.join(work, "server"), "--listen",
                                   "127.0.0.1:%d" % port, "--rooms", "none", "--verifier", a.game,
                                   "--verifier-workers", str(a.workers)],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            try:
                request(base + "healthz")
                break
            except Exception:
                time.sleep(0.1)
        # New bests at a steady rate: each posts its score, then its replay; "listed" is when
        # the device's status turns to verified.
        count = int(a.rate * a.seconds)
        done_at, listed_at = {}, {}
        lock = threading.Lock()
        def best(i):
            dev = "bench%06d" % i
            form = urllib.parse.urlencode({"table": "useQuorvane", "idUser": dev, "name": "B%d" % i,
                                           "avatar": "Null", "score": 1, "country": "FR",
                                           "win": 0, "lose": 0, "fail": 0}).encode()
            request(base + "PostScoreQV.php", form)
            with lock:
                done_at[dev] = time.monotonic()
            request(base + "replays?device=" + dev, bytes5)
        stop = threading.Event()
        def poll():
            # Watches every best posted so far until it leaves "pending".
            deadline = time.monotonic() + 900
            while time.monotonic() < deadline:
                with lock:
                    waiting = [d for d in done_at if d not in listed_at]
                if not waiting and stop.is_set():
                    return
                for dev in waiting:
                    status = request(base + "replays/status?device=" + dev).decode()
                    if status != "pending" and status != "none":
                        with lock:
                            listed_at[dev] = (time.monotonic(), status)
                time.sleep(0.02)
        poller = threading.Thread(target=poll)
        poller.start()
        start = time.monotonic()
        threads = []
        for i in range(count):
            delay = start + i / a.rate - time.monotonic()
            if delay > 0:
                time.sleep(delay)
            t = threading.Thread(target=best, args=(i,))
            t.start()
            threads.append(t)
        for t in threads:
            t.join()
        stop.set()
        poller.join()
        end = max(t for t, _ in listed_at.values())
        lat = sorted(listed_at[d][0] - done_at[d] for d in listed_at)
        ok = sum(1 for _, s in listed_at.values() if s.startswith("verified"))
        p = lambda q: lat[min(len(lat) - 1, int(q * len(lat)))]
        print("pool of %d verifiers: %d new bests of a %.1f-minute run at %.0f/s: %d verified, %.1f runs/s"
              " verified overall; Done to listed p50 %.2f s, p99 %.2f s, max %.2f s"
              % (a.workers, count, five[0][0], a.rate, ok, ok / (end - start), p(0.5), p(0.99), lat[-1]))
    finally:
        if server:
            server.terminate()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)

if __name__ == "__main__":
    main()
