#!/usr/bin/env bash
# The whole application at scale: for each N, poll_scale_server serves N
# loopback controllers and app_scale starts the application (offscreen) with
# N saved devices; it prints the time to the first paint of the device list
# and the CPU, wake-ups and memory of the whole process over SECONDS_RUN
# seconds, from two seconds after every first sweep is done (case=list).
# Then, unless DASHBOARDS=0, it opens every device's dashboard once and
# closes it again and prints the same figures two seconds later
# (case=dashboards_closed) with the time one dashboard took to open. Each
# size runs RUNS times; the medians follow. The controllers' values drift
# once a second, as working ones' do (LIVE=0 keeps them still).
#   bench/run_app_scale.sh [build dir]      NS, SECONDS_RUN, BASE, RUNS, DASHBOARDS, LIVE to change
set -euo pipefail
build=${1:-build}
. "$(dirname "$0")/script_support.sh"
NS=${NS:-"32 256"}
SECONDS_RUN=${SECONDS_RUN:-20}
BASE=${BASE:-16400}
RUNS=${RUNS:-3}
options=()
[ "${DASHBOARDS:-1}" = 1 ] && options+=(--dashboards)
live=()
[ "${LIVE:-1}" = 1 ] && live+=(--live)

field() { # case, name: that figure of every run of the case
  grep "case=$1 " "$out/runs" | sed -n "s/.* $2=\([0-9.]*\).*/\1/p"
}

for n in $NS; do
  : >"$out/runs"
  for run in $(seq 1 "$RUNS"); do
    "$build/bench/poll_scale_server" --port "$BASE" --controllers "$n" --seconds $((SECONDS_RUN * 2 + 300)) \
      "${live[@]}" >/dev/null &
    server=$!
    sleep 1
    QT_QPA_PLATFORM=offscreen "$build/bench/app_scale" --port "$BASE" --devices "$n" --seconds "$SECONDS_RUN" \
      "${options[@]}" | tee -a "$out/runs" || echo "app_scale N=$n failed"
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    server=
  done
  for c in list dashboards_closed; do
    grep -q "case=$c " "$out/runs" || continue
    printf 'median of %s: devices=%d case=%s core_share=%s%% wakeups_per_s=%s rss_end_kb=%s' "$RUNS" "$n" "$c" \
      "$(field $c core_share | median)" "$(field $c wakeups_per_s | median)" "$(field $c rss_end_kb | median)"
    if [ $c = list ]; then
      printf ' start_to_list_painted_ms=%s\n' "$(field $c start_to_list_painted_ms | median)"
    else
      printf ' open_ms_median=%s\n' "$(field $c open_ms_median | median)"
    fi
  done
done
