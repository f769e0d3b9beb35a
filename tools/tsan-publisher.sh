#!/usr/bin/env bash
# Builds the substitute publishing library and its tests with ThreadSanitizer in build-tsan, then
# runs the tests. Only those two folders are configured (through a small generated project), so
# the rest of the tree may be mid-change; the sanitizer comes in through the compiler flags, so
# the tree needs no option for it. Extra arguments go to the test program
# (e.g. --gtest_filter=SessionTest.* --gtest_repeat=10).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${HEXFALL_TSAN_DIR:-$root/build-tsan}
project=$dir/standalone

mkdir -p "$project"
cat >"$project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(HexfallPublisherTsan LANGUAGES C CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
list(APPEND CMAKE_MODULE_PATH "$root/cmake")
include(TargetDefaults)
find_package(fmt REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
add_subdirectory("$root/publisher" lib)
enable_testing()
include(TestPrograms)
add_subdirectory("$root/tests/publisher" tests_publisher)
CMAKE

flags="-fsanitize=thread -fno-omit-frame-pointer"
cmake -S "$project" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHEXFALL_WERROR=ON \
  "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread" "-DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread" \
  >/dev/null
cmake --build "$dir" --target publisher publisher_tests

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
"$dir/tests_publisher/publisher_tests" "$@"
