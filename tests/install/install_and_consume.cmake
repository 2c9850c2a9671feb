# Installs the module's package from BUILD into WORK/prefix, builds the consumer project against it
# and runs it; the prefix must hold the public header only.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix --component ride
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cmake --install failed")
endif()
file(GLOB_RECURSE headers RELATIVE ${WORK}/prefix/include ${WORK}/prefix/include/*)
if(NOT headers STREQUAL "corvela/ride_module.h")
  message(FATAL_ERROR "installed headers: ${headers} (only corvela/ride_module.h belongs there)")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/consumer -G Ninja
    -DCMAKE_PREFIX_PATH=${WORK}/prefix -DCMAKE_C_COMPILER=${C_COMPILER} "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}"
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the consumer project does not configure against the package")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/consumer RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the consumer project does not build against the package")
endif()
execute_process(COMMAND ${WORK}/consumer/consumer RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the consumer failed: ${failed}")
endif()
