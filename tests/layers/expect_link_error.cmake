# Builds TARGET in the build folder BUILD and passes only when that fails at the link, with an
# undefined reference (a compile error would prove nothing about the layers; the same code builds
# on the data layer, layer_reaching_up_on_data).
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${TARGET}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} linked, though it calls into a layer it does not link")
endif()
if(NOT output MATCHES "undefined reference to")
  message(FATAL_ERROR "${TARGET} failed, but not at the link:\n${output}")
endif()
message(STATUS "${TARGET} fails to link, as it must")
