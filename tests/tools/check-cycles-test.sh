#!/usr/bin/env bash
# The cycle check against small trees planted with and without a circle: each case names the
# tree, the exit status the check must give and a line its report must hold.
# Usage: tests/tools/check-cycles-test.sh CHECK CMAKE
set -uo pipefail
check=$1
cmake=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# plant DIR FILE:INCLUDE... writes each FILE holding one #include of INCLUDE.
plant() {
  local dir=$1; shift
  local pair file include
  for pair in "$@"; do
    file=${pair%%:*}
    include=${pair#*:}
    mkdir -p "$dir/$(dirname "$file")"
    printf '#pragma once\n#include "%s"\n' "$include" >>"$dir/$file"
  done
}

# expect NAME STATUS LINE ARGS...: runs the check with ARGS, wants STATUS and LINE in its output.
expect() {
  local name=$1 status=$2 line=$3; shift 3
  local out got
  out=$("$check" "$@" 2>&1)
  got=$?
  if [ "$got" -ne "$status" ] || ! grep -qF -- "$line" <<<"$out"; then
    echo "FAILED $name: exit $got (wanted $status), no line \"$line\" in:"
    sed 's/^/    /' <<<"$out"
    failures=$((failures + 1))
  else
    echo "ok $name"
  fi
}

plant "$scratch/two" "a/A.h:b/B.h" "b/B.h:a/A.h" "b/Other.h:b/B.h"
expect "two folders including each other" 1 "folders in a circle: a, b" \
  --source "$scratch/two" --folders-only

plant "$scratch/three" "a/A.h:b/B.h" "b/B.h:c/C.h" "c/sub/C.cpp:a/A.h"
expect "three folders in a ring, one include deep in a subfolder" 1 \
  'c -> a: c/sub/C.cpp:2 includes "a/A.h"' --source "$scratch/three" --folders-only

plant "$scratch/down" "a/A.h:b/B.h" "b/B.h:c/C.h" "c/C.h:c/Own.h" "a/A.cpp:c/C.h"
expect "folders that only include downwards" 0 "no circle" --source "$scratch/down" --folders-only

# A build folder inside the tree is not part of it.
plant "$scratch/built" "a/A.h:b/B.h" "b/build/copy/B.h:a/A.h"
touch "$scratch/built/b/build/CMakeCache.txt"
expect "a build folder's copies are left out" 0 "no circle" --source "$scratch/built" --folders-only

make_project() {
  local dir=$1 links=$2
  mkdir -p "$dir"
  printf 'int one() { return 1; }\n' >"$dir/one.cpp"
  printf 'int two() { return 2; }\n' >"$dir/two.cpp"
  cat >"$dir/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(Planted LANGUAGES CXX)
add_library(lib_one STATIC one.cpp)
add_library(lib_two STATIC two.cpp)
$links
CMAKE
}
make_project "$scratch/libs-circle" $'target_link_libraries(lib_one PUBLIC lib_two)\ntarget_link_libraries(lib_two PRIVATE lib_one)'
expect "two libraries linking each other" 1 "libraries in a circle: lib_one, lib_two" \
  --source "$scratch/libs-circle" --cmake "$cmake"

make_project "$scratch/libs-down" 'target_link_libraries(lib_one PUBLIC lib_two)'
expect "a library linking one below it" 0 "no circle" --source "$scratch/libs-down" --cmake "$cmake"

[ "$failures" -eq 0 ]
