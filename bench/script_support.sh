# What the benchmark scripts share; sourced, with `build` set.
# ANCHORS: the libmodbus anchor programs, ../shared/anchors beside the
# project's top folder unless given.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ANCHORS=${ANCHORS:-$root/../shared/anchors}

# A scratch folder and, in `server`, the servers of the run's (one or more
# process ids): both go at exit.
out=$(mktemp -d)
server=
cleanup() {
  # shellcheck disable=SC2086 # one or more process ids
  [ -n "$server" ] && kill $server 2>/dev/null || true
  rm -rf "$out"
}
trap cleanup EXIT

median() { sort -g | awk '{v[NR] = $1} END {if (NR) print v[int((NR + 1) / 2)]; else print "-"}'; }
ratio() { if [ "$1" = - ] || [ "$2" = - ]; then echo -; else printf '%.2f' "$(echo "scale=4; $1 / $2" | bc)"; fi; }
