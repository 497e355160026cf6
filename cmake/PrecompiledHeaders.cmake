# KALEIDON_PCH: the standard headers most files include, compiled once for the libraries and once
# for the programs (whose code is position-independent in another way) and reused by every target
# of that kind. Parsing them is about a quarter of a typical file's time in the sanitized build.
# The test programs have a third one that adds GoogleTest and, with the host, nlohmann-json, which
# their sources include nearly all: a few seconds of parsing per batch.
# Ordinary builds go without, so that every file still has to include what it uses.
if(NOT KALEIDON_PCH)
  return()
endif()

set(KALEIDON_PRECOMPILED_HEADERS
  <algorithm> <array> <cmath> <cstddef> <cstdint> <cstring> <deque> <filesystem> <fstream> <functional>
  <map> <memory> <optional> <set> <span> <sstream> <stdexcept> <string> <string_view> <utility>
  <variant> <vector>)

# The targets that own the two precompiled headers have an empty source of their own.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/precompiled_headers.cpp CONTENT "")
set(kinds libraries programs)
if(KALEIDON_TESTS)
  list(APPEND kinds tests)
endif()
foreach(kind ${kinds})
  add_library(kaleidon_pch_${kind} OBJECT ${CMAKE_BINARY_DIR}/precompiled_headers.cpp)
  target_precompile_headers(kaleidon_pch_${kind} PRIVATE ${KALEIDON_PRECOMPILED_HEADERS})
endforeach()
set_target_properties(kaleidon_pch_libraries PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
set_target_properties(kaleidon_pch_programs PROPERTIES POSITION_INDEPENDENT_CODE OFF)
if(KALEIDON_TESTS)
  set_target_properties(kaleidon_pch_tests PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  find_package(GTest REQUIRED)
  target_precompile_headers(kaleidon_pch_tests PRIVATE <gtest/gtest.h>)
  target_link_libraries(kaleidon_pch_tests PRIVATE GTest::gtest)
  if(KALEIDON_HOST)
    find_package(nlohmann_json REQUIRED)
    target_precompile_headers(kaleidon_pch_tests PRIVATE <nlohmann/json.hpp>)
    target_link_libraries(kaleidon_pch_tests PRIVATE nlohmann_json::nlohmann_json)
  endif()
endif()

# Makes every compiled target below `dir` reuse the precompiled header of its kind (a test program
# is one that links GoogleTest).
function(kaleidon_reuse_precompiled_headers dir)
  kaleidon_targets(${dir} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(target MATCHES "^kaleidon_pch_")
      continue()
    elseif(type STREQUAL "EXECUTABLE" AND "GTest::gtest" IN_LIST links)
      target_precompile_headers(${target} REUSE_FROM kaleidon_pch_tests)
    elseif(type STREQUAL "EXECUTABLE")
      target_precompile_headers(${target} REUSE_FROM kaleidon_pch_programs)
    elseif(type MATCHES "^(STATIC|SHARED|MODULE|OBJECT)_LIBRARY$")
      target_precompile_headers(${target} REUSE_FROM kaleidon_pch_libraries)
    endif()
  endforeach()
endfunction()
