#!/usr/bin/env python3
"""Headless runs of the game and the services' rows they leave in journal.db.

levels: wins levels 1 to 4 in one run (the stored solutions, played through the real
end-of-level popup; the paced interstitial comes after the third and is closed by its button).
resume: a new player leaves the app and comes back; the app-open ad shows and a script closes it.
"""
import json
import os
import sqlite3
import subprocess
import sys
import tempfile

IMPRESSION_KEYS = ["ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"]


def run_game(binary, assets, config_path, args, script=None):
    """Runs the game in a fresh data directory; returns (exit code, stdout, stderr, journal rows
    as (seq, service, name, params), the stored save record)."""
    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data")
        cmd = [binary, "--headless", *args, "--data-dir", data, "--config", config_path]
        if script:
            with open(os.path.join(work, "script.txt"), "w", encoding="utf-8") as f:
                f.write(script)
            cmd += ["--script", os.path.join(work, "script.txt")]
        env = dict(os.environ, QUIBBLE_ASSETS=assets)
        env.pop("QUIBBLE_ADS_AUTOCLOSE", None)  # scripts close the ads by their buttons
        run = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=150)
        rows, save = [], None
        if os.path.exists(os.path.join(data, "journal.db")):
            db = sqlite3.connect(os.path.join(data, "journal.db"))
            rows = [(seq, service, name, json.loads(params)) for seq, service, name, params in
                    db.execute("select seq, service, name, params from journal order by seq")]
            prefs = sqlite3.connect(os.path.join(data, "prefs.db"))
            stored = prefs.execute("select value from prefs where key = 'GameSave'").fetchone()
            save = json.loads(stored[0]) if stored else None
        return run.returncode, run.stdout, run.stderr, rows, save


def check_paid_impressions(rows, check):
    """Every paid impression, banner ones included, is one ad revenue record and then one
    "ad_impression" with its six parameters in their order."""
    paid = [(n, p) for _, s, n, p in rows if s == "ads" and n.endswith("_revenue_paid")]
    revenue = [p for _, s, n, p in rows if s == "attribution" and n == "ad_revenue"]
    impressions = [p for _, s, n, p in rows if s == "analytics" and n == "ad_impression"]
    check(len(paid) == len(revenue) == len(impressions),
          f"{len(paid)} paid impressions, {len(revenue)} ad revenue records, "
          f"{len(impressions)} ad_impression events")
    for r, i in zip(revenue, impressions):
        check(list(i) == IMPRESSION_KEYS, f"ad_impression parameters: {list(i)}")
        check(i.get("ad_unit_name") == r["adUnit"] and i.get("value") == r["revenue"],
              f"ad_impression {i} does not match its revenue record {r}")
        check(r["source"] == "applovin_max_sdk" and r["currency"] == "USD", f"revenue {r}")


def paid_rows(ads, unit, revenue):
    """The attribution record and the analytics event of one paid impression of a unit (the
    game passes the SDK no placement)."""
    return [
        ("attribution", "ad_revenue",
         {"source": "applovin_max_sdk", "revenue": revenue, "currency": "USD",
          "network": ads["networkName"], "adUnit": unit, "placement": "",
          "callbackParameters": {}}),
        ("analytics", "ad_impression",
         {"ad_platform": "AppLovin", "ad_source": ads["networkName"], "ad_unit_name": unit,
          "ad_format": "", "value": revenue, "currency": "USD"}),
    ]


def check_levels(binary, assets, config, config_path, check):
    ads = config["ads"]
    inter_unit = ads["interstitialAdUnitId"]
    inter_token = config["attribution"]["eventTokens"]["interstitialShown"]
    # A new player's first four levels: 1, 5, 3 and 17 in the default play order.
    code, out, err, rows, save = run_game(binary, assets, config_path, ["--replay", "1-17"])
    if code != 0 or out.split() != ["won"] * 4:
        print(out)
        print(err[-3000:])
        check(False, f"exit {code}, wanted four 'won' lines")
        return
    check_paid_impressions(rows, check)

    # The road of the four levels, without the banner's impressions (they come with its
    # refresh, at times that depend on how long the scene loads take).
    def wanted(service, name, params):
        if service == "analytics":
            if name == "ad_impression":
                return params["ad_unit_name"] == inter_unit
            return name in ("login", "level_start", "level_win", "ad_show_interstitial")
        if service == "attribution":
            return name != "ad_revenue" or params["adUnit"] == inter_unit
        return name in ("interstitial_displayed", "interstitial_revenue_paid",
                        "interstitial_hidden")

    road = [(s, n, p) for _, s, n, p in rows if wanted(s, n, p)]
    level = [("analytics", "level_start", {"success": 1}),
             ("analytics", "level_win", {"success": 1})]
    expect = [
        ("attribution", "start", None),
        ("analytics", "login", {}),
        *level, *level, *level,
        # The show report, then the SDK's displayed event: the show event twice.
        ("analytics", "ad_show_interstitial", {"success": 1}),
        ("attribution", "event", {"eventToken": inter_token, "callbackParameters": {}}),
        ("ads", "interstitial_displayed", None),
        ("analytics", "ad_show_interstitial", {"success": 1}),
        ("ads", "interstitial_revenue_paid", None),
        *paid_rows(ads, inter_unit, ads["interstitial"]["revenue"]),
        ("ads", "interstitial_hidden", None),
        # Within the pacing interval of the first: no interstitial after the fourth level.
        *level,
    ]
    if check_road(road, expect, check):
        start = road[0][2]
        check(start["appToken"] == config["attribution"]["appToken"] and
              start["environment"] == "production", f"attribution start: {start}")
    check(save and save["level"] == 4, f"saved record {save}, wanted the level counter at 4")


def check_road(road, expect, check):
    """The rows (service, name, params) against the expected ones; a None params is not
    compared. True when the names matched."""
    got = [(s, n) for s, n, _ in road]
    if got != [(s, n) for s, n, _ in expect]:
        check(False, "rows in order:\n  " + "\n  ".join(f"{s} {n}" for s, n in got))
        return False
    for (s, n, p), (_, _, want) in zip(road, expect):
        if want is not None:
            check(p == want, f"{s} {n}: {p}, wanted {want}")
    return True


def check_resume(binary, assets, config, config_path, check):
    ads = config["ads"]
    unit = ads["appOpenAdUnitId"]
    countdown = ads["appOpen"]["countdownSeconds"]
    # A new player (level counter 0, below levelShowAOA) leaves the app and comes back; the
    # close button shows once the countdown is over.
    script = f"5 pause\n5.5 resume\n{5.6 + countdown} click AdCloseButton\n"
    code, out, err, rows, _ = run_game(binary, assets, config_path,
                                       ["--seconds", str(7 + countdown)], script)
    if code != 0:
        print(err[-3000:])
        check(False, f"exit {code}")
        return
    check_paid_impressions(rows, check)
    road = [(s, n, p) for _, s, n, p in rows
            if (s == "ads" and n.startswith("app_open_")) or
            (s == "attribution" and n == "ad_revenue") or
            (s == "analytics" and n == "ad_impression")]
    check_road(road, [
        # Asked for at the SDK's start, when none was loaded yet.
        ("ads", "app_open_loaded", None),
        ("ads", "app_open_displayed", None),
        ("ads", "app_open_revenue_paid", None),
        *paid_rows(ads, unit, ads["appOpen"]["revenue"]),
        ("ads", "app_open_hidden", None),
        # The close asks for the next one.
        ("ads", "app_open_loaded", None),
    ], check)


def main():
    mode, binary, assets, config_path = sys.argv[1:5]
    with open(config_path, encoding="utf-8") as f:
        config = json.load(f)
    failures = []

    def check(ok, message):
        if not ok:
            failures.append(message)

    {"levels": check_levels, "resume": check_resume}[mode](binary, assets, config, config_path,
                                                           check)
    for f in failures:
        print("FAIL:", f)
    if failures:
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
