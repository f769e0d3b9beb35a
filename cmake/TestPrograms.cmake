include(GoogleTest)

# One test program per source folder, named after it (engine_core_tests, framework_util_tests, ...).
function(hexfall_add_test_program name)
  add_executable(${name} ${ARGN})
  hexfall_target_defaults(${name})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    HEXFALL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    HEXFALL_SHARED_DIR="${PROJECT_SOURCE_DIR}/../shared")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()

# A libFuzzer target for one file reader and the program that writes its seed corpus, both
# linked with the reader's library (tools/fuzz-reader.sh builds and runs them). Clang only.
function(hexfall_add_fuzz_reader name fuzz_source seeds_source library)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(WARNING "HEXFALL_BUILD_FUZZ needs clang; the ${name} target is left out")
    return()
  endif()
  add_executable(${name} ${fuzz_source})
  hexfall_target_defaults(${name})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${library})

  add_executable(${name}_seeds ${seeds_source})
  hexfall_target_defaults(${name}_seeds)
  target_link_libraries(${name}_seeds PRIVATE ${library})
endfunction()
