#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest.
#   QM_SANITIZE=1  also builds the suite in build-asan/ with AddressSanitizer and
#                  UndefinedBehaviorSanitizer and runs it there.
#   --quick        only the tests labelled `unit` (in the process, no outside service);
#                  with QM_SANITIZE=1 those in build-asan/ too
#   --ci           what CI runs (.ci/run): warnings are errors, a test whose tool is missing
#                  fails instead of skipping, the sanitizer suite, each GoogleTest binary once
#                  more whole and shuffled, and every benchmark once; the time of each step.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
ci=0
select=()
for arg in "$@"; do
  case $arg in
    --ci) ci=1 ;;
    --quick) select=(-L unit) ;;
    *) echo "usage: scripts/test.sh [--quick | --ci]" >&2; exit 2 ;;
  esac
done
if [ $ci = 1 ] && [ ${#select[@]} -gt 0 ]; then
  echo "scripts/test.sh: --ci runs every test, not --quick" >&2
  exit 2
fi

build_args=()
if [ $ci = 1 ]; then
  export QM_SANITIZE=1 QM_REQUIRE_TOOLS=1
  build_args+=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
fi
jobs=$(nproc)
started=$SECONDS
step() { # step name command...: runs one step, noting its time
  local name=$1 at=$SECONDS
  shift
  echo "== $name"
  "$@"
  echo "== $name: $((SECONDS - at)) s"
}

step "packages" "$root/scripts/deps.sh"
step "build" "$root/scripts/build.sh" "$root/build" "${build_args[@]}"
step "tests" bash -c "cd '$root/build' && ctest ${select[*]} --output-on-failure --parallel $jobs --timeout 600"

if [ "${QM_SANITIZE:-0}" = 1 ]; then
  asan_args=(-DQM_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug "${build_args[@]}")
  step "sanitizer build" "$root/scripts/build.sh" "$root/build-asan" "${asan_args[@]}"
  step "sanitizer tests" bash -c "cd '$root/build-asan' &&
    LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 \
      ctest ${select[*]} --output-on-failure --parallel $jobs --timeout 1200"
fi

if [ $ci = 1 ]; then
  step "shuffled runs" "$root/scripts/run-shuffled.sh" "$root/build"
  step "benchmark runs" "$root/scripts/run-benchmarks-once.sh" "$root/build"
  echo "== all: $((SECONDS - started)) s"
fi
