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
