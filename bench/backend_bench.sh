#!/usr/bin/env bash
# The studio backend's goals, measured on this machine (a shared one: keep runs short).
#   bench/backend_bench.sh sockets  N_PER_NODE NODES     sockets held, memory per socket
#   bench/backend_bench.sh logs     CLIENTS RATE SECONDS  sustained logs: acks, p99, PostgreSQL count
#   bench/backend_bench.sh kill     CLIENTS               3 nodes, one killed: all back, none lost
#   bench/backend_bench.sh board    MEMBERS               rebuild from PostgreSQL, read p99
#   bench/backend_bench.sh dashboard EVENTS_PER_DAY       7 days of events, each query's time
# Each stage starts its own stack in a temporary folder and stops it. Needs build/bin/backend_load.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
load=${QUIBBLE_BUILD_DIR:-$root/build}/bin/backend_load
export QUIBBLE_BACKEND_DIR; QUIBBLE_BACKEND_DIR=$(mktemp -d /tmp/quibble-bench-XXXXXX)
trap '"$root/scripts/backend" down >/dev/null 2>&1 || true; rm -rf "$QUIBBLE_BACKEND_DIR"' EXIT
stage=${1:?stage}; shift

up() { # nodes
  line=$("$root/scripts/backend" up --nodes "$1" 2>/dev/null | tail -1)
  export PGHOST=127.0.0.1 PGUSER=quibble PGDATABASE=quibble
  PGPORT=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["pg_port"])' "$QUIBBLE_BACKEND_DIR/state.json")
  PGPASSWORD=$(cat "$QUIBBLE_BACKEND_DIR/pg.secret")
  export PGPORT PGPASSWORD
}
json() { python3 -c "import json,sys; d=json.loads(sys.argv[1]); print($1)" "$line"; }
node_urls() { json '" ".join("--url ws://127.0.0.1:%d/socket.io/" % n["port"] for n in d["nodes"])'; }
node_pids() { json '" ".join(str(n["pid"]) for n in d["nodes"])'; }
rss_kb() { local t=0; for p in "$@"; do t=$((t + $(awk '/VmRSS/ {print $2}' /proc/$p/status))); done; echo $t; }
stored() { psql -tAc "SELECT count(*), count(DISTINCT event_id) FROM events WHERE body->>'run' = '$1'"; }

case "$stage" in
  sockets)
    per=${1:-10000} nodes=${2:-1}
    up "$nodes"
    pids=$(node_pids)
    before=$(rss_kb $pids)
    # Straight to the nodes: one balancer process is bounded by its descriptors (see README).
    # One load process (one event loop) per 15,000 clients: a process has 20,000 descriptors.
    total=$((per * nodes)) procs=$(((per * nodes + 14999) / 15000))
    for i in $(seq "$procs"); do
      $load $(node_urls) --clients $((total / procs)) --seconds 20 --log-rate 0.05 --board-every 0 \
        --ramp $((2000 / procs)) --run sockets >"$QUIBBLE_BACKEND_DIR/out-$i" 2>/dev/null &
    done
    sleep $((per * nodes / 2000 + 15))
    during=$(rss_kb $pids)
    wait
    cat "$QUIBBLE_BACKEND_DIR"/out-*
    echo "{\"nodes\": $nodes, \"nodeRssBeforeKb\": $before, \"nodeRssHeldKb\": $during, \"bytesPerSocket\": $(((during - before) * 1024 / (per * nodes)))}"
    ;;
  logs)
    clients=${1:-2000} rate=${2:-5} secs=${3:-30}
    up 3
    run=logs-$$
    $load $(node_urls) --clients "$clients" --log-rate "$rate" --seconds "$secs" --board-every 0 --ramp 2000 --run $run
    sleep 2
    echo "{\"storedRowsAndIds\": \"$(stored $run)\"}"
    ;;
  kill)
    clients=${1:-3000}
    up 3
    run=kill-$$
    url=$(json 'd["url"]')
    $load --url "$url" --clients "$clients" --log-rate 1 --seconds 40 --board-every 0 --ramp 1000 --run $run &
    sleep $((clients / 1000 + 10))
    victim=$(json 'd["nodes"][0]["pid"]')
    curl -s "$(json 'd["dashboard"]')api/nodes"; echo
    kill -KILL "$victim"
    echo "killed node-1 ($victim) at $(date +%T)" >&2
    wait
    sleep 2
    echo "{\"storedRowsAndIds\": \"$(stored $run)\"}"
    ;;
  board)
    members=${1:-1000000}
    up 1
    psql -q <<SQL
INSERT INTO users (id, token_hash) SELECT g, md5(g::text) FROM generate_series(1, $members) g;
SELECT setval('users_id_seq', $members);
INSERT INTO scores (board_id, user_id, score) SELECT 1, g, (g::bigint * 7919) % 1000003 FROM generate_series(1, $members) g;
INSERT INTO user_properties (user_id, key, value) SELECT g, 'leaderboard_1', ((g::bigint * 7919) % 1000003)::text FROM generate_series(1, $members) g;
SQL
    redis_pass=$(cat "$QUIBBLE_BACKEND_DIR/redis.secret")
    redis_port=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["redis_port"])' "$QUIBBLE_BACKEND_DIR/state.json")
    REDISCLI_AUTH=$redis_pass redis-cli -p "$redis_port" flushall >/dev/null
    start=$(date +%s.%N)
    (cd "$root/tools/telemetry-server" && QUIBBLE_REDIS_URL="redis://:$redis_pass@127.0.0.1:$redis_port" node -e '
      const pg = require("pg"); const { createClient } = require("redis"); const s = require("./backend/rebuildRedis");
      (async () => { const db = new pg.Pool(); const r = createClient({ url: process.env.QUIBBLE_REDIS_URL }); await r.connect();
        console.log(JSON.stringify({ rebuild: await s.rebuildRedis(db, r) })); await r.quit(); await db.end(); })();')
    echo "{\"rebuildSeconds\": $(echo "$(date +%s.%N) - $start" | bc)}"
    echo "{\"boardMembers\": $(REDISCLI_AUTH=$redis_pass redis-cli -p "$redis_port" zcard lb:1)}"
    $load $(node_urls) --clients 200 --log-rate 0 --board-every 0.2 --seconds 20 --ramp 1000 --run board
    ;;
  dashboard)
    per_day=${1:-1000000}
    up 1
    psql -q <<SQL
SELECT 1;
DO \$\$ BEGIN FOR d IN 0..7 LOOP
  EXECUTE format('CREATE TABLE IF NOT EXISTS events_%s PARTITION OF events FOR VALUES FROM (%L) TO (%L)',
    to_char(current_date - d, 'YYYYMMDD'), current_date - d, current_date - d + 1);
END LOOP; END \$\$;
INSERT INTO events (event_id, at, day, kind, name, user_id, session, node, body)
SELECT 'b' || d || '-' || g, now() - make_interval(days => d), current_date - d,
       CASE WHEN g % 50 = 0 THEN 'init_session' WHEN g % 50 = 1 THEN 'game_session' ELSE 'log' END,
       CASE WHEN g % 50 < 2 THEN NULL WHEN g % 10 = 3 THEN 'log_ads' ELSE 'log_play' END,
       g % ($per_day / 20), (g % ($per_day / 20)) || ':' || d, 'bench',
       jsonb_build_object('level', (g % 60 + 1)::text, 'state', CASE WHEN g % 3 = 0 THEN 'WIN' WHEN g % 10 = 3 THEN 'SHOW' ELSE 'PLAY' END,
                          'type', 'REWARDED', 'sessionTime', (g % 600)::float8)
FROM generate_series(0, 6) d, generate_series(1, $per_day) g;
ANALYZE events;
SQL
    # Loaded by hand, past the nodes: their day summaries are made from them once.
    start=$(date +%s.%N)
    (cd "$root/tools/telemetry-server" && node -e '
      const pg = require("pg"); const s = require("./backend/schema");
      (async () => { const db = new pg.Pool(); await s.rebuildRollups(db, "1970-01-01"); await db.end(); })();')
    echo "{\"rollupSeconds\": $(echo "$(date +%s.%N) - $start" | bc)}"
    dash=$(json 'd["dashboard"]')
    for q in funnel retention sessions ads nodes; do
      curl -s -o /dev/null -w "{\"query\": \"$q\", \"seconds\": %{time_total}}\n" "${dash}api/$q?days=7"
    done
    ;;
  *) echo "unknown stage $stage" >&2; exit 2 ;;
esac
