#!/usr/bin/env bash
# The poll engine at scale: for each N, poll_scale_server serves N loopback
# controllers in one process and poll_scale polls them from another, one
# request per device per second; CPU and memory of the poller are measured
# over SECONDS_RUN seconds once every first sweep is done. VIEWS=1 runs each
# size once more with every device's status row (offscreen). ANCHOR=1 runs
# the libmodbus poller (/work/shared/anchors, mode batch) on the same sizes.
#   bench/run_poll_scale.sh [build dir]      NS, SECONDS_RUN, BASE, VIEWS, ANCHOR to change
set -euo pipefail
build=${1:-build}
NS=${NS:-"1 16 64 256"}
SECONDS_RUN=${SECONDS_RUN:-20}
BASE=${BASE:-15400}
run() { # devices, extra options
  "$build/bench/poll_scale_server" --port "$BASE" --controllers "$1" --seconds $((SECONDS_RUN + 90)) >/dev/null & local server=$!
  sleep 1
  QT_QPA_PLATFORM=offscreen "$build/bench/poll_scale" --port "$BASE" --devices "$1" --seconds "$SECONDS_RUN" "${@:2}" \
    || echo "poll_scale N=$1 $* failed"
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
}
for n in $NS; do
  run "$n"
  if [ "${VIEWS:-0}" = 1 ]; then run "$n" --views; fi
done
if [ "${ANCHOR:-0}" = 1 ]; then
  NS="$NS" MODES=batch SECONDS_RUN="$SECONDS_RUN" BASE=$((BASE + 1000)) /work/shared/anchors/run_poller.sh
fi
