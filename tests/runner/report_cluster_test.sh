#!/usr/bin/env bash
# The balance report on a Dask cluster of this machine (a scheduler and two workers, on loopback
# only): the CSV files are those of the local run byte for byte, also when one worker is killed in
# the middle of a game; an unreachable scheduler is refused before any game; a TLS cluster works.
# Usage: report_cluster_test.sh PATH/TO/zombies-headless PATH/TO/tools
# Exits 77 (skipped) when python3-distributed or python3-matplotlib is missing.
set -uo pipefail
headless=$(realpath "$1")
tools=$(realpath "$2")
python=/usr/bin/python3
if ! "$python" -c "import distributed, matplotlib" 2>/dev/null; then
  echo "SKIP: python3-distributed or python3-matplotlib is not installed (tools/setup.sh installs them)"
  exit 77
fi
export PYTHON=$python BUILD=$(dirname "$(dirname "$headless")")
export REPORT_CONNECT_SECONDS=3 REPORT_WORKER_SECONDS=30
tmp=$(mktemp -d)
pids=()
# Workers first, then the scheduler: a worker whose scheduler went first can hang in its own close
# for ever. Whatever has not ended 10 s after being asked is killed.
stop_all() {
  local order=() p
  for ((k = ${#pids[@]} - 1; k >= 0; k--)); do order+=("${pids[k]}"); done
  for p in "${order[@]}"; do
    kill "$p" 2>/dev/null
    for _ in $(seq 100); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$p" 2>/dev/null
    wait "$p" 2>/dev/null
  done
  pids=()
}
trap 'stop_all; rm -rf "$tmp"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
phase() { echo "[${SECONDS} s] $*"; }

# A scheduler and two workers without nannies (so ending a worker's process ends the worker), every
# one listening on 127.0.0.1 only, dashboards included. Extra flags (TLS) go to all three.
worker_pids=()
start_cluster() {
  local name=$1; shift
  stop_all
  rm -f "$tmp/$name.json"
  dask scheduler --host 127.0.0.1 --port 0 --dashboard-address 127.0.0.1:0 --scheduler-file "$tmp/$name.json" \
    "$@" >"$tmp/$name-scheduler.log" 2>&1 &
  pids+=($!)
  # A loaded machine starts Python slowly: up to a minute for each, and a clear failure after.
  for _ in $(seq 600); do [ -s "$tmp/$name.json" ] && break; sleep 0.1; done
  [ -s "$tmp/$name.json" ] || { fail "the $name scheduler did not start: $(cat "$tmp/$name-scheduler.log")"; exit 1; }
  worker_pids=()
  for w in 1 2; do
    # The workers keep the runner they are sent in their temporary directory: this test's own.
    TMPDIR="$tmp" dask worker --scheduler-file "$tmp/$name.json" --host 127.0.0.1 --no-nanny --nthreads 2 \
      --dashboard-address 127.0.0.1:0 --local-directory "$tmp/$name-w$w" "$@" >"$tmp/$name-w$w.log" 2>&1 &
    pids+=($!)
    worker_pids+=($!)
  done
  address=$("$python" -c "import json,sys; print(json.load(open(sys.argv[1]))['address'])" "$tmp/$name.json")
  # Both workers joined.
  for _ in $(seq 600); do
    grep -q "Registered to" "$tmp/$name-w1.log" && grep -q "Registered to" "$tmp/$name-w2.log" && break
    sleep 0.1
  done
  grep -q "Registered to" "$tmp/$name-w1.log" && grep -q "Registered to" "$tmp/$name-w2.log" ||
    { fail "the $name cluster's two workers did not both join"; exit 1; }
}

# Every socket the given processes listen on is on the loopback address.
loopback_only() {
  "$python" - "$@" <<'PY'
import os, sys
listening = {}
for table in ("/proc/net/tcp", "/proc/net/tcp6"):
    for line in open(table).readlines()[1:]:
        f = line.split()
        if f[3] == "0A":  # LISTEN
            listening[f[9]] = f[1].split(":")[0]
loopback = {"0100007F", "00000000000000000000000001000000"}
bad = 0
for pid in sys.argv[1:]:
    for fd in os.listdir("/proc/%s/fd" % pid):
        try:
            target = os.readlink("/proc/%s/fd/%s" % (pid, fd))
        except OSError:
            continue
        inode = target[len("socket:["):-1] if target.startswith("socket:[") else None
        if inode in listening and listening[inode] not in loopback:
            print("FAIL: process %s listens on %s, not loopback" % (pid, listening[inode]), file=sys.stderr)
            bad = 1
sys.exit(bad)
PY
}

same_csv() {
  local a=$1 b=$2 what=$3
  for f in games rounds kills deaths prices guns outline; do
    cmp -s "$a/$f.csv" "$b/$f.csv" || fail "$what: $f.csv differs from the local run's"
  done
}

phase "local run"
games=(--games 4 --seconds 60 --scene UFPS_SkyCity --difficulty Hard)
"$headless" --report "$tmp/local" "${games[@]}" --quiet 2>/dev/null || fail "the local report failed"

# The cluster's run, through the report's own command: CSV as the local run's, and the page drawn.
phase "cluster"
start_cluster plain
phase "cluster run"
loopback_only "${pids[@]}" || status=1
"$tools/report" "$tmp/cluster" "${games[@]}" --scheduler "$address" 2>"$tmp/cluster.err" >/dev/null ||
  fail "the cluster report failed: $(cat "$tmp/cluster.err")"
same_csv "$tmp/local" "$tmp/cluster" "cluster run"
[ -f "$tmp/cluster/index.html" ] || fail "the cluster run drew no page"
grep -q "games 4/4, 0 running on 2 workers" "$tmp/cluster.err" || fail "no progress of the cluster's tasks: $(cat "$tmp/cluster.err")"

phase "run with a lost worker"
# A worker killed while it plays a game: the game runs again on the other one.
"$tools/report" "$tmp/lost" "${games[@]}" --scheduler "$address" --quiet 2>"$tmp/lost.err" >/dev/null &
report=$!
victim=${worker_pids[0]}
game=""
for _ in $(seq 600); do
  game=$(pgrep -P "$victim" -f zombies-headless | head -1)
  [ -n "$game" ] && break
  sleep 0.05
done
if [ -z "$game" ]; then
  fail "the first worker never ran a game"
else
  kill -9 "$victim"
fi
wait "$report" || fail "the report with a lost worker failed: $(cat "$tmp/lost.err")"
same_csv "$tmp/local" "$tmp/lost" "run with a lost worker"
grep -q "Remove worker" "$tmp/plain-scheduler.log" || fail "the scheduler never lost the worker"
# The lost worker's game did not outlive it.
for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
[ -n "$game" ] && kill -0 "$game" 2>/dev/null && fail "the lost worker's game (pid $game) is still running"

phase "run that loses every worker"
# The last worker killed too: the report stops with a clear error instead of waiting for ever.
REPORT_WORKER_SECONDS=5 "$tools/report" "$tmp/orphan" "${games[@]}" --scheduler "$address" --quiet \
  2>"$tmp/orphan.err" >/dev/null &
report=$!
last=${worker_pids[1]}
for _ in $(seq 600); do
  pgrep -P "$last" -f zombies-headless >/dev/null && break
  sleep 0.05
done
kill -9 "$last"
wait "$report"; code=$?
# (The games fail at once when the runner sent to the workers went with them, else after the wait.)
[ "$code" = 1 ] && grep -Eq "the Dask cluster has had no worker for 5 s|games left no records" "$tmp/orphan.err" ||
  fail "a cluster with no worker left -> status $code, said: $(cat "$tmp/orphan.err")"

phase "unreachable scheduler"
# A scheduler nobody answers at: status 2 before any game.
stop_all
err=$("$tools/report" "$tmp/none" "${games[@]}" --scheduler tcp://127.0.0.1:9 2>&1 >/dev/null); code=$?
[ "$code" = 2 ] && [[ "$err" == *"cannot reach the Dask scheduler at tcp://127.0.0.1:9"* ]] ||
  fail "unreachable scheduler -> status $code, said: $err"
[ -e "$tmp/none/games.csv" ] && fail "an unreachable scheduler still wrote games"
err=$(REPORT_CONNECT_SECONDS=soon "$tools/report" "$tmp/none" "${games[@]}" --scheduler tcp://127.0.0.1:9 2>&1 >/dev/null); code=$?
[ "$code" = 2 ] && [[ "$err" == *"REPORT_CONNECT_SECONDS must be a number of seconds from 0 to 86400, not 'soon'"* ]] ||
  fail "a bad REPORT_CONNECT_SECONDS -> status $code, said: $err"
# An address without its port is refused at once, not after the client's own clean-up timed out.
start=$SECONDS
err=$("$tools/report" "$tmp/none" "${games[@]}" --scheduler nonsense 2>&1 >/dev/null); code=$?
[ "$code" = 2 ] && [ $((SECONDS - start)) -lt 10 ] && [[ "$err" == *"--scheduler nonsense: the address is tcp://HOST:PORT"* ]] &&
  [[ "$err" != *Traceback* ]] || fail "an address without a port -> status $code after $((SECONDS - start)) s, said: $err"
err=$("$tools/report" "$tmp/none" "${games[@]}" --scheduler tcp://127.0.0.1:9 --tls-ca "$tmp/nope.pem" 2>&1); code=$?
[ "$code" = 2 ] && [[ "$err" == *"TLS needs all of --tls-ca, --tls-cert and --tls-key"* ]] ||
  fail "half the TLS flags -> status $code, said: $err"

# TLS: one authority signs the certificate the scheduler, the workers and the client show.
if command -v openssl >/dev/null; then
  openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=report test CA" -keyout "$tmp/ca.key" \
    -out "$tmp/ca.pem" 2>/dev/null
  openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout "$tmp/node.key" -out "$tmp/node.csr" 2>/dev/null
  printf "subjectAltName=IP:127.0.0.1\n" >"$tmp/san.ext"
  openssl x509 -req -in "$tmp/node.csr" -CA "$tmp/ca.pem" -CAkey "$tmp/ca.key" -CAcreateserial -days 1 \
    -extfile "$tmp/san.ext" -out "$tmp/node.pem" 2>/dev/null
  phase "TLS cluster"
  start_cluster tls --protocol tls --tls-ca-file "$tmp/ca.pem" --tls-cert "$tmp/node.pem" --tls-key "$tmp/node.key"
  [[ "$address" == tls://127.0.0.1:* ]] || fail "the TLS scheduler is at $address"
  "$tools/report" "$tmp/tls" "${games[@]}" --scheduler "$address" --quiet --tls-ca "$tmp/ca.pem" \
    --tls-cert "$tmp/node.pem" --tls-key "$tmp/node.key" 2>"$tmp/tls.err" >/dev/null ||
    fail "the TLS report failed: $(cat "$tmp/tls.err")"
  same_csv "$tmp/local" "$tmp/tls" "TLS run"
  err=$("$tools/report" "$tmp/tls2" "${games[@]}" --scheduler "$address" 2>&1 >/dev/null); code=$?
  [ "$code" = 2 ] && [[ "$err" == *"needs --tls-ca, --tls-cert and --tls-key"* ]] ||
    fail "a TLS scheduler without certificates -> status $code, said: $err"
else
  echo "note: openssl is missing, the TLS part is skipped"
fi
phase "done"
exit $status
