#!/bin/sh
# Runs a copy of the bundle without the resource file beside it: the program shows the alert
# that names the file, ends when it is confirmed, and reports the failed start.
set -eu
bundle="$1"
out="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -R "$bundle" "$dir/"
printf 'screenshot %s/missing-resources.png\nkey return\n' "$out" > "$dir/script.txt"
status=0
timeout 60 "$dir/Quellmarin.app/Contents/MacOS/Quellmarin" --script="$dir/script.txt" || status=$?
if [ "$status" -ne 1 ]; then
    echo "exit status $status, expected 1" >&2
    exit 1
fi
test -s "$out/missing-resources.png"
