#!/usr/bin/env bash
# Runs each GoogleTest binary of a build folder whole, in one process, in a shuffled order and
# twice over, so a test that leans on what another left behind (or leaves something behind)
# fails. scripts/run-shuffled.sh [build-dir]; a failing binary's log is shown with its seed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(cd "${1:-$root/build}" && pwd)
logs="$dir/Testing/shuffled"
rm -rf "$logs"
mkdir -p "$logs"

# The binaries ctest runs one test at a time, with the folder each runs in.
mapfile -t binaries < <(cd "$dir" && ctest -N -V |
  sed -n 's/^[0-9]*: Test command: \([^ ]*\) "--gtest_filter=.*/\1/p' | sort -u)
if [ ${#binaries[@]} -eq 0 ]; then
  echo "no GoogleTest binaries in $dir" >&2
  exit 1
fi

run_one() {
  local binary=$1 log="$logs/$(basename "$1").log"
  # A binary that hangs fails here with its log instead of holding up the whole run.
  if (cd "$dir" && timeout -k 10 900 "$binary" --gtest_shuffle --gtest_repeat=2 >"$log" 2>&1); then
    echo "passed  $(basename "$binary")"
  else
    echo "FAILED  $(basename "$binary")"
    return 1
  fi
}
export -f run_one
export dir logs

status=0
printf '%s\n' "${binaries[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run_one "$1"' _ {} | tee "$logs/summary" || true
for name in $(sed -n 's/^FAILED  //p' "$logs/summary"); do
  status=1
  log="$logs/$name.log"
  echo "---- $name"
  grep -E '^Note: Randomizing' "$log" | head -2
  if grep -q '^\[  FAILED  \] [A-Za-z]' "$log"; then
    grep -E -A8 ': Failure$' "$log" | head -60
    grep -E '^\[  FAILED  \] [A-Za-z]' "$log" | sort -u
  else
    # Ended without a failed test: a crash or a sanitizer report.
    tail -30 "$log"
  fi
done
exit $status
