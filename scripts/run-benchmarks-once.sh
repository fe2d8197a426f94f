#!/usr/bin/env bash
# Runs every benchmark binary of a build folder once, each benchmark a single iteration: they
# keep building and running, and a crash or a failed check in one shows. Their figures mean
# nothing at this length. scripts/run-benchmarks-once.sh [build-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(cd "${1:-$root/build}" && pwd)
mapfile -t benchmarks < <(find "$dir/benchmarks" -type f -executable -not -path '*/CMakeFiles/*' | sort)
if [ ${#benchmarks[@]} -eq 0 ]; then
  echo "no benchmarks in $dir/benchmarks (is Google Benchmark installed?)" >&2
  exit 1
fi
status=0
for b in "${benchmarks[@]}"; do
  log="$dir/Testing/$(basename "$b").log"
  # A benchmark that hangs fails here with its log instead of holding up the whole run.
  if (cd "$dir" && timeout -k 10 600 "$b" --benchmark_min_time=0 >"$log" 2>&1); then
    echo "ran     $(basename "$b")"
  else
    echo "FAILED  $(basename "$b")"
    tail -20 "$log"
    status=1
  fi
done
exit $status
