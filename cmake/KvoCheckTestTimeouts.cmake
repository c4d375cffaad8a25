# Fails when a test registered with CTest in a build tree has no time-out,
# so that a test that hangs can never hold CI. Run as
#
#   cmake -DKVO_CTEST=<ctest> -DKVO_TEST_DIR=<build tree> -P KvoCheckTestTimeouts.cmake
#
# It lists the tests as CTest sees them, the discovered ones included, and
# prints one line for each test without a positive TIMEOUT property.
if(NOT KVO_CTEST OR NOT KVO_TEST_DIR)
  message(FATAL_ERROR "KVO_CTEST and KVO_TEST_DIR must be given")
endif()

execute_process(
  COMMAND ${KVO_CTEST} --test-dir ${KVO_TEST_DIR} --show-only=json-v1
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ctest could not list the tests (${result}): ${listing_errors}")
endif()

string(JSON test_count LENGTH "${listing}" tests)
if(test_count EQUAL 0)
  message(FATAL_ERROR "ctest lists no tests in ${KVO_TEST_DIR}")
endif()

set(missing 0)
math(EXPR last "${test_count} - 1")
foreach(i RANGE ${last})
  string(JSON test GET "${listing}" tests ${i})
  string(JSON name GET "${test}" name)
  set(timeout 0)
  string(JSON property_count ERROR_VARIABLE no_properties LENGTH "${test}" properties)
  if(NOT no_properties AND property_count GREATER 0)
    math(EXPR last_property "${property_count} - 1")
    foreach(j RANGE ${last_property})
      string(JSON property_name GET "${test}" properties ${j} name)
      if(property_name STREQUAL "TIMEOUT")
        string(JSON timeout GET "${test}" properties ${j} value)
      endif()
    endforeach()
  endif()
  if(NOT timeout GREATER 0)
    message("test without a time-out: ${name}")
    math(EXPR missing "${missing} + 1")
  endif()
endforeach()

if(missing GREATER 0)
  message(FATAL_ERROR "${missing} of ${test_count} tests have no time-out")
endif()
message("all ${test_count} tests have a time-out")
