# Draws the README's pictures: runs the tour (readme.journey, and english.journey) offscreen in the
# development host against its own sandbox, with the time zone and the locale fixed, and saves one
# PNG per screenshot step into OUT (each once the screen is still: `wait still`). Fails when a step
# fails.
#   cmake -DHOST=<corvela-host> -DOUT=<folder> -P draw.cmake

set(TOUR_DIR ${CMAKE_CURRENT_LIST_DIR})

# One run of `journey`, its pictures into `out`; further arguments go to the host (the phone).
function(draw_run host out journey)
  file(MAKE_DIRECTORY ${out})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen "TZ=<+07>-07" LC_ALL=C.UTF-8
      ${host} --offscreen --sandbox ${ARGN} --pictures ${out} --journey ${journey}
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the tour ${journey} failed (exit status ${result}):\n${err}")
  endif()
endfunction()

# The tour in Vietnamese into `out`, in English into `out`/en, and on the small phone (360x640,
# text 1.5, under a status bar and a home indicator) into `out`/small_phone.
function(draw_tour host out)
  draw_run(${host} ${out} ${TOUR_DIR}/readme.journey)
  draw_run(${host} ${out}/en ${TOUR_DIR}/english.journey)
  draw_run(${host} ${out}/small_phone ${TOUR_DIR}/readme.journey --size 360x640 --text-scale 1.5 --insets 24,34)
endfunction()

if(DEFINED OUT)
  draw_tour(${HOST} ${OUT})
endif()
