#!/bin/sh
# Runs the program headless from its start to a confirmed quit, taking a screenshot of the
# splash, the start menu, the about box and the quit question.
set -eu
program="$1"
out="$2"
shift 2
# Further arguments go to the program (--backend=sdl under a virtual display).
script="$out/scripted-start.txt"
cat > "$script" <<SCRIPT
screenshot $out/start-splash.png
wait 90
screenshot $out/start-menu.png
click 40 10
wait 5
click 80 30
wait 20
screenshot $out/start-about.png
key return
wait 10
key q cmd
wait 20
screenshot $out/start-quit.png
key return
SCRIPT
status=0
timeout 60 "$program" "$@" --script="$script" || status=$?
if [ "$status" -ne 0 ]; then
    echo "exit status $status, expected 0" >&2
    exit 1
fi
for shot in start-splash start-menu start-about start-quit; do test -s "$out/$shot.png"; done
