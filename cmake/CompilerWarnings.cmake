# One place for the warning flags every target of ours uses. Clang (the fuzz build) has no
# -Wshadow=local.
function(orbvolley_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
                                           -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wformat=2)
endfunction()
