include(GoogleTest)

# Where the fixture `nrbf_samples` has .NET's own serializer write the codec's sample messages.
set(HEXFALL_NRBF_SAMPLES "${PROJECT_BINARY_DIR}/tests/nrbf-samples")

# One test program per source folder, named after it (engine_core_tests, framework_util_tests, ...).
# NRBF_SAMPLES: its tests read the sample messages, so they run after the fixture writes them.
function(hexfall_add_test_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NRBF_SAMPLES" "" "")
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  hexfall_target_defaults(${name})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    HEXFALL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    HEXFALL_NRBF_SAMPLES="${HEXFALL_NRBF_SAMPLES}")
  # One variable per property: the discovered tests' properties are a flat list, so a list of
  # variables in ENVIRONMENT would lose all but its first.
  set(properties ENVIRONMENT "SDL_VIDEODRIVER=dummy" ENVIRONMENT_MODIFICATION "SDL_AUDIODRIVER=set:dummy")
  if(arg_NRBF_SAMPLES)
    list(APPEND properties FIXTURES_REQUIRED nrbf_samples)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ${properties})
endfunction()

# The fixture that writes the sample messages with Mono's BinaryFormatter.
function(hexfall_add_nrbf_samples_fixture)
  add_test(NAME nrbf_samples_written
           COMMAND ${CMAKE_COMMAND}
                   -DSOURCE=${PROJECT_SOURCE_DIR}/tests/progression/dotnet/NrbfSamples.cs
                   -DOUT=${HEXFALL_NRBF_SAMPLES}
                   -P ${PROJECT_SOURCE_DIR}/tests/progression/dotnet/WriteNrbfSamples.cmake)
  set_tests_properties(nrbf_samples_written PROPERTIES FIXTURES_SETUP nrbf_samples)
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
