#!/usr/bin/env python3
"""A hostile telemetry server against a headless real-time replay of the first level.

Three runs of `quibble --headless --realtime --replay 1`: with no server (the baseline), with a
server that floods the game ("user_info" replies, long unknown event names, cut frames holding
a token, 900 kB session replies five times a second), and with one whose session replies are
4 MiB, over the client's 1 MB limit, five times a second. Under attack the level is still won,
the run takes at most 10% longer than the baseline (plus a margin for a busy machine), peak RSS
stays under 150 MB (not checked under AddressSanitizer, whose quarantine keeps freed memory),
and the log stays small and holds no token.
"""
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import node_peer  # noqa: E402

MB = 1024 * 1024
SLOWDOWN = 1.10
MARGIN_S = 0.75
RSS_LIMIT = 150 * MB
LOG_LIMIT = 1 * MB


def run_replay(binary, assets, config, work, name, url):
    """Wall time (s), peak RSS (bytes), exit code, stdout and log text of one replay; its CPU
    time is printed."""
    data = os.path.join(work, name)
    env = dict(os.environ, QUIBBLE_ASSETS=assets, QUIBBLE_TELEMETRY_URL=url)
    out_path = os.path.join(work, name + ".out")
    with open(out_path, "w") as out:
        start = time.monotonic()
        game = subprocess.Popen([binary, "--headless", "--realtime", "--replay", "1",
                                 "--data-dir", data, "--config", config],
                                env=env, stdout=out, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(game.pid, 0)
        wall = time.monotonic() - start
    print(f"{name}: CPU {usage.ru_utime + usage.ru_stime:.2f} s")
    with open(out_path) as f:
        stdout = f.read()
    log_path = os.path.join(data, "quibble.log")
    log = open(log_path, encoding="utf-8", errors="replace").read() if os.path.exists(
        log_path) else ""
    return wall, usage.ru_maxrss * 1024, os.waitstatus_to_exitcode(status), stdout, log


def main():
    binary, assets, config, tools = sys.argv[1:5]
    missing = node_peer.missing_packages(tools)
    if missing is not None:
        return missing
    failures = []

    def check(ok, what):
        if not ok:
            failures.append(what)

    with tempfile.TemporaryDirectory() as work:
        # Nothing listens on port 1: the client keeps retrying, as with no network.
        base_wall, base_rss, code, out, _ = run_replay(binary, assets, config, work, "base",
                                                       "ws://127.0.0.1:1/socket.io/")
        print(f"baseline: {base_wall:.2f} s, {base_rss / MB:.0f} MiB")
        check(code == 0 and "won" in out.split(), f"baseline: exit {code}, output {out!r}")
        attacks = {
            "flood": ["--flood", "1", "--reply-bytes", "900000", "--reply-every", "200"],
            "oversize": ["--reply-bytes", str(4 * MB), "--reply-every", "200"],
        }
        for name, args in attacks.items():
            peer, port, _ = node_peer.start(tools, work, "bad-peer.js", args)
            try:
                wall, rss, code, out, log = run_replay(binary, assets, config, work, name,
                                                       f"ws://127.0.0.1:{port}/socket.io/")
            finally:
                peer.kill()
                peer.wait()
            print(f"{name}: {wall:.2f} s, {rss / MB:.0f} MiB, log {len(log)} bytes")
            check(code == 0 and "won" in out.split(), f"{name}: exit {code}, output {out!r}")
            check(wall <= base_wall * SLOWDOWN + MARGIN_S,
                  f"{name}: {wall:.2f} s against {base_wall:.2f} s without a server")
            if os.environ.get("QUIBBLE_SANITIZED") != "1":
                check(rss <= RSS_LIMIT, f"{name}: peak RSS {rss / MB:.0f} MiB, over "
                                        f"{RSS_LIMIT / MB:.0f} MiB (baseline {base_rss / MB:.0f})")
            check(len(log.encode()) <= LOG_LIMIT, f"{name}: the log grew to {len(log)} bytes")
            check("SECRET" not in log, f"{name}: a token reached the log")
            # The attack reached the game: otherwise the figures above prove nothing.
            sign = ("the game is behind the server" if name == "flood"
                    else "over 1000000 bytes; reconnecting")
            check(sign in log, f"{name}: no {sign!r} in the log")
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
