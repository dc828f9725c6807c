#!/usr/bin/env bash
# How long the window's thread is held up while the log segments of 64
# devices close, with the closes written within the logging tick (sync) and
# handed to the log writer (writer): three runs each, the median of each
# run's worst figures.
#   bench/run_log_stall.sh [build dir]      DEVICES, CLOSES, INTERVAL_MS to change
set -euo pipefail
build=${1:-build}
DEVICES=${DEVICES:-64}
CLOSES=${CLOSES:-30}
INTERVAL_MS=${INTERVAL_MS:-300}
source "$(dirname "${BASH_SOURCE[0]}")/script_support.sh"
field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p"; }
echo "load: $(uptime)"
for mode in sync writer; do
  flag=
  [ "$mode" = sync ] && flag=--sync
  for run in 1 2 3; do
    "$build/bench/log_stall" --devices "$DEVICES" --closes "$CLOSES" --interval-ms "$INTERVAL_MS" $flag \
      | tee -a "$out/$mode"
  done
  printf '%s: median of 3: tick_close_max_ms=%s tick_close_slowest_cpu_ms=%s close_waited=%s close_preempted=%s stall_close_max_ms=%s stall_other_max_ms=%s busy_close_max_ms=%s busy_other_max_ms=%s\n' \
    "$mode" \
    "$(field tick_close_max_ms < "$out/$mode" | median)" \
    "$(field tick_close_slowest_cpu_ms < "$out/$mode" | median)" \
    "$(field close_waited < "$out/$mode" | median)" \
    "$(field close_preempted < "$out/$mode" | median)" \
    "$(field stall_close_max_ms < "$out/$mode" | median)" \
    "$(field stall_other_max_ms < "$out/$mode" | median)" \
    "$(field busy_close_max_ms < "$out/$mode" | median)" \
    "$(field busy_other_max_ms < "$out/$mode" | median)"
done
echo "load: $(uptime)"
