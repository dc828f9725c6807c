#!/usr/bin/env bash
# The whole application at scale: for each N, poll_scale_server serves N
# loopback controllers and app_scale starts the application (offscreen) with
# N saved devices; it prints the time to the first paint of the device list
# and the CPU, wake-ups and memory of the whole process over SECONDS_RUN
# seconds once every first sweep is done.
#   bench/run_app_scale.sh [build dir]      NS, SECONDS_RUN, BASE to change
set -euo pipefail
build=${1:-build}
. "$(dirname "$0")/script_support.sh"
NS=${NS:-"32 256"}
SECONDS_RUN=${SECONDS_RUN:-20}
BASE=${BASE:-16400}
for n in $NS; do
  "$build/bench/poll_scale_server" --port "$BASE" --controllers "$n" --seconds $((SECONDS_RUN + 120)) >/dev/null &
  server=$!
  sleep 1
  QT_QPA_PLATFORM=offscreen "$build/bench/app_scale" --port "$BASE" --devices "$n" --seconds "$SECONDS_RUN" \
    || echo "app_scale N=$n failed"
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  server=
done
