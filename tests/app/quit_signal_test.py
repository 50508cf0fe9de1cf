#!/usr/bin/env python3
"""SIGTERM and SIGINT stop a headless game as a service manager, `timeout` or Ctrl-C would.

The game plays at real pace against the local telemetry server until its session is open; the
signal then quits it at the end of the frame with the quit steps: the pause's "game_session"
reaches the server, the journal holds the level's start, and the exit status is 128 + the
signal. Without the game's own handler, the headless host never ended. A replay stopped on its
loading screen says so.
"""
import json
import os
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import node_peer  # noqa: E402

def events(lines_path):
    with open(lines_path) as f:
        return [e.get("event") for e in map(json.loads, f) if e.get("type") == "message"]


def wait_for(predicate, seconds):
    deadline = time.monotonic() + seconds
    while not predicate():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)
    return True


def one_run(binary, env, work, sig, lines):
    data = os.path.join(work, sig.name)
    before = len(events(lines))
    game = subprocess.Popen([binary, "--headless", "--realtime", "--data-dir", data], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        if not wait_for(lambda: "init_session" in events(lines)[before:], 20):
            return ["no init_session reached the server"]
        # Once the first level is on screen, its start is in the journal when the game has quit.
        log = os.path.join(data, "quibble.log")
        if not wait_for(lambda: "Scene loaded: GameplayScene" in open(log).read(), 20):
            return ["the first level never showed"]
        game.send_signal(sig)
        try:
            code = game.wait(timeout=10)
        except subprocess.TimeoutExpired:
            return [f"still running 10 s after {sig.name}"]
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()
    failures = []
    if code != 128 + sig.value:
        failures.append(f"exit {code}, expected {128 + sig.value}")
    if not wait_for(lambda: "game_session" in events(lines)[before:], 5):
        failures.append("no game_session reached the server")
    with open(os.path.join(data, "quibble.log"), encoding="utf-8") as f:
        if f"{sig.name}: quitting" not in f.read():
            failures.append(f"the log does not say {sig.name}")
    db = sqlite3.connect(os.path.join(data, "journal.db"))
    starts = db.execute("select count(*) from journal where name = 'level_start'").fetchone()[0]
    db.close()
    if starts != 1:
        failures.append(f"{starts} level_start rows in the journal, expected 1")
    return failures


def stopped_replay(binary, env, work):
    data = os.path.join(work, "replay")
    game = subprocess.Popen([binary, "--headless", "--realtime", "--replay", "1", "--data-dir",
                             data], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            text=True)
    # The loading screen lasts 1.5 s at real pace.
    wait_for(lambda: os.path.exists(os.path.join(data, "quibble.log")), 10)
    time.sleep(0.3)
    game.send_signal(signal.SIGTERM)
    try:
        out, err = game.communicate(timeout=10)
    except subprocess.TimeoutExpired:
        game.kill()
        game.communicate()
        return ["replay: still running 10 s after SIGTERM"]
    failures = []
    if game.returncode != 128 + signal.SIGTERM.value:
        failures.append(f"replay: exit {game.returncode}")
    if "replay: stopped by a quit signal" not in err:
        failures.append(f"replay: does not say why it stopped: {err[-300:]}")
    return failures


def main():
    binary, assets, tools = sys.argv[1:4]
    missing = node_peer.missing_packages(tools)
    if missing is not None:
        return missing
    failures = []
    with tempfile.TemporaryDirectory() as work:
        server, port, lines = node_peer.start(tools, work)
        try:
            env = dict(os.environ, QUIBBLE_ASSETS=assets,
                       QUIBBLE_TELEMETRY_URL=f"http://127.0.0.1:{port}/socket.io/")
            for sig in (signal.SIGTERM, signal.SIGINT):
                failures += [f"{sig.name}: {f}" for f in one_run(binary, env, work, sig, lines)]
            failures += stopped_replay(binary, env, work)
        finally:
            server.terminate()
            server.wait()
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
