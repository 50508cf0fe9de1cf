"""The local telemetry server (or its broken peer) for the Python suites, on 127.0.0.1."""
import json
import os
import subprocess
import time

SKIP = 77  # CTest's skip code


def missing_packages(tools):
    """None when the server's npm packages are installed, else the exit code to return: a skip,
    or a failure where scripts/test asks for every suite (QUIBBLE_REQUIRE_SUITES=1)."""
    if os.path.isdir(os.path.join(tools, "node_modules")):
        return None
    why = "tools/telemetry-server/node_modules is missing (run scripts/setup)"
    if os.environ.get("QUIBBLE_REQUIRE_SUITES") == "1":
        print("FAIL: " + why)
        return 1
    print("SKIP: " + why)
    return SKIP


def start(tools, work, script="server.js", args=()):
    """Starts the script on a free port: (process, port, path of its JSON lines)."""
    out = open(os.path.join(work, script + ".jsonl"), "w")
    peer = subprocess.Popen(["node", script, "--port", "0", *args], cwd=tools, stdout=out,
                            stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        with open(out.name) as f:
            line = f.readline()
        if line.strip():
            return peer, json.loads(line)["port"], out.name
        time.sleep(0.05)
    peer.kill()
    raise RuntimeError(f"{script} did not start")
