# Checks the includes of every source and header below FOLDER, whose include names start at ROOT,
# and touches STAMP when none climbs with "..". Compiled in place, a source's "../core/globals.h"
# would be found beside it in the source tree, past the include roots that keep a library to the
# libraries it links; so no include may climb, and each fault is named with its file and line.
file(GLOB_RECURSE files ${FOLDER}/*.h ${FOLDER}/*.cpp)
set(climb "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*/)?\\.\\.[/>\"]")
set(faults "")
foreach(file ${files})
  file(STRINGS ${file} found REGEX "${climb}")
  if(NOT found)
    continue()
  endif()
  # Only a file with a fault is read whole, for the lines of its faults.
  file(READ ${file} text)
  cmake_path(RELATIVE_PATH file BASE_DIRECTORY ${ROOT} OUTPUT_VARIABLE shown)
  cmake_path(GET file PARENT_PATH folder)
  foreach(line IN LISTS found)
    string(FIND "${text}" "${line}" at)
    string(SUBSTRING "${text}" 0 ${at} before)
    string(REGEX MATCHALL "\n" breaks "${before}")
    list(LENGTH breaks number)
    math(EXPR number "${number} + 1")
    string(REGEX REPLACE "^[^<\"]*[<\"]([^>\"]*)[>\"].*$" "\\1" name "${line}")
    # "../x.h" is found beside the file, "core/../x.h" from an include root.
    set(base ${ROOT})
    if(name MATCHES "^\\.\\./")
      set(base ${folder})
    endif()
    cmake_path(ABSOLUTE_PATH name BASE_DIRECTORY ${base} NORMALIZE OUTPUT_VARIABLE reached)
    cmake_path(RELATIVE_PATH reached BASE_DIRECTORY ${ROOT})
    string(APPEND faults "${shown}:${number}: error: #include \"${name}\" climbs with \"..\"; name the header "
                         "from the include root, \"${reached}\", which a library sees only when it links "
                         "that header's library (docs/ARCHITECTURE.md)\n")
  endforeach()
endforeach()
if(faults)
  # One line a fault, as a compiler names its errors; the message itself would be wrapped.
  message(NOTICE "${faults}")
  message(FATAL_ERROR "An include climbs out of its folder (above)")
endif()
# The stamp's folder is made by Ninja for its outputs, but not by every generator.
cmake_path(GET STAMP PARENT_PATH stamps)
file(MAKE_DIRECTORY ${stamps})
file(TOUCH ${STAMP})
