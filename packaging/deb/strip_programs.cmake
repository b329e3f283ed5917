# Run by cpack on the staged tree before it makes the package: removes the
# compiler's .comment section from the programs and the chart library
# (stripped already), as Debian's own packages have none.
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
file(GLOB_RECURSE libraries "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/lib/*.so")
list(APPEND programs ${libraries})
if(NOT programs)
  message(FATAL_ERROR "strip_programs: no programs in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin")
endif()
foreach(program ${programs})
  execute_process(COMMAND ${CPACK_ZELKOVA_STRIP} --remove-section=.comment ${program}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "strip_programs: ${CPACK_ZELKOVA_STRIP} failed on ${program}")
  endif()
endforeach()
