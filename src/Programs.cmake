# The programs. Their executables go to the top of the build directory.

# The coach
add_executable(coach ${PROJECT_SOURCE_DIR}/src/mainCoach.cpp)
target_link_libraries(coach PRIVATE kvo_coach_shared)
set_target_properties(coach PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

# The player
add_executable(player ${PROJECT_SOURCE_DIR}/src/main.cpp)
target_link_libraries(player PRIVATE kvo_shared)
set_target_properties(player PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
