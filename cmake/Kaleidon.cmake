# kaleidon_plugin_library(NAME SOURCES...): one subsystem of the plug-in. Compiled with hidden
# visibility so that the loaded library exports nothing but its entry point.
function(kaleidon_plugin_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PUBLIC kaleidon_sdk)
endfunction()

# kaleidon_test(NAME SOURCES... LIBS libs... [PER_CASE] [SHARDS N]): a GoogleTest program registered
# with CTest as one test, one process that prints only what failed. PER_CASE registers each test case
# as a test of its own, run in a process of its own, for programs whose cases cannot share one.
# SHARDS splits a long program's cases into N tests (GoogleTest's sharding), so that CTest spreads
# them over the cores.
# The program's own sources are compiled together in unity batches (each header and template is
# compiled once per batch instead of once per file), so names at file scope, anonymous namespaces
# included, must differ between the files of one program. Sources from other folders are compiled
# on their own.
function(kaleidon_test name)
  cmake_parse_arguments(T "PER_CASE" "SHARDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    KALEIDON_BUILD_BIN="${CMAKE_BINARY_DIR}/bin"
    KALEIDON_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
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
