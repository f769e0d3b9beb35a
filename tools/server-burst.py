#!/usr/bin/env python3
"""New submissions at a steady rate against the leaderboard server, over the loopback.

Makes COUNT different replays (the bot's game on COUNT seeds), starts a server on a free port
over a temporary SQLite file, and sends each replay once, from its own player, at RATE a
second. Every submission is answered at once: 201 once played back and recorded, or 429 with
Retry-After when the verification queue is full. Then each refused-for-now one is sent again
after its Retry-After until all are recorded, and the board must hold exactly COUNT players:
nothing lost, nothing doubled.

    tools/server-burst.py BUILD_DIR [--count 200] [--rate 200] [--workers N] [--queue 32]
"""
import argparse
import concurrent.futures
import http.client
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time


def make_replays(game, folder, count, jobs):
    def one(seed):
        data = os.path.join(folder, f"run-{seed}")
        subprocess.run([game, "--headless", "--fast", "--games", "1", "--revive", "never",
                        "--seed", str(seed), "--data-dir", data],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True,
                       env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        with open(os.path.join(data, "replays", "best.replay"), "rb") as f:
            return f.read()
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        return list(pool.map(one, range(1, count + 1)))


def post(port, player, replay):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=120)
    started = time.monotonic()
    connection.request("POST", "/v1/scores?board=best", body=replay,
                       headers={"Authorization": "Bearer %064x" % (1000 + player)})
    answer = connection.getresponse()
    answer.read()
    retry = float(answer.getheader("Retry-After") or 1)
    connection.close()
    return answer.status, time.monotonic() - started, retry


def board_count(port):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    connection.request("GET", "/v1/boards/best?limit=1")
    return json.loads(connection.getresponse().read())["count"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--count", type=int, default=200)
    parser.add_argument("--rate", type=float, default=200)
    parser.add_argument("--workers", type=int, default=0)
    parser.add_argument("--queue", type=int, default=32)
    parser.add_argument("--jobs", type=int, default=6, help="games run at once to make replays")
    args = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="hexfall-burst-")
    server = None
    try:
        made = time.monotonic()
        replays = make_replays(os.path.join(args.build, "bin", "hexfall"), folder, args.count,
                               args.jobs)
        print(f"made {len(set(replays))} different replays in {time.monotonic() - made:.1f} s")
        command = [os.path.join(args.build, "bin", "hexfall-server"), "--port", "0",
                   "--database", os.path.join(folder, "scores.db"), "--queue", str(args.queue),
                   "--address-per-second", "1000000", "--address-burst", "1000000",
                   "--key-per-minute", "1000000", "--key-burst", "1000000"]
        if args.workers:
            command += ["--workers", str(args.workers)]
        server = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
        port = int(re.search(r"listening on [^:]*:(\d+)", server.stdout.readline()).group(1))

        answers = {}
        lock = threading.Lock()

        def send(player):
            status, seconds, retry = post(port, player, replays[player])
            with lock:
                answers[player] = (status, seconds, retry)

        started = time.monotonic()
        with concurrent.futures.ThreadPoolExecutor(256) as pool:
            for player in range(args.count):
                # A steady rate: each one leaves at its own time, whatever the answers do.
                delay = started + player / args.rate - time.monotonic()
                if delay > 0:
                    time.sleep(delay)
                pool.submit(send, player)
            sent = time.monotonic() - started
        answered = time.monotonic() - started
        statuses = {}
        for status, _, _ in answers.values():
            statuses[status] = statuses.get(status, 0) + 1
        latencies = sorted(seconds for status, seconds, _ in answers.values() if status == 429)
        print(f"sent {args.count} in {sent:.2f} s ({args.count / sent:.0f} a second); all answered "
              f"after {answered:.2f} s: " +
              ", ".join(f"{n} x {s}" for s, n in sorted(statuses.items())))
        if latencies:
            print(f"429 answered in {1000 * latencies[len(latencies) // 2]:.1f} ms (median), "
                  f"{1000 * latencies[int(len(latencies) * 0.99)]:.1f} ms (p99)")
        recorded_first = statuses.get(201, 0)

        # The clients' side of a full queue: each waits its Retry-After and sends again.
        waiting = [p for p, (s, _, _) in answers.items() if s == 429]
        rounds = 0
        while waiting:
            rounds += 1
            time.sleep(max(answers[p][2] for p in waiting))
            with concurrent.futures.ThreadPoolExecutor(64) as pool:
                list(pool.map(send, waiting))
            waiting = [p for p in waiting if answers[p][0] == 429]
        drained = time.monotonic() - started
        others = [s for s, _, _ in answers.values() if s not in (200, 201)]
        count = board_count(port)
        print(f"all recorded after {drained:.1f} s ({rounds} rounds of retries): "
              f"{args.count / drained:.1f} new scores verified a second; "
              f"{recorded_first} recorded at the first try")
        print(f"board holds {count} of {args.count} players; answers other than 200/201 at the "
              f"end: {len(others)}")
        return 0 if count == args.count and not others else 1
    finally:
        if server:
            server.terminate()
            server.wait()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
