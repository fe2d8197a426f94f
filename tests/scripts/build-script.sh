#!/usr/bin/env bash
# Drives scripts/build.sh with a stand-in cmake that notes each configure and fakes its output,
# through the cases a build folder can be in.
set -euo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# build.sh finds the source tree from its own place: give it a tree of its own.
mkdir -p "$work/src/scripts" "$work/bin"
cp "$script" "$work/src/scripts/build.sh"
cat >"$work/bin/cmake" <<'FAKE'
#!/usr/bin/env bash
# cmake [--fresh] -S src -B dir -G Ninja args... | cmake --build dir ...
if [ "$1" = --build ]; then exit 0; fi
fresh=0; [ "$1" = --fresh ] && { fresh=1; shift; }
src=$2 dir=$4
shift 6
echo "configure fresh=$fresh $*" >>"$QM_FAKE_LOG"
printf 'CMAKE_CACHEFILE_DIR:INTERNAL=%s\nCMAKE_HOME_DIRECTORY:INTERNAL=%s\n' "$dir" "$src" >"$dir/CMakeCache.txt"
: >"$dir/build.ninja"
FAKE
chmod +x "$work/bin/cmake"
export PATH="$work/bin:$PATH" QM_FAKE_LOG="$work/log"

fail=0
expect() { # expect what-happened description: compares the configures since the last call
  local got
  got=$(cat "$QM_FAKE_LOG" 2>/dev/null || true)
  : >"$QM_FAKE_LOG"
  if [ "$got" != "$1" ]; then
    echo "FAIL: $2: expected '${1:-no configure}', got '${got:-no configure}'"
    fail=1
  fi
}
build() { "$work/src/scripts/build.sh" "$@" >/dev/null; }

build "$work/b"
expect "configure fresh=1 " "a new folder is configured"
build "$work/b"
expect "" "the same folder with the same arguments is only built"
build "$work/b" -DQM_SANITIZE=ON
expect "configure fresh=1 -DQM_SANITIZE=ON" "other arguments configure afresh"
build "$work/b" -DQM_SANITIZE=ON
expect "" "the same arguments again are only built"
build "$work/b"
expect "configure fresh=1 " "dropping an argument configures afresh too"

cp -a "$work/b" "$work/copy"
build "$work/copy"
expect "configure fresh=1 " "a copied folder is configured for its new place"

# A folder configured from another source tree, keeping this script's note.
sed -i "s|^CMAKE_HOME_DIRECTORY:INTERNAL=.*|CMAKE_HOME_DIRECTORY:INTERNAL=/elsewhere|" "$work/b/CMakeCache.txt"
build "$work/b"
expect "configure fresh=1 " "a folder of another source tree is configured afresh"

# A folder configured before this script noted how.
rm "$work/b/.qm-configured"
build "$work/b"
expect "configure fresh=1 " "a folder without the note is configured afresh"

# A configure that fails leaves no note, so the next call tries again.
cat >"$work/bin/cmake.fail" <<'FAKE'
#!/usr/bin/env bash
[ "$1" = --build ] && exit 0
echo "configure failed" >>"$QM_FAKE_LOG"
exit 1
FAKE
chmod +x "$work/bin/cmake.fail"
mv "$work/bin/cmake" "$work/bin/cmake.ok"
mv "$work/bin/cmake.fail" "$work/bin/cmake"
build "$work/b" -DX=1 2>/dev/null && { echo "FAIL: a failed configure was not reported"; fail=1; }
expect "configure failed" "the failing configure ran"
mv "$work/bin/cmake.ok" "$work/bin/cmake"
build "$work/b" -DX=1
expect "configure fresh=1 -DX=1" "after a failed configure the next call configures"

exit $fail
