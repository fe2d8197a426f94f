# Sourced by the runs of the program headless (PROGRAM OUT FIXTURES [program arguments...]):
# sets program, out and fixtures, leaves the program's own arguments in "$@" and gives the run a
# fresh home with a desktop.
set -eu
program="$1"
out=$(cd "$2" && pwd)
fixtures=$(cd "$3" && pwd)
shift 3
rm -rf "$out/home"
mkdir -p "$out/home/Desktop"

# run_program SCRIPT WHAT [program arguments...]: runs the event script in the fresh home; a run
# that does not end of itself with status 0 fails the test, WHAT naming it.
run_program() {
    run_script=$1
    run_what=$2
    shift 2
    run_status=0
    HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" XDG_DATA_HOME="$out/home/.local/share" \
        timeout 120 "$program" "$@" --script="$run_script" || run_status=$?
    if [ "$run_status" -ne 0 ]; then
        echo "$run_what: exit status $run_status, expected 0" >&2
        exit 1
    fi
}

# expect_shots NAME...: each screenshot $out/NAME.png was taken.
expect_shots() {
    for shot_name in "$@"; do test -s "$out/$shot_name.png"; done
}

# expect_like PICTURE REFERENCE MOST WHAT: at most MOST pixels differ by more than the fuzz.
# QM_UPDATE_REFERENCES=1 makes the picture the reference.
expect_like() {
    if [ -n "${QM_UPDATE_REFERENCES:-}" ]; then cp "$1" "$2"; fi
    like_differing=$(compare -metric AE -fuzz 12% "$1" "$2" null: 2>&1 || true)
    if [ "${like_differing%%.*}" -gt "$3" ]; then
        echo "$4 differs from its reference in $like_differing pixels" >&2
        exit 1
    fi
}
