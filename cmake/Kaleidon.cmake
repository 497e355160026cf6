# kaleidon_plugin_library(NAME SOURCES...): one subsystem of the plug-in. Compiled with hidden
# visibility so that the loaded library exports nothing but its entry point.
function(kaleidon_plugin_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PUBLIC kaleidon_sdk)
endfunction()

# kaleidon_test(NAME SOURCES... LIBS libs...): a GoogleTest program registered with CTest.
function(kaleidon_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    KALEIDON_BUILD_BIN="${CMAKE_BINARY_DIR}/bin"
    KALEIDON_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
