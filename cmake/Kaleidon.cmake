# kaleidon_include_root(TARGET [FOLDER...]): the folder TARGET's sources name their headers from,
# in the build tree: it holds a link to each FOLDER of the source tree (by default the folder being
# configured), under the name the includes spell ("core/globals.h", "platform/sdk/types.h"). A
# library passes its root on to what links it, a program keeps it. No target sees the source tree
# itself, so a source finds the headers of its own target and of the targets it links, and an
# include of any other folder fails to compile.
function(kaleidon_include_root target)
  set(folders ${ARGN})
  if(NOT folders)
    cmake_path(RELATIVE_PATH CMAKE_CURRENT_SOURCE_DIR BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE folders)
  endif()
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  foreach(folder ${folders})
    cmake_path(GET folder PARENT_PATH parent)
    file(MAKE_DIRECTORY ${root}/${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  list(TRANSFORM folders PREPEND ${PROJECT_SOURCE_DIR}/)
  kaleidon_check_includes(${target} ${folders})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  elseif(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# kaleidon_check_includes(TARGET FOLDER... [ROOT DIR]): TARGET, and what links it, builds after a
# check of every source and header below each FOLDER (absolute; their include names start at DIR,
# by default the source tree's top) that stops the build, naming the file and line, at an include
# that climbs with "..": a relative include is found beside its file in the source tree, where the
# include roots cannot keep it from another library's headers. Each folder is checked once, again
# only when one of its files changes.
function(kaleidon_check_includes target)
  cmake_parse_arguments(C "" "ROOT" "" ${ARGN})
  if(NOT C_ROOT)
    set(C_ROOT ${PROJECT_SOURCE_DIR})
  endif()
  foreach(folder ${C_UNPARSED_ARGUMENTS})
    cmake_path(RELATIVE_PATH folder BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE name)
    string(MAKE_C_IDENTIFIER "includes_${name}" check)
    if(NOT TARGET ${check})
      file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder}/*.h ${folder}/*.cpp)
      set(stamp ${CMAKE_BINARY_DIR}/include_checks/${check}.stamp)
      add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} -DROOT=${C_ROOT} -DSTAMP=${stamp}
                -P ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
        DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
        COMMENT "Checking the includes of ${name}" VERBATIM)
      add_custom_target(${check} DEPENDS ${stamp})
    endif()
    add_dependencies(${target} ${check})
  endforeach()
endfunction()

# kaleidon_targets(DIR VARIABLE): every target made below the source folder DIR.
function(kaleidon_targets dir variable)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(folders DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(folder ${folders})
    kaleidon_targets(${folder} below)
    list(APPEND targets ${below})
  endforeach()
  set(${variable} ${targets} PARENT_SCOPE)
endfunction()

# kaleidon_check_layers(DIR): stops the configuration when a target below DIR reaches itself
# through what it links. A library that linked one above it would see that one's headers: a back
# edge the include roots would let through, since the build declares it.
function(kaleidon_check_layers dir)
  kaleidon_targets(${dir} targets)
  foreach(target ${targets})
    set(reached "")
    set(pending ${target})
    while(pending)
      list(POP_FRONT pending current)
      get_target_property(links ${current} LINK_LIBRARIES)
      get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
      foreach(link IN LISTS links interface)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
        if(link STREQUAL target)
          message(FATAL_ERROR "${target} links ${current} (or a library that does), which links it back: "
                              "a library links only libraries below it (docs/ARCHITECTURE.md)")
        elseif(link IN_LIST targets AND NOT link IN_LIST reached)
          list(APPEND reached ${link})
          list(APPEND pending ${link})
        endif()
      endforeach()
    endwhile()
  endforeach()
endfunction()

# kaleidon_optimize_sanitized(SOURCE...): in the sanitized test build, the sources of the current
# folder where the test runs spend most of their time are optimized lightly (-O1), as the sanitizers
# advise, and so go without the shared precompiled header, which is not. Unoptimized, every inline
# step of their loops was a call with checked stack slots of its own. Every check stays.
function(kaleidon_optimize_sanitized)
  if(KALEIDON_SANITIZE)
    set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS $<$<CONFIG:Debug>:-O1>)
    set_property(SOURCE ${ARGN} PROPERTY SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# kaleidon_plugin_library(NAME SOURCES...): one subsystem of the plug-in, the folder being
# configured. Compiled with hidden visibility so that the loaded library exports nothing but its
# entry point.
function(kaleidon_plugin_library name)
  add_library(${name} STATIC ${ARGN})
  kaleidon_include_root(${name})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PUBLIC kaleidon_sdk)
endfunction()

# kaleidon_test(NAME SOURCES... LIBS libs... [PER_CASE] [SHARDS N]): a GoogleTest program registered
# with CTest as one test, one process that prints only what failed. It includes the headers of
# tests/ and of the libraries it links. PER_CASE registers each test case
# as a test of its own, run in a process of its own, for programs whose cases cannot share one.
# SHARDS splits a long program's cases into N tests (GoogleTest's sharding), so that CTest spreads
# them over the cores.
# The program's own sources are compiled together as one unity source (each header and template is
# compiled once per program instead of once per file: in batches of eight, the largest programs took
# a quarter more), so names at file scope, anonymous namespaces included, must differ between the
# files of one program. Sources from other folders are compiled on their own.
function(kaleidon_test name)
  cmake_parse_arguments(T "PER_CASE" "SHARDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} kaleidon_test_support GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    KALEIDON_BUILD_BIN="${CMAKE_BINARY_DIR}/bin"
    KALEIDON_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  foreach(source ${T_SOURCES})
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE path)
    cmake_path(IS_PREFIX CMAKE_CURRENT_SOURCE_DIR "${path}" NORMALIZE own)
    if(NOT own)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  if(T_PER_CASE)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  elseif(T_SHARDS)
    math(EXPR last "${T_SHARDS} - 1")
    foreach(shard RANGE ${last})
      add_test(NAME ${name}.${shard} COMMAND ${name} --gtest_brief=1)
      set_tests_properties(${name}.${shard} PROPERTIES TIMEOUT 1800
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${shard}")
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES TIMEOUT 1800)
  endif()
endfunction()
