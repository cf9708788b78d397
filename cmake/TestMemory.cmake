# The tests' memory as a ctest resource: a parallel ctest (scripts/test's -j nproc, a newcomer's
# ctest -j) starts a test only while the weights of those running leave room for it, so that the
# tests hold no more than PAV_TEST_MEMORY_MB at once, whatever -j says.
#
# A test weighs what the tests of its kind held at most (scripts/test-output keeps each program's
# peak in Testing/logs/PROGRAM.SHARD/memory-peak.txt, check-screens and check-crawl theirs in their
# work folders; scripts/test names the heaviest at its end), rounded up: its own row below, else its
# label's. A weight above the budget is the budget: that test then runs alone.

cmake_host_system_information(RESULT prv_machine_mb QUERY TOTAL_PHYSICAL_MEMORY)
math(EXPR prv_half_mb "${prv_machine_mb} / 2")
if(prv_half_mb GREATER 8192)
  set(prv_half_mb 8192)
endif()
set(PAV_TEST_MEMORY_MB ${prv_half_mb} CACHE STRING
  "Memory (MB) the tests may hold at once: half the machine's, at most 8 GB")

# Weights in MB, a sanitized build's/a gcc build's: by label, and of the tests heavier than their
# label's by name (a program's every shard). A sanitized build's programs hold two to three times
# what a gcc build's do.
set(prv_label_mb unit=200/100 process=300/150 live=1300/600 screens=3000/1500 fuzz=600/300)
set(prv_test_mb
  libpav_tests=600/300 pav_platform_tests=400/200 pav_core_tests=400/200 pav_channels_tests=500/250
  pavcore_tests=1400/700 wmgroups_tests=1000/500 testing_tests=2200/1100 run_starts_tests=800/400
  libpav_big_tests=1500/800 screens=3000/1500 crawl=3500/1800)

# The weight of a row "NAME=SANITIZED/GCC" of rows whose NAME matches pattern, or nothing.
function(prv_pav_weight rows pattern out)
  set(${out} "" PARENT_SCOPE)
  foreach(row ${rows})
    if(row MATCHES "^${pattern}=([0-9]+)/([0-9]+)$")
      if(PAV_SANITIZE)
        set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
      else()
        set(${out} ${CMAKE_MATCH_2} PARENT_SCOPE)
      endif()
    endif()
  endforeach()
endfunction()

# pav_weigh_tests(): gives each test of this folder its weight once the folder is configured
# (pav_add_tests calls it; a folder that declares tests by add_test alone calls it itself). The
# test "test_weights" fails on a test that has none.
function(pav_weigh_tests)
  get_property(deferred DIRECTORY PROPERTY PAV_TESTS_WEIGHED)
  if(NOT deferred)
    set_property(DIRECTORY PROPERTY PAV_TESTS_WEIGHED ON)
    cmake_language(DEFER CALL prv_pav_weigh_tests_here)
  endif()
endfunction()

function(prv_pav_weigh_tests_here)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test ${tests})
    string(REGEX REPLACE "\\.[0-9]+$" "" program ${test})
    prv_pav_weight("${prv_test_mb}" "${program}" mb)
    if(NOT mb)
      get_property(label TEST ${test} PROPERTY LABELS)
      prv_pav_weight("${prv_label_mb}" "${label}" mb)
      if(NOT mb)
        message(FATAL_ERROR "test ${test}: no memory weight for its label \"${label}\" (cmake/TestMemory.cmake)")
      endif()
    endif()
    if(mb GREATER PAV_TEST_MEMORY_MB)
      set(mb ${PAV_TEST_MEMORY_MB})
    endif()
    set_tests_properties(${test} PROPERTIES RESOURCE_GROUPS "memory:${mb}")
    if(PAV_SANITIZE)
      # AddressSanitizer keeps 256 MB of freed memory per process from reuse by default, which is
      # half of what a sanitized phone holds; 32 MB still holds a freed block long enough for the
      # use after free a test makes. Options the caller gives come after and win.
      set_property(TEST ${test} PROPERTY ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_prepend:quarantine_size_mb=32:")
    endif()
  endforeach()
endfunction()

# The resource ctest reads from the build: the budget, in MB.
set(CTEST_RESOURCE_SPEC_FILE ${CMAKE_BINARY_DIR}/test-memory.json)
file(WRITE ${CTEST_RESOURCE_SPEC_FILE}
  "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"memory\": [{\"id\": \"0\", \"slots\": ${PAV_TEST_MEMORY_MB}}]}]}\n")
