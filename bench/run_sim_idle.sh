#!/usr/bin/env bash
# What the panel simulator costs while nobody works it, on the offscreen
# platform: one shown simulator stopped on its first screen, one playing the
# status animation, COUNT dashboard simulator tabs that were never opened and
# COUNT that were each opened once and hidden again.
#   bench/run_sim_idle.sh [build dir]      SECONDS_RUN, COUNT to change
set -euo pipefail
build=${1:-build}
SECONDS_RUN=${SECONDS_RUN:-20}
COUNT=${COUNT:-256}
for scene in still animation; do
  QT_QPA_PLATFORM=offscreen "$build/bench/sim_idle" --scene "$scene" --seconds "$SECONDS_RUN"
done
for scene in hidden opened; do
  QT_QPA_PLATFORM=offscreen "$build/bench/sim_idle" --scene "$scene" --count "$COUNT" --seconds "$SECONDS_RUN"
done
