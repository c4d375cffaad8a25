# Registers a GoogleTest program with CTest under a label:
#
#   kvo_add_gtest_program(TARGET LABEL label [NAME name] [TEST_PREFIX prefix]
#                         [PER_CASE])
#
# A quick program is one CTest test named NAME (default TARGET) that runs all
# its cases in one process; on a failure, --output-on-failure shows the
# program's output with the names of the failed cases. PER_CASE makes one
# CTest test per case (gtest_discover_tests, names TEST_PREFIX + case) for
# the slow programs, so that their cases run in parallel and each failure is
# a test of its own. Either way a program that is not built (a build of only
# some targets) shows as NAME_NOT_BUILT or TARGET_NOT_BUILT, never as a
# failure of its cases: that placeholder carries the program's label and
# fails, so that `ctest -L LABEL` in a build of only some targets counts
# every program it did not run as a failure (the quick programs' placeholder
# says how to build the program).
#
# Every test gets a time-out, so that a test that hangs fails instead of
# holding CI: KVO_E2E_TIMEOUT seconds for the end-to-end programs, which
# play games on the stand-in and run on a loaded 2-core machine, and
# KVO_TEST_TIMEOUT seconds for the others.
include(GoogleTest)

set(KVO_NOT_BUILT_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/KvoNotBuilt.cmake)

set(KVO_TEST_LABELS unit e2e robustness standin)
set(KVO_E2E_TIMEOUT 600)
set(KVO_TEST_TIMEOUT 300)

function(kvo_add_gtest_program target)
  cmake_parse_arguments(ARG "PER_CASE" "LABEL;NAME;TEST_PREFIX" "" ${ARGN})
  if(NOT ARG_LABEL IN_LIST KVO_TEST_LABELS)
    message(FATAL_ERROR "${target}: LABEL must be one of ${KVO_TEST_LABELS}")
  endif()
  set(timeout ${KVO_TEST_TIMEOUT})
  if(ARG_LABEL STREQUAL "e2e")
    set(timeout ${KVO_E2E_TIMEOUT})
  endif()
  if(ARG_PER_CASE)
    gtest_discover_tests(${target} TEST_PREFIX "${ARG_TEST_PREFIX}"
      DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${timeout})
    # The discovery adds the TARGET_NOT_BUILT test of a program that is not
    # built without properties (CTest finds no such program and fails it);
    # it gets the label and the time-out too. (CTest ignores the setting
    # when the program is built and that test does not exist.)
    set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_not_built.cmake")
    file(WRITE "${include_file}"
"set_tests_properties([==[${target}_NOT_BUILT]==] PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${timeout})
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
    return()
  endif()

  set(name ${target})
  if(ARG_NAME)
    set(name ${ARG_NAME})
  endif()
  # Added when CTest runs, like the discovered tests, so that a missing
  # executable gives a _NOT_BUILT test instead of a failing one.
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_program.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"if(EXISTS [==[$<TARGET_FILE:${target}>]==])
  add_test([==[${name}]==] [==[$<TARGET_FILE:${target}>]==])
  set_tests_properties([==[${name}]==] PROPERTIES
    LABELS ${ARG_LABEL} TIMEOUT ${timeout}
    WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==])
else()
  add_test([==[${name}_NOT_BUILT]==] [==[${CMAKE_COMMAND}]==] -DKVO_TARGET=${target}
    [==[-DKVO_BUILD_DIR=${PROJECT_BINARY_DIR}]==] -P [==[${KVO_NOT_BUILT_SCRIPT}]==])
  set_tests_properties([==[${name}_NOT_BUILT]==] PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${timeout})
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# A build of no test program: each placeholder, the quick programs' and the
# discovered ones', must run under its program's label and fail, the quick
# one saying how to build its program.
add_test(NAME UnbuiltTestsFailUnderTheirLabel
  COMMAND ${CMAKE_COMMAND} -DKVO_CMAKE=${CMAKE_COMMAND} -DKVO_CTEST=${CMAKE_CTEST_COMMAND}
          -DKVO_MODULE_DIR=${CMAKE_CURRENT_LIST_DIR}
          -DKVO_WORK_DIR=${PROJECT_BINARY_DIR}/not-built-check
          -P ${CMAKE_CURRENT_LIST_DIR}/KvoCheckNotBuilt.cmake)
set_tests_properties(UnbuiltTestsFailUnderTheirLabel PROPERTIES
  LABELS unit TIMEOUT ${KVO_TEST_TIMEOUT})

# Every test registered in the build tree, the discovered ones and those of
# other directories included, must have a time-out: this test fails when
# one has none.
add_test(NAME EveryTestHasATimeOut
  COMMAND ${CMAKE_COMMAND} -DKVO_CTEST=${CMAKE_CTEST_COMMAND}
          -DKVO_TEST_DIR=${PROJECT_BINARY_DIR}
          -P ${CMAKE_CURRENT_LIST_DIR}/KvoCheckTestTimeouts.cmake)
set_tests_properties(EveryTestHasATimeOut PROPERTIES
  LABELS unit TIMEOUT ${KVO_TEST_TIMEOUT})

# The check itself must find a test without a time-out: a small tree of two
# tests, one without, must give that test's line and the count.
set(timeout_sample_dir "${PROJECT_BINARY_DIR}/timeout-check-sample")
file(WRITE "${timeout_sample_dir}/CTestTestfile.cmake"
"add_test(with_time_out /bin/true)
set_tests_properties(with_time_out PROPERTIES TIMEOUT 5)
add_test(without_time_out /bin/true)
")
add_test(NAME EveryTestHasATimeOut.FindsATestWithout
  COMMAND ${CMAKE_COMMAND} -DKVO_CTEST=${CMAKE_CTEST_COMMAND}
          -DKVO_TEST_DIR=${timeout_sample_dir}
          -P ${CMAKE_CURRENT_LIST_DIR}/KvoCheckTestTimeouts.cmake)
set_tests_properties(EveryTestHasATimeOut.FindsATestWithout PROPERTIES
  LABELS unit TIMEOUT ${KVO_TEST_TIMEOUT}
  PASS_REGULAR_EXPRESSION
    "test without a time-out: without_time_out[\r\n].*1 of 2 tests have no time-out")
