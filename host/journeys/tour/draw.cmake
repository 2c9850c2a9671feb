# Draws the README's pictures: runs the tour (readme.journey) offscreen in the development host
# against its own sandbox, with the time zone and the locale fixed, and saves one PNG per
# screenshot step into OUT (each once the screen is still: `wait still`). Fails when a step fails.
#   cmake -DHOST=<corvela-host> -DOUT=<folder> -P draw.cmake

set(TOUR_JOURNEY ${CMAKE_CURRENT_LIST_DIR}/readme.journey)

function(draw_tour host out)
  file(MAKE_DIRECTORY ${out})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen "TZ=<+07>-07" LC_ALL=C.UTF-8
      ${host} --offscreen --sandbox --pictures ${out} --journey ${TOUR_JOURNEY}
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the tour failed (exit status ${result}):\n${err}")
  endif()
endfunction()

if(DEFINED OUT)
  draw_tour(${HOST} ${OUT})
endif()
