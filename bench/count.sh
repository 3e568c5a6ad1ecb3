#!/bin/sh
# Instructions per iteration of the benchmarks matching FILTER (run one at a time for a per-benchmark figure),
# counted by callgrind over the timed loops only (bench/support/CountedLoop.h).
#   bench/count.sh build/release/bench/framework/framework_bignum_bench 'BM_BigNumAdd$'
set -eu
[ $# -ge 2 ] || { echo "usage: $0 BENCH_EXECUTABLE FILTER [benchmark flags]" >&2; exit 2; }
exe=$1 filter=$2
shift 2
log=$(mktemp)
trap 'rm -f "$log" "$log.cg"' EXIT
valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$log.cg" \
    "$exe" --benchmark_filter="$filter" --benchmark_min_time=0.05 "$@" >/dev/null 2>"$log"
ir=$(sed -n 's/.*Collected : *\([0-9][0-9]*\).*/\1/p' "$log" | tail -n 1)
n=$(sed -n 's/^counted iterations: *\([0-9][0-9]*\).*/\1/p' "$log" | tail -n 1)
[ -n "$ir" ] && [ -n "$n" ] && [ "$n" -gt 0 ] || { cat "$log" >&2; exit 1; }
echo "$filter: $((ir / n)) instructions per iteration ($n iterations)"
