# Draws the README's tour twice and fails naming each picture that is not the same file both
# times: one commit must always give the same pictures.
#   cmake -DHOST=<corvela-host> -DWORK=<folder> -P draw_twice.cmake

include(${CMAKE_CURRENT_LIST_DIR}/draw.cmake)

file(REMOVE_RECURSE ${WORK}/first ${WORK}/second)
draw_tour(${HOST} ${WORK}/first)
draw_tour(${HOST} ${WORK}/second)

file(GLOB_RECURSE first RELATIVE ${WORK}/first ${WORK}/first/*)
file(GLOB_RECURSE second RELATIVE ${WORK}/second ${WORK}/second/*)
if(NOT first)
  message(FATAL_ERROR "the tour saved no picture into ${WORK}/first")
endif()
if(NOT first STREQUAL second)
  message(FATAL_ERROR "the two runs saved different files: ${first} and ${second}")
endif()
set(differ)
foreach(picture ${first})
  file(SHA256 ${WORK}/first/${picture} a)
  file(SHA256 ${WORK}/second/${picture} b)
  if(NOT a STREQUAL b)
    list(APPEND differ ${picture})
  endif()
endforeach()
if(differ)
  list(JOIN differ ", " differ)
  message(FATAL_ERROR "these pictures differ between two runs (compare ${WORK}/first and ${WORK}/second): ${differ}")
endif()
list(LENGTH first count)
message("the ${count} pictures came out the same twice")
