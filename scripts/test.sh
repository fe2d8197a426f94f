#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest.
# With QM_SANITIZE=1 it also runs the suite in a second build folder built with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
jobs=$(nproc)

"$root/scripts/build.sh" "$root/build"
(cd "$root/build" && ctest --output-on-failure --parallel "$jobs" --timeout 600)

if [ "${QM_SANITIZE:-0}" = 1 ]; then
  "$root/scripts/build.sh" "$root/build-asan" -DQM_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
  (cd "$root/build-asan" &&
    LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --output-on-failure --parallel "$jobs" --timeout 1200)
fi
