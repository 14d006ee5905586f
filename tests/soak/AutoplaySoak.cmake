# The bot plays levels FIRST to LAST, each on the seeds SEEDS ("1-2"), one orbvolley-sim process
# (SIM) a level. A game that ends badly fails the soak: a non-zero exit (a sanitizer abort, a leak
# found at exit), a sanitizer report on stderr even where it would not abort, or a game missing
# from the report lines.
foreach(var SIM FIRST LAST SEEDS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "AutoplaySoak.cmake wants -D${var}=...")
  endif()
endforeach()
string(REGEX MATCH "^([0-9]+)-([0-9]+)$" seeds_ok "${SEEDS}")
if(NOT seeds_ok)
  message(FATAL_ERROR "SEEDS wants FIRST-LAST, for example 1-2")
endif()
math(EXPR games_a_level "${CMAKE_MATCH_2} - ${CMAKE_MATCH_1} + 1")

set(clean 0)
foreach(level RANGE ${FIRST} ${LAST})
  execute_process(COMMAND "${SIM}" --autoplay ${level} --seeds ${SEEDS}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX MATCHALL "\"autoplay\":{[^}]*}" games "${out}")
  list(LENGTH games played)
  if(NOT rc EQUAL 0 OR err MATCHES "Sanitizer|runtime error" OR NOT played EQUAL games_a_level)
    message(FATAL_ERROR "level ${level}, seeds ${SEEDS}: exit ${rc}, ${played} of ${games_a_level} games "
                        "reported\n${err}")
  endif()
  math(EXPR clean "${clean} + ${played}")
endforeach()
message(STATUS "levels ${FIRST} to ${LAST}, seeds ${SEEDS}: ${clean} games clean")
