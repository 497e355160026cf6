# Builds the back-edge probes (PROBES: the names of their sources, each built by the target
# back_edge_NAME) in the build folder BUILD. Passes when the compile of every probe stopped at its
# second line, the include of its entry of HEADERS, for want of the header; names the probes that
# compiled or failed otherwise.
set(targets ${PROBES})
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
if(wrong)
  message(FATAL_ERROR "These probes did not fail for want of the header their library must not see: ${wrong}\n"
                      "${output}")
endif()
list(LENGTH PROBES count)
message(STATUS "Each of the ${count} back-edge probes failed for want of the header its library must not see")
