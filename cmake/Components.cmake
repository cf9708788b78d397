# Helpers shared by the components' CMakeLists.txt.

# pav_component_sources(<var> <dir>...): every .cpp/.c below the folders, tests and benchmarks excluded.
function(pav_component_sources out)
  set(found)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(FILTER files EXCLUDE REGEX "/(tests|bench)/")
    list(APPEND found ${files})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# pav_add_tests(<name> LIBS <lib>...): one GoogleTest program from tests/*.cpp of this folder.
function(pav_add_tests name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT files)
    return()
  endif()
  add_executable(${name} ${files})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  # Tests run in this folder and find the checkout through this file (see testing/TestPaths.h);
  # compiled-in paths would defeat ccache across checkouts.
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/test_paths.txt "${CMAKE_SOURCE_DIR}\n${CMAKE_BINARY_DIR}\n")
  # A few shards per program: one process per test would pay the sanitizers' start-up hundreds of times.
  math(EXPR last "${PAV_TEST_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}.${shard} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name}.${shard} PROPERTIES
      ENVIRONMENT "LANG=C;GTEST_TOTAL_SHARDS=${PAV_TEST_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()

# pav_precompile_headers(<target> <header>...): precompiled headers, unless PAV_PCH is off
# (a ccache build across checkouts hits more often without them).
function(pav_precompile_headers target)
  if(PAV_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()
