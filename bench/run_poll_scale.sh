#!/usr/bin/env bash
# The poll engine at scale: for each N, poll_scale polls N controllers from
# one process, one request per device per second, and measures its CPU and
# memory over SECONDS_RUN seconds once every first sweep is done. The
# controllers are poll_scale_server's, N loopback test controllers in one
# process. VIEWS=1 runs each size once more with every device's status row
# (offscreen).
#
# ANCHOR=1 sets the libmodbus anchor beside it, in the same run, REPS times
# per size: the poll engine once more against the anchor's server (so that
# both clients talk to the same server), then the anchor's mb_poller in its
# sequential (batch) and poll() modes; medians and ratios are printed. The
# anchor's server takes at most 300 ports in one select() set, so N
# controllers are served by as many of its servers as it takes, each with at
# most ANCHOR_PORTS consecutive ports.
#
#   bench/run_poll_scale.sh [build dir]
#     NS (1 16 64 256 1000), SECONDS_RUN, BASE, REPS, VIEWS, ANCHOR to
#     change; ANCHORS, the anchor programs, is ../shared/anchors beside the
#     project's top folder unless given, ANCHORS_BIN where their Makefile
#     builds them. The load of the machine is printed before each size:
#     compare CPU per request (user and system time), not wall time.
set -euo pipefail
build=${1:-build}
. "$(dirname "$0")/script_support.sh"
ANCHORS_BIN=${ANCHORS_BIN:-/tmp/anchors-bin}
NS=${NS:-"1 16 64 256 1000"}
SECONDS_RUN=${SECONDS_RUN:-20}
BASE=${BASE:-15400}
REPS=${REPS:-1}
ANCHOR_PORTS=${ANCHOR_PORTS:-250}

perRequest() { sed -n 's/.*cpu_per_req=\([0-9.]*\)us.*/\1/p'; }

poll() { # tag, devices, poll_scale options...
  local tag=$1 n=$2
  shift 2
  sleep 1
  if QT_QPA_PLATFORM=offscreen "$build/bench/poll_scale" --port "$BASE" --devices "$n" --seconds "$SECONDS_RUN" "$@" \
    >"$out/run"; then
    sed "s/^/$tag: /" "$out/run"
    perRequest <"$out/run" >>"$out/${tag}_$n"
  else
    echo "$tag: poll_scale N=$n $* failed"
  fi
  stopServers
}

stopServers() {
  # shellcheck disable=SC2086 # one or more process ids
  kill $server 2>/dev/null || true
  # shellcheck disable=SC2086
  wait $server 2>/dev/null || true
  server=
}

ownServer() { # devices
  "$build/bench/poll_scale_server" --port "$BASE" --controllers "$1" --seconds $((SECONDS_RUN + 90)) >/dev/null &
  server=$!
}

anchorServer() { # devices; registers up to the network block
  local n=$1 first=0 ports
  server=
  while [ "$first" -lt "$n" ]; do
    ports=$((n - first < ANCHOR_PORTS ? n - first : ANCHOR_PORTS))
    "$ANCHORS_BIN/mb_server" --port $((BASE + first)) --nports "$ports" --regs 20500 \
      --seconds $((SECONDS_RUN + 90)) --quiet &
    server="$server $!"
    first=$((first + ports))
  done
}

anchorPoll() { # mode, devices
  local mode=$1 n=$2
  anchorServer "$n"
  sleep 1
  if "$ANCHORS_BIN/mb_poller" --port "$BASE" --conns "$n" --seconds "$SECONDS_RUN" --mode "$mode" \
    >"$out/run" 2>&1; then
    sed "s/^/libmodbus $mode: /" "$out/run"
    perRequest <"$out/run" >>"$out/${mode}_$n"
  else
    echo "libmodbus: mb_poller N=$n --mode $mode failed:"
    sed 's/^/  /' "$out/run"
  fi
  stopServers
}

anchor=${ANCHOR:-0}
if [ "$anchor" = 1 ]; then
  if [ ! -f "$ANCHORS/Makefile" ]; then
    echo "no anchor at $ANCHORS (set ANCHORS)" >&2
    exit 1
  fi
  make -s -C "$ANCHORS"
fi

for n in $NS; do
  echo "--- N=$n, load: $(uptime | sed 's/.*load average/load average/')"
  for rep in $(seq 1 "$REPS"); do
    ownServer "$n"
    poll ours "$n"
    if [ "${VIEWS:-0}" = 1 ]; then
      ownServer "$n"
      poll views "$n" --views
    fi
    if [ "$anchor" = 1 ]; then
      anchorServer "$n"
      poll ours-libmodbus-server "$n"
      for mode in batch poll; do
        anchorPoll "$mode" "$n"
      done
    fi
  done
done

if [ "$anchor" = 1 ]; then
  echo "--- CPU per request (us), medians of $REPS runs"
  printf '%5s | %8s %14s | %8s %8s | %14s %14s\n' N ours ours-lm-server batch poll "vs batch" "vs poll"
  for n in $NS; do
    o=$(median <"$out/ours_$n")
    l=$(median <"$out/ours-libmodbus-server_$n")
    b=$(median <"$out/batch_$n")
    p=$(median <"$out/poll_$n")
    printf '%5s | %8s %14s | %8s %8s | %6s %7s %6s %7s\n' "$n" "$o" "$l" "$b" "$p" \
      "$(ratio "$o" "$b")" "$(ratio "$l" "$b")" "$(ratio "$o" "$p")" "$(ratio "$l" "$p")"
  done
  echo "(ratios: ours, then ours against the libmodbus server, to libmodbus's batch and poll modes)"
fi
