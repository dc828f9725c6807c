#!/usr/bin/env bash
# Instructions per 100-register read, counted with callgrind: the inclusive
# cost of a benchmark function run for 11,000 iterations minus its cost for
# 1,000, divided by 10,000, so set-up and start-up drop out.
#   bench/run_callgrind.sh [build dir]     (default: build)
set -euo pipefail
build=${1:-build}
bin=$build/bench/bench_link
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cost() { # benchmark name, iterations
  local f=$out/$1_$2.out
  valgrind --tool=callgrind --callgrind-out-file="$f" --toggle-collect="*$1*" \
    "$bin" --benchmark_filter="^$1/iterations:$2\$" >/dev/null 2>"$f.log"
  grep -E '^(summary|totals):' "$f" | head -1 | awk '{print $2}'
}

for bm in BM_ReadThroughPort BM_ReadCodec; do
  small=$(cost $bm 1000)
  large=$(cost $bm 11000)
  echo "$bm: Ir(1000)=$small Ir(11000)=$large per_read=$(( (large - small) / 10000 ))"
done
