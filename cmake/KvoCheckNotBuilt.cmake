# Configures, without building it, a small project with a quick and a
# per-case test program, and runs `ctest -L unit` there: both programs'
# placeholders must run under their label and fail, the quick one's saying
# how to build it. Run as
#
#   cmake -DKVO_CMAKE=<cmake> -DKVO_CTEST=<ctest> -DKVO_MODULE_DIR=<cmake/>
#         -DKVO_WORK_DIR=<scratch folder> -P KvoCheckNotBuilt.cmake
foreach(var KVO_CMAKE KVO_CTEST KVO_MODULE_DIR KVO_WORK_DIR)
  if(NOT ${var})
    message(FATAL_ERROR "${var} must be given")
  endif()
endforeach()

file(REMOVE_RECURSE "${KVO_WORK_DIR}")
file(MAKE_DIRECTORY "${KVO_WORK_DIR}/source")
file(WRITE "${KVO_WORK_DIR}/source/sample.cpp" "int main() { return 0; }\n")
file(WRITE "${KVO_WORK_DIR}/source/CMakeLists.txt"
"cmake_minimum_required(VERSION 3.21)
project(not_built_sample CXX)
enable_testing()
include([==[${KVO_MODULE_DIR}/KvoTests.cmake]==])
add_executable(QuickSample sample.cpp)
kvo_add_gtest_program(QuickSample LABEL unit)
add_executable(SlowSample sample.cpp)
kvo_add_gtest_program(SlowSample LABEL unit PER_CASE)
")
execute_process(
  COMMAND ${KVO_CMAKE} -S "${KVO_WORK_DIR}/source" -B "${KVO_WORK_DIR}/build"
  OUTPUT_VARIABLE configure_output ERROR_VARIABLE configure_output
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the sample project did not configure:\n${configure_output}")
endif()
execute_process(
  COMMAND ${KVO_CTEST} --test-dir "${KVO_WORK_DIR}/build" -L unit -R Sample --output-on-failure
  OUTPUT_VARIABLE output ERROR_VARIABLE output
  RESULT_VARIABLE result)
set(problems "")
if(result EQUAL 0)
  string(APPEND problems "ctest -L unit passed\n")
endif()
foreach(expected
    "QuickSample_NOT_BUILT[^\n]*Failed"
    "SlowSample_NOT_BUILT[^\n]*Not Run"
    "QuickSample is not built, so its tests did not run: build it with"
    "tests failed out of 2")
  if(NOT output MATCHES "${expected}")
    string(APPEND problems "no match for '${expected}'\n")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "${problems}the output of ctest -L unit:\n${output}")
endif()
file(REMOVE_RECURSE "${KVO_WORK_DIR}")
message(STATUS "the placeholders of the programs not built failed under their label")
