#!/usr/bin/env bash
# Configures and builds one build folder: scripts/build.sh [build-dir] [extra cmake args...]
# A folder is configured afresh when it was configured from another source tree or in another
# place (a copied folder), with other arguments, or by an older version of this script: what
# is built is always what the last call asked for.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}
shift || true
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

stamp="$dir/.qm-configured"
wanted=$(printf '%s\n' "source=$root" "build=$dir" "generator=Ninja" "$@")
cached_source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$dir/CMakeCache.txt" 2>/dev/null || true)
cached_build=$(sed -n 's/^CMAKE_CACHEFILE_DIR:INTERNAL=//p' "$dir/CMakeCache.txt" 2>/dev/null || true)

if [ ! -f "$dir/build.ninja" ] || [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$wanted" ] ||
   [ "$cached_source" != "$root" ] || [ "$cached_build" != "$dir" ]; then
  rm -f "$stamp"
  cmake --fresh -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  printf '%s\n' "$wanted" >"$stamp"
fi
cmake --build "$dir" --parallel "$(nproc)"
