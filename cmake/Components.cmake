# Helpers shared by the components' CMakeLists.txt.

# pav_component_sources(<var> <dir>...): every .cpp/.c below the folders, tests and benchmarks excluded.
function(pav_component_sources out)
  set(found)
  foreach(dir ${ARGN})
    # Matched below the folder only, so a checkout inside a folder named tests or bench still builds.
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${dir} ${dir}/*.cpp ${dir}/*.c)
    list(FILTER files EXCLUDE REGEX "(^|/)(tests|bench)/")
    list(TRANSFORM files PREPEND ${dir}/)
    list(APPEND found ${files})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# pav_add_tests(<name> [DIR <dir>] [RECURSE [EXCLUDE <folder>...]] [SHARDS <n>] [LABEL <label>] LIBS <lib>...):
# one GoogleTest program from tests/*.cpp of this folder, or from <dir>/*.cpp for a component's second
# program (its process tests, in a folder below tests/); with RECURSE from the folders below as well,
# but for the EXCLUDE folders (a second program's). Run as PAV_TEST_SHARDS processes, or n for a
# program whose shards would be long.
# Every test has one ctest label: unit (starts no process of the system), process (starts zeld, the
# services or the programs), live (the UI on the phone kit), screens and fuzz; LABEL sets it.
# Each shard's whole output, and a failed test's processes' logs, stay below
# Testing/logs/<program>.<shard>/ of the build.
function(pav_add_tests name)
  cmake_parse_arguments(T "RECURSE" "DIR;SHARDS;LABEL" "LIBS;EXCLUDE" ${ARGN})
  if(NOT T_DIR)
    set(T_DIR tests)
  endif()
  if(NOT T_SHARDS)
    set(T_SHARDS ${PAV_TEST_SHARDS})
  endif()
  if(T_RECURSE)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${T_DIR}/*.cpp)
    foreach(folder ${T_EXCLUDE})
      list(FILTER files EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${T_DIR}/${folder}/")
    endforeach()
  else()
    file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${T_DIR}/*.cpp)
  endif()
  # The folder's test-support files build their own library (pav_add_test_support).
  get_property(support DIRECTORY PROPERTY PAV_TEST_SUPPORT_SOURCES)
  if(support)
    list(REMOVE_ITEM files ${support})
  endif()
  if(NOT files)
    return()
  endif()
  add_executable(${name} ${files})
  target_link_libraries(${name} PRIVATE ${T_LIBS} pav_test_main GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  # Tests run in this folder and find the checkout through this file (see testing/TestPaths.h);
  # compiled-in paths would defeat ccache across checkouts.
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/test_paths.txt "${CMAKE_SOURCE_DIR}\n${CMAKE_BINARY_DIR}\n")
  # A program that can start processes (zeld, the services, the phone kit) is labelled so: CI runs
  # the unit ones once more in a plain gcc build. Its shards count as two processors each, so that a
  # parallel ctest on a loaded machine leaves its stories the time they need.
  set(label unit)
  set(processors 1)
  foreach(kit zel_zeld_testing pav_phone pav_sim)
    if(kit IN_LIST T_LIBS)
      set(label process)
      set(processors 2)
    endif()
  endforeach()
  if(T_LABEL)
    set(label ${T_LABEL})
  endif()
  # A few shards per program: one process per test would pay the sanitizers' start-up hundreds of times.
  math(EXPR last "${T_SHARDS} - 1")
  foreach(shard RANGE ${last})
    # The whole output of the shard stays in its logs folder; a failure prints its start and end.
    set(logs ${CMAKE_BINARY_DIR}/Testing/logs/${name}.${shard})
    add_test(NAME ${name}.${shard} COMMAND ${CMAKE_SOURCE_DIR}/scripts/test-output ${logs}/output.txt
      $<TARGET_FILE:${name}> WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name}.${shard} PROPERTIES
      ENVIRONMENT "LANG=C;GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${shard};PAV_TEST_LOGS=${logs}"
      LABELS ${label} PROCESSORS ${processors})
  endforeach()
endfunction()

# pav_add_test_support(<name> SOURCES <file>... [LIBS <lib>...] [DEFINITIONS <definition>...]): the helpers
# of a component's tests (files below this folder) as a library for every test program that links it,
# the component's own included, whose program then leaves these files out. An object library, not an
# archive: a helper may register a GoogleTest environment at start-up, which a linker leaves out of an
# archive when nothing refers to it. Two libraries may build the same files with other definitions.
function(pav_add_test_support name)
  cmake_parse_arguments(S "" "" "SOURCES;LIBS;DEFINITIONS" ${ARGN})
  list(TRANSFORM S_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  add_library(${name} OBJECT ${S_SOURCES})
  target_link_libraries(${name} PUBLIC ${S_LIBS} GTest::gtest GTest::gmock)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE ${S_DEFINITIONS})
  set_property(DIRECTORY APPEND PROPERTY PAV_TEST_SUPPORT_SOURCES ${S_SOURCES})
endfunction()

# pav_precompile_headers(<target> <header>...): precompiled headers, unless PAV_PCH is off
# (a ccache build across checkouts hits more often without them).
function(pav_precompile_headers target)
  if(PAV_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# pav_layer(<target> <dir>...): the library owns these folders or single files (below the checkout root). The layers
# stack in the order they are declared: a target may link and include only those declared before it.
function(pav_layer target)
  set_property(GLOBAL APPEND PROPERTY PAV_LAYERS ${target})
  set_property(GLOBAL PROPERTY PAV_LAYER_DIRS_${target} ${ARGN})
endfunction()

# pav_layer_apart(<target> <dir>...): the target may not link, even indirectly, a layer that owns
# one of these folders or a folder below them (wmgroups stays apart from pavcore).
function(pav_layer_apart target)
  set_property(GLOBAL PROPERTY PAV_LAYER_APART_${target} ${ARGN})
endfunction()

# The layer that owns an included file, named from the checkout root or from a layer's include folder;
# empty when no layer owns it. Owners are "key|folder/|target", longest folder first.
function(prv_pav_layer_owner included owners roots out)
  set(paths ${included})
  foreach(root ${roots})
    if(EXISTS ${CMAKE_SOURCE_DIR}/${root}/${included})
      list(APPEND paths ${root}/${included})
    endif()
  endforeach()
  foreach(path ${paths})
    foreach(entry ${owners})
      string(REPLACE "|" ";" entry "${entry}")
      list(GET entry 1 ownedDir)
      string(FIND "${path}" "${ownedDir}" at)
      if(at EQUAL 0)
        list(GET entry 2 owner)
        set(${out} ${owner} PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# pav_check_layers(): run once all components are configured. Fails the configuration when a layer
# links one declared after it (which also rules out cycles), or when a file of a layer, headers
# included, includes a file of a layer it does not link.
function(pav_check_layers)
  get_property(layers GLOBAL PROPERTY PAV_LAYERS)
  set(errors)
  set(below)
  foreach(target ${layers})
    get_target_property(links ${target} LINK_LIBRARIES)
    set(closure ${target})
    foreach(link ${links})
      if(NOT link IN_LIST layers)
        continue()
      endif()
      if(NOT link IN_LIST below)
        list(APPEND errors "${target} links ${link}, which is not below it")
        continue()
      endif()
      get_property(linkClosure GLOBAL PROPERTY PAV_LAYER_CLOSURE_${link})
      list(APPEND closure ${linkClosure})
    endforeach()
    list(REMOVE_DUPLICATES closure)
    set_property(GLOBAL PROPERTY PAV_LAYER_CLOSURE_${target} ${closure})
    list(APPEND below ${target})
  endforeach()

  foreach(target ${layers})
    get_property(apart GLOBAL PROPERTY PAV_LAYER_APART_${target})
    get_property(closure GLOBAL PROPERTY PAV_LAYER_CLOSURE_${target})
    foreach(other ${closure})
      get_property(dirs GLOBAL PROPERTY PAV_LAYER_DIRS_${other})
      foreach(dir ${dirs})
        foreach(prefix ${apart})
          if(dir STREQUAL prefix OR dir MATCHES "^${prefix}/")
            list(APPEND errors "${target} links ${other} (${dir}/), which it must stay apart from")
          endif()
        endforeach()
      endforeach()
    endforeach()
  endforeach()

  # Owner of every folder, longest first so that protocol/bits wins over protocol.
  set(owners)
  foreach(target ${layers})
    get_property(dirs GLOBAL PROPERTY PAV_LAYER_DIRS_${target})
    foreach(dir ${dirs})
      string(LENGTH "${dir}" length)
      math(EXPR key "10000 - ${length}")
      if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${dir})
        list(APPEND owners "${key}|${dir}/|${target}")
      else()
        list(APPEND owners "${key}|${dir}|${target}")
      endif()
    endforeach()
  endforeach()
  list(SORT owners COMPARE NATURAL)

  # Include folders of the layers below the checkout root: "pav/Contact.h" is found in one of them.
  set(roots)
  foreach(target ${layers})
    foreach(property INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES)
      get_target_property(dirs ${target} ${property})
      foreach(dir ${dirs})
        if(NOT IS_ABSOLUTE "${dir}")
          continue()
        endif()
        file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${dir})
        if(relative AND NOT relative MATCHES "^\\.\\./")
          list(APPEND roots ${relative})
        endif()
      endforeach()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES roots)

  foreach(target ${layers})
    get_property(closure GLOBAL PROPERTY PAV_LAYER_CLOSURE_${target})
    get_property(dirs GLOBAL PROPERTY PAV_LAYER_DIRS_${target})
    foreach(dir ${dirs})
      if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${dir})
        file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
      else()
        set(files ${CMAKE_SOURCE_DIR}/${dir})
      endif()
      foreach(file ${files})
        file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${file})
        if(shown MATCHES "(^|/)tests/")
          continue()
        endif()
        file(STRINGS ${file} includes REGEX "^#include \"")
        foreach(line ${includes})
          string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" included "${line}")
          if(NOT DEFINED owner_of_${included})
            prv_pav_layer_owner("${included}" "${owners}" "${roots}" owner_of_${included})
          endif()
          set(owner ${owner_of_${included}})
          if(owner AND NOT owner IN_LIST closure)
            list(APPEND errors "${shown} (${target}) includes ${included} of ${owner}, which ${target} does not link")
          endif()
        endforeach()
      endforeach()
    endforeach()
  endforeach()
  if(errors)
    list(JOIN errors "\n  " text)
    message(FATAL_ERROR "Layers broken:\n  ${text}")
  endif()
endfunction()
