# Runs a journey that must fail and checks its report: the failing step, what it expected, and
# what was on screen instead (the home screen), with the host calls and HTTP requests.
#   cmake -DHOST=corvela-host -DJOURNEY=file.journey -P expect_failure.cmake
execute_process(COMMAND ${HOST} --offscreen --sandbox --journey ${JOURNEY}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${err}")
if(NOT result EQUAL 1)
  message(FATAL_ERROR "the journey must fail with exit status 1, got ${result}")
endif()
foreach(expected
    "failed at line 6: wait \"A text that never shows\" within 1s"
    "expected: \"A text that never shows\" shown within 1000 ms"
    "but: \"A text that never shows\" is not shown"
    "last host calls"
    "setConfig"
    "last HTTP requests")
  string(FIND "${err}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the report lacks: ${expected}")
  endif()
endforeach()
string(REGEX MATCH "accessible names: [^\n]*\"HomeScreen\"" named "${err}")
if(NOT named)
  message(FATAL_ERROR "the report does not list the accessible names on screen (the home screen's name)")
endif()
string(REGEX MATCH "texts: [^\n]*\"Bạn muốn đi đâu[?]\"" shown "${err}")
if(NOT shown)
  message(FATAL_ERROR "the report does not list the texts on screen (the home screen's question)")
endif()
