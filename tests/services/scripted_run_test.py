#!/usr/bin/env python3
"""Wins levels 1 to 4 in one headless run (the stored solutions, played through the real
end-of-level popup; the paced interstitial comes after the third and is closed by its button)
and checks the analytics, attribution and ad rows that the run leaves in journal.db."""
import json
import os
import sqlite3
import subprocess
import sys
import tempfile

IMPRESSION_KEYS = ["ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"]


def main():
    binary, assets, config_path = sys.argv[1:4]
    with open(config_path, encoding="utf-8") as f:
        config = json.load(f)
    ads = config["ads"]
    inter_unit = ads["interstitialAdUnitId"]
    inter_token = config["attribution"]["eventTokens"]["interstitialShown"]

    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data")
        env = dict(os.environ, QUIBBLE_ASSETS=assets)
        env.pop("QUIBBLE_ADS_AUTOCLOSE", None)
        run = subprocess.run([binary, "--headless", "--replay", "0-3", "--data-dir", data,
                              "--config", config_path], env=env, capture_output=True,
                             text=True, timeout=150)
        if run.returncode != 0 or run.stdout.split() != ["won"] * 4:
            print(run.stdout)
            print(run.stderr[-3000:])
            print(f"FAIL: exit {run.returncode}, wanted four 'won' lines")
            return 1
        db = sqlite3.connect(os.path.join(data, "journal.db"))
        rows = [(seq, service, name, json.loads(params)) for seq, service, name, params in
                db.execute("select seq, service, name, params from journal order by seq")]
        prefs = sqlite3.connect(os.path.join(data, "prefs.db"))
        save = json.loads(prefs.execute(
            "select value from prefs where key = 'GameSave'").fetchone()[0])

    failures = []

    def check(ok, message):
        if not ok:
            failures.append(message)

    # Every paid impression, banner ones included, is one ad revenue record and then one
    # "ad_impression" with its six parameters in their order.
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
    inter_revenue = ads["interstitial"]["revenue"]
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
        ("attribution", "ad_revenue",
         {"source": "applovin_max_sdk", "revenue": inter_revenue, "currency": "USD",
          "network": ads["networkName"], "adUnit": inter_unit, "placement": "",
          "callbackParameters": {}}),
        ("analytics", "ad_impression",
         {"ad_platform": "AppLovin", "ad_source": ads["networkName"], "ad_unit_name": inter_unit,
          "ad_format": "", "value": inter_revenue, "currency": "USD"}),
        ("ads", "interstitial_hidden", None),
        # Within the pacing interval of the first: no interstitial after the fourth level.
        *level,
    ]
    got = [(s, n) for s, n, _ in road]
    check(got == [(s, n) for s, n, _ in expect],
          "rows in order:\n  " + "\n  ".join(f"{s} {n}" for s, n in got))
    if not failures:
        for (s, n, p), (_, _, want) in zip(road, expect):
            if want is not None:
                check(p == want, f"{s} {n}: {p}, wanted {want}")
        start = road[0][2]
        check(start["appToken"] == config["attribution"]["appToken"] and
              start["environment"] == "production", f"attribution start: {start}")
    check(save["level"] == 4, f"saved level counter {save['level']}, wanted 4")

    for f in failures:
        print("FAIL:", f)
    if failures:
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
