#!/usr/bin/env bash
# Installs what is missing, builds, and starts the application in a window.
# Arguments go to the application (files to open, platform options).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build"
app="$root/build/dist/Quellmarin.app/Contents/MacOS/Quellmarin"
if [ -x "$app" ]; then
  exec "$app" "$@"
fi
echo "The application cannot start yet. Built:"
find "$root/build/dist" "$root/build/tools/bin" -type f 2>/dev/null | sed "s|$root/build/|  build/|" | sort
find "$root/build" -maxdepth 1 -name '*.a' 2>/dev/null
find "$root/build" -name 'lib*.a' -printf '  %P\n' 2>/dev/null | sort
