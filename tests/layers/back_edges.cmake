# Builds the back-edge probes (PROBES: the names of their sources, each built by the target
# back_edge_NAME) in the build folder BUILD. Passes when the compile of every probe stopped at its
# second line, the include of its entry of HEADERS, for want of the header, and the build of
# back_edge_climb stopped at the include check with the message CLIMB; names the probes that
# compiled or failed otherwise.
set(targets ${PROBES} climb)
list(TRANSFORM targets PREPEND back_edge_)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${targets} -- ${KEEP_GOING}
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
set(wrong "")
foreach(probe header IN ZIP_LISTS PROBES HEADERS)
  string(REPLACE "." "\\." header "${header}")
  # GCC says "HEADER: No such file or directory", clang "'HEADER' file not found".
  if(NOT output MATCHES "${probe}\\.cpp:2:[0-9]+: fatal error: ('${header}' file not found|${header}: No such file)")
    list(APPEND wrong ${probe})
  endif()
endforeach()
string(FIND "${output}" "${CLIMB}" climbed)
if(climbed EQUAL -1 OR output MATCHES "climb_probe\\.cpp\\.o")
  list(APPEND wrong climb)
endif()
if(wrong)
  message(FATAL_ERROR "These probes were not refused as their library must refuse them: ${wrong}\n"
                      "${output}")
endif()
list(LENGTH PROBES count)
message(STATUS "Each of the ${count} back-edge probes failed for want of the header its library must not see, "
               "and the include check refused the relative include that climbs into another library")
