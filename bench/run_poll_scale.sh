#!/usr/bin/env bash
# The poll engine at scale: for each N, poll_scale_server serves N loopback
# controllers in one process and poll_scale polls them from another, one
# request per device per second; CPU and memory of the poller are measured
# over SECONDS_RUN seconds once every first sweep is done. With ANCHOR=1 the
# libmodbus poller (/work/shared/anchors, mode batch) runs the same sizes.
#   bench/run_poll_scale.sh [build dir]      NS, SECONDS_RUN, BASE, ANCHOR to change
set -euo pipefail
build=${1:-build}
NS=${NS:-"1 16 64 256"}
SECONDS_RUN=${SECONDS_RUN:-20}
BASE=${BASE:-15400}
for n in $NS; do
  "$build/bench/poll_scale_server" --port "$BASE" --controllers "$n" --seconds $((SECONDS_RUN + 90)) >/dev/null & server=$!
  sleep 1
  "$build/bench/poll_scale" --port "$BASE" --devices "$n" --seconds "$SECONDS_RUN" || echo "poll_scale N=$n failed"
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
done
if [ "${ANCHOR:-0}" = 1 ]; then
  anchors=/work/shared/anchors
  NS="$NS" MODES=batch SECONDS_RUN="$SECONDS_RUN" BASE=$((BASE + 1000)) "$anchors/run_poller.sh"
fi
