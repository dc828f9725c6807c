#!/usr/bin/env bash
# Instructions per request of the link as a whole process, counted the way
# the libmodbus anchor counts its own: callgrind over the whole client, COUNT
# requests on one loopback connection to a server in another process, minus
# a run that only connects (COUNT=0), divided by COUNT. Reads of 100
# registers and writes of 10, by link_client (the socket transport and the
# port in a Qt event loop) and by event_loop_floor (one send and one receive
# per request in the same event loop, nothing else: the least any client in
# a Qt event loop spends). The anchor's run_callgrind.sh then runs beside,
# and the ratios are printed.
#
# Last, as before, the link without sockets or event loop: the inclusive cost
# of a benchmark function of bench_link (codec, framing, port, cache).
#
#   bench/run_callgrind.sh [build dir]      COUNT, REPS, PORT, ANCHORS to change
# ANCHORS: the anchor programs, ../shared/anchors beside the project's top
# folder unless given.
set -euo pipefail
build=${1:-build}
. "$(dirname "$0")/script_support.sh"
COUNT=${COUNT:-1000}
REPS=${REPS:-3}
PORT=${PORT:-15440}

ir() { grep -E '^(summary|totals):' "$1" | head -1 | awk '{print $2}'; }

"$build/bench/poll_scale_server" --port "$PORT" --controllers 1 --seconds 600 >/dev/null &
server=$!
sleep 1

count() { # program, mode, registers, requests
  local f=$out/$1_$2_$4.out
  local args=(--port "$PORT" --count "$4")
  [ "$1" = link_client ] && args+=(--mode "$2" --regs "$3" --quiet)
  valgrind --tool=callgrind --callgrind-out-file="$f" "$build/bench/$1" "${args[@]}" 2>"$f.log"
  ir "$f"
}

declare -A ours
for mode in read write; do
  regs=100
  [ $mode = write ] && regs=10
  for r in $(seq 1 "$REPS"); do
    i0=$(count link_client $mode $regs 0)
    i1=$(count link_client $mode $regs "$COUNT")
    per=$(( (i1 - i0) / COUNT ))
    echo "link_client mode=$mode regs=$regs rep=$r Ir(0)=$i0 Ir($COUNT)=$i1 per_request=$per"
    echo "$per" >>"$out/ours_$mode"
  done
  ours[$mode]=$(median <"$out/ours_$mode")
done
f0=$(count event_loop_floor read 100 0)
f1=$(count event_loop_floor read 100 "$COUNT")
floor=$(( (f1 - f0) / COUNT ))
echo "event_loop_floor mode=read regs=100 Ir(0)=$f0 Ir($COUNT)=$f1 per_request=$floor"

if [ ! -x "$ANCHORS/run_callgrind.sh" ]; then
  echo "no anchor at $ANCHORS (set ANCHORS): ratios not printed"
  exit 0
fi
echo "--- libmodbus anchor ($ANCHORS/run_callgrind.sh)"
PORT=$((PORT + 1)) REPS="$REPS" COUNT="$COUNT" "$ANCHORS/run_callgrind.sh" | tee "$out/anchor"
echo "--- per request, medians of $REPS runs"
declare -A theirs
for mode in read write; do
  theirs[$mode]=$(grep -E "^mode=$mode .*per_request=" "$out/anchor" | sed 's/.*per_request=\([0-9]*\).*/\1/' | median)
  printf '%-5s  link %5d  libmodbus %5d  ratio %s\n' $mode "${ours[$mode]}" "${theirs[$mode]}" \
    "$(ratio "${ours[$mode]}" "${theirs[$mode]}")"
done
printf 'event loop alone %5d  ratio to libmodbus: read %s, write %s\n' "$floor" \
  "$(ratio "$floor" "${theirs[read]}")" "$(ratio "$floor" "${theirs[write]}")"

echo "--- inside the benchmark function, without sockets or event loop"
codec() { # benchmark name, iterations
  local f=$out/$1_$2.out
  valgrind --tool=callgrind --callgrind-out-file="$f" --toggle-collect="*$1*" \
    "$build/bench/bench_link" --benchmark_filter="^$1/iterations:$2\$" >/dev/null 2>"$f.log"
  ir "$f"
}
for bm in BM_ReadThroughPort BM_ReadCodec; do
  small=$(codec $bm 1000)
  large=$(codec $bm 11000)
  echo "$bm: Ir(1000)=$small Ir(11000)=$large per_read=$(( (large - small) / 10000 ))"
done
