#!/usr/bin/env python3
"""The first "init_session" of a launch carries the real version code and attribution id.

The local telemetry server on loopback answers the handshake before the game's first frame,
where the SDK is initialised; the session must wait for it. The deployment's version name is
"1.7.0" (version code 7, not the default 1). Three launches, since the handshake races the
first frame.
"""
import json
import os
import subprocess
import sys
import tempfile
import time

SKIP = 77  # CTest's skip code


def start_server(tools, work):
    out = open(os.path.join(work, "server.jsonl"), "w")
    server = subprocess.Popen(["node", "server.js", "--port", "0"], cwd=tools, stdout=out,
                              stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        with open(out.name) as f:
            line = f.readline()
        if line.strip():
            return server, json.loads(line)["port"], out.name
        time.sleep(0.05)
    server.kill()
    raise RuntimeError("the telemetry server did not start")


def sessions(lines_path):
    out = []
    with open(lines_path) as f:
        for line in f:
            entry = json.loads(line)
            if entry.get("type") == "message" and entry.get("event") == "init_session":
                out.append(entry["args"][0])
    return out


def main():
    binary, assets, config, tools = sys.argv[1:5]
    if not os.path.isdir(os.path.join(tools, "node_modules")):
        why = "tools/telemetry-server/node_modules is missing (run scripts/setup)"
        if os.environ.get("QUIBBLE_REQUIRE_SUITES") == "1":
            print("FAIL: " + why)
            return 1
        print("SKIP: " + why)
        return SKIP
    failures = []
    with tempfile.TemporaryDirectory() as work:
        with open(config) as f:
            settings = json.load(f)
        settings["versionName"] = "1.7.0"
        settings["remoteConfig"]["source"] = os.path.join(os.path.dirname(config),
                                                          settings["remoteConfig"]["source"])
        config_path = os.path.join(work, "config.json")
        with open(config_path, "w") as f:
            json.dump(settings, f)
        server, port, lines = start_server(tools, work)
        try:
            env = dict(os.environ, QUIBBLE_ASSETS=assets,
                       QUIBBLE_TELEMETRY_URL=f"http://127.0.0.1:{port}/socket.io/")
            for run in range(3):
                before = len(sessions(lines))
                game = subprocess.run([binary, "--headless", "--realtime", "--seconds", "1",
                                       "--data-dir", os.path.join(work, f"data{run}"),
                                       "--config", config_path],
                                      env=env, capture_output=True, text=True, timeout=60)
                if game.returncode != 0:
                    failures.append(f"run {run}: exit {game.returncode}: {game.stderr[-500:]}")
                    continue
                deadline = time.monotonic() + 5
                while len(sessions(lines)) == before and time.monotonic() < deadline:
                    time.sleep(0.05)
                new = sessions(lines)[before:]
                if not new:
                    failures.append(f"run {run}: no init_session reached the server")
                    continue
                first = new[0]
                if first.get("version") != 7:
                    failures.append(f"run {run}: first init_session has version "
                                    f"{first.get('version')}, expected 7")
                if not isinstance(first.get("advertId"), str) or not first["advertId"]:
                    failures.append(f"run {run}: first init_session has advertId "
                                    f"{first.get('advertId')!r}")
        finally:
            server.terminate()
            server.wait()
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
