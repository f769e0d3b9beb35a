#!/usr/bin/env bash
# Builds each test program of the game layer alone, from a clean build folder, and runs it. A
# program that uses a library it does not link, or a file only another target makes, passes in
# the whole build and fails here.
#
# Usage: tools/check-test-programs.sh [--build DIR] [PROGRAM...]
#   PROGRAM: test program names (app_bot_tests, game_gameplay_tests, ...); without any, every
#   program of the game layer's test folders (services, progression, skins, gameplay,
#   achievements, screens, debug, app). Programs whose tests are all labelled soak are built,
#   not run. DIR: the build folder to use (default: a throw-away one); it is cleaned before
#   each program.
# Exit status: 0 every program built alone and passed; 1 one did not (each is named); 2 the
# check could not run.
set -u

source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build_dir=""
programs=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build_dir="$2"; shift 2 ;;
    -h|--help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) programs+=("$1"); shift ;;
  esac
done

scratch=""
if [ -z "$build_dir" ]; then
  scratch="$(mktemp -d)"
  build_dir="$scratch/build"
fi
cleanup() { [ -n "$scratch" ] && rm -rf "$scratch"; }
trap cleanup EXIT

launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if ! cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHEXFALL_BUILD_BENCH=OFF "${launcher[@]}" > "$build_dir.configure.log" 2>&1; then
  echo "check-test-programs: the project does not configure (see $build_dir.configure.log)" >&2
  exit 2
fi

# The test programs: each one CTest discovers leaves an include file in its build folder.
folders=(services progression skins gameplay achievements screens debug app)
listing="$(for folder in "${folders[@]}"; do
  find "$build_dir/tests/$folder" -name '*\[1\]_include.cmake' 2>/dev/null
done | sed 's|.*/||; s|\[1\]_include.cmake$||' | sort -u)"
[ -n "$listing" ] || { echo "check-test-programs: no test program found" >&2; exit 2; }
if [ ${#programs[@]} -eq 0 ]; then
  mapfile -t programs <<< "$listing"
fi

# For a built program: its executable <tab> 1 when every test of it is labelled soak <tab> the
# tests that set up the fixtures it needs (CTest knows its tests once it is built).
describe() {
  ctest --test-dir "$build_dir" --show-only=json-v1 | python3 -c '
import json, os, sys
tests = json.load(sys.stdin).get("tests", [])
setups = {}
for test in tests:
    for p in test.get("properties", []):
        if p["name"] == "FIXTURES_SETUP":
            for f in p["value"]:
                setups.setdefault(f, []).append(test["name"])
exe, soak, needed = "", True, set()
for test in tests:
    command = test.get("command") or []
    if not command or os.path.basename(command[0]) != sys.argv[1]:
        continue
    exe = command[0]
    labels = []
    for p in test.get("properties", []):
        if p["name"] == "LABELS":
            labels += p["value"]
        if p["name"] == "FIXTURES_REQUIRED":
            needed.update(s for f in p["value"] for s in setups.get(f, []))
    soak = soak and "soak" in labels
print("\t".join([exe, str(int(soak and bool(exe))), ",".join(sorted(needed))]))
' "$1"
}

failed=()
for program in "${programs[@]}"; do
  if ! grep -qx "$program" <<< "$listing"; then
    echo "check-test-programs: no test program named $program" >&2
    failed+=("$program (unknown)")
    continue
  fi
  log="$build_dir.$program.log"
  cmake --build "$build_dir" --target clean > /dev/null 2>&1
  if ! cmake --build "$build_dir" --target "$program" -j "${HEXFALL_JOBS:-6}" > "$log" 2>&1; then
    echo "$program: does not build alone (see $log)"
    failed+=("$program (build)")
    continue
  fi
  IFS=$'\t' read -r exe soak fixtures <<< "$(describe "$program")"
  if [ -z "$exe" ]; then
    echo "$program: built, but CTest lists none of its tests"
    failed+=("$program (no tests)")
    continue
  fi
  if [ "$soak" = 1 ]; then
    echo "$program: builds alone (soak: not run)"
    continue
  fi
  if [ -n "$fixtures" ]; then
    for setup in ${fixtures//,/ }; do
      ctest --test-dir "$build_dir" -R "^${setup}\$" >> "$log" 2>&1
    done
  fi
  if (cd "$(dirname "$exe")" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$exe") >> "$log" 2>&1; then
    echo "$program: builds and passes alone"
  else
    echo "$program: fails when run alone (see $log)"
    failed+=("$program (run)")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "not alone: ${failed[*]}"
  [ -n "$scratch" ] && { trap - EXIT; echo "logs kept in $scratch"; }
  exit 1
fi
exit 0
