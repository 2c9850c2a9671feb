# Runs every journey (the failing one too, for its report) with distinctive credentials, service
# keys and a full card number in the sandbox's and the host's data, and fails when any of them
# shows in what the host writes (host calls and steps on standard output; the traffic log, errors
# and reports on standard error) or in the files the module keeps (store, preferences, caches).
#   cmake -DHOST=corvela-host -DSOURCE=<checkout> -DWORK=<empty folder> -P secrets_hidden.cmake

# Each stock value of the fixtures and profiles, then what stands in for it in this run.
set(stock
  "sbx-access-0001" "sbx-refresh-0001"
  "Lm4pQz7Rk2Nv9XcHa5Ws3Bd8Fy6Jt1Ge" "Pr8sKw3Ym6Dq1Zn5Tg9Hc2Vx7Lb4Fj0A"
  "411111******4242")
set(distinct
  "zqAccess7Kd2Lm9Px4Wv" "zqRefresh3Tn8Bc1Hy6Rj"
  "Qv7Xw2Mz9Lk4Jh6Gf3Ds8Ap1Ou5Yt0Re" "Nb5Vc8Xz1Lq7Wp3Ek9Rt2Yu6Io4Ms0Dh"
  "4111110987654242")
# Tokens the sandbox issues on a refresh.
set(issued_pattern "sbx-(access|refresh)-1[0-9][0-9][0-9]")

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SOURCE}/host/journeys ${SOURCE}/host/profiles ${SOURCE}/sandbox/fixtures DESTINATION ${WORK})
file(GLOB_RECURSE copies ${WORK}/journeys/* ${WORK}/profiles/* ${WORK}/fixtures/*)
foreach(copy ${copies})
  if(copy MATCHES "\\.(journey|json)$")
    file(READ ${copy} text)
    foreach(i RANGE 4)
      list(GET stock ${i} from)
      list(GET distinct ${i} to)
      string(REPLACE "${from}" "${to}" text "${text}")
    endforeach()
    file(WRITE ${copy} "${text}")
  endif()
endforeach()

# Finds each secret in `text` (hexadecimal when `hex`); `where` names the place for the report.
function(check_text text hex where)
  foreach(secret ${distinct})
    set(needle "${secret}")
    if(hex)
      string(HEX "${secret}" needle)
    endif()
    string(FIND "${text}" "${needle}" at)
    if(NOT at EQUAL -1)
      message(SEND_ERROR "${secret} shows in ${where}")
    endif()
  endforeach()
endfunction()

file(GLOB journeys ${WORK}/journeys/*.journey ${WORK}/journeys/failing/*.journey)
list(LENGTH journeys count)
if(count EQUAL 0)
  message(FATAL_ERROR "no journey found under ${WORK}/journeys")
endif()
foreach(journey ${journeys})
  get_filename_component(name ${journey} NAME_WE)
  set(data ${WORK}/data/${name})
  file(MAKE_DIRECTORY ${data})
  execute_process(COMMAND ${HOST} --offscreen --sandbox --fixtures ${WORK}/fixtures --data ${data}
    --pictures ${WORK}/pictures/${name} --profile ${WORK}/profiles/default.json --journey ${journey}
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("journey ${name}: exit status ${result}")
  # A journey that stopped early proves little about the calls it never made.
  if(NOT result EQUAL 0 AND NOT journey MATCHES "/failing/")
    message(SEND_ERROR "journey ${name} failed with these values:\n${err}")
  endif()
  check_text("${out}" FALSE "the standard output of journey ${name}")
  check_text("${err}" FALSE "the standard error of journey ${name}")
  foreach(stream out err)
    string(REGEX MATCH "${issued_pattern}" issued "${${stream}}")
    if(issued)
      message(SEND_ERROR "the issued token ${issued} shows in the standard ${stream} of journey ${name}")
    endif()
  endforeach()
  file(GLOB_RECURSE kept ${data}/*)
  foreach(file ${kept})
    file(READ ${file} bytes HEX)
    check_text("${bytes}" TRUE "${file}")
    file(STRINGS ${file} issued REGEX "${issued_pattern}")
    if(issued)
      message(SEND_ERROR "an issued token shows in ${file}")
    endif()
  endforeach()
endforeach()
