# One place for the warning flags every target of ours uses. Clang (the fuzz build) has no
# -Wshadow=local.
function(orbvolley_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
                                           -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wformat=2)
  # gcc 12 at -O2 reports "literal" + std::string as a memcpy of 2^63 bytes (a false alarm of its
  # -Wrestrict, mended in gcc 13); it says nothing about our code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
