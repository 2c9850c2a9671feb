# Installs the module's package from BUILD into WORK/prefix, builds the consumer project against it
# and runs it, then builds and runs the same consumer through pkg-config (PKG_CONFIG) alone; the
# prefix must hold the public header only.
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

# The pkg-config file, found in the installation only (not the machine's own folders), with the
# flags it gives and nothing else; the program finds the library through the search path.
set(pc_env ${CMAKE_COMMAND} -E env --unset=PKG_CONFIG_PATH PKG_CONFIG_LIBDIR=${WORK}/prefix/${LIBDIR}/pkgconfig)
execute_process(COMMAND ${pc_env} ${PKG_CONFIG} --modversion corvelaride
  OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(failed OR NOT version STREQUAL VERSION)
  message(FATAL_ERROR "pkg-config finds corvelaride ${version} in the installation, not ${VERSION}")
endif()
execute_process(COMMAND ${pc_env} ${PKG_CONFIG} --cflags --libs corvelaride
  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "pkg-config --cflags --libs corvelaride failed")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
separate_arguments(linker_flags UNIX_COMMAND "${LINKER_FLAGS}")
execute_process(COMMAND ${C_COMPILER} ${SOURCE}/consumer.c ${flags} ${linker_flags}
    -o ${WORK}/pkg_config_consumer
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the consumer does not build with the flags of corvelaride.pc: ${flags}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${WORK}/prefix/${LIBDIR} ${WORK}/pkg_config_consumer
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the consumer built through pkg-config failed: ${failed}")
endif()
