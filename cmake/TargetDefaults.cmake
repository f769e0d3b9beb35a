# Compiler settings every target of ours gets: warnings (as errors in CI and development builds,
# HEXFALL_WERROR) and, when asked, sanitizers.
if(HEXFALL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

function(hexfall_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(HEXFALL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 reports false -Wrestrict overlaps inside std::string concatenation at -O2/-O3.
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Clang 14 still spells coroutine support as an experimental feature in some headers.
    target_compile_options(${target} PRIVATE -Wno-unknown-warning-option)
  endif()
endfunction()
