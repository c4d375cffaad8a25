# The sources of the code that the player and the coach share, in one place.
set(KVO_SHARED_SOURCES
  src/Geometry.cpp
  src/Parse.cpp
  src/SoccerTypes.cpp
  src/BoundedLine.cpp
  src/BoundedFile.cpp
  src/ShownText.cpp
  src/FaultBatch.cpp
  src/GenericValues.cpp
  src/ServerSettings.cpp
  src/ServerRules.cpp
  src/PlayerSettings.cpp
  src/Formations.cpp
  src/LogFile.cpp
  src/Logger.cpp
  src/Connection.cpp
  src/StartUpChecks.cpp
  src/CommandLine.cpp
  src/InitResend.cpp
  src/ShutdownSignals.cpp
  src/ThreadRunner.cpp
  src/Objects.cpp
  src/SetPlayKickSent.cpp
  src/OffsideCandidacy.cpp
  src/WorldModel.cpp
  src/SeenPosition.cpp
  src/WorldModelUpdate.cpp
  src/SenseHandler.cpp
  src/ActHandler.cpp
  src/WorldModelHighLevel.cpp
  src/WorldModelPredict.cpp
  src/decision/WorldModelNewAdd.cpp
  src/decision/Method.cpp
  src/BasicPlayer.cpp
  src/kvo/adjuststamina.cpp
  src/kvo/visualsystem.cpp
  src/kvo/BaseVisualPolicy.cpp
  src/kvo/ConcreteVisualPolicy.cpp
  src/kvo/BasicPlayerAdditional.cpp
  src/kvo/dribble.cpp
  src/Player.cpp
  src/PlayerTeams.cpp
  src/defense/Defense.cpp
  src/decision/DeadBall.cpp
  src/decision/GroundFeature.cpp
  src/decision/FrameWork.cpp
  src/decision/RunStrategy.cpp
  src/Evaluation/PassEvaluation.cpp
  src/Evaluation/DribbleEvaluation.cpp
  src/Evaluation/ClearBallEvaluation.cpp
  src/Evaluation/ShootEvaluation.cpp
)

# The coach's own sources, built only into the coach's flavour of the library.
set(KVO_COACH_SOURCES
  src/kvo/heterselection.cpp
  src/kvo/WorldModelAdd.cpp
  src/CoachOptions.cpp
  src/BasicCoach.cpp
  src/SenseHandlerCoach.cpp
)

# Builds one flavour of the shared library from the list above plus the
# flavour's own extra sources; EXTRA_DEFINITIONS are private compile
# definitions of that flavour.
function(kvo_add_shared_library name)
  cmake_parse_arguments(ARG "" "" "EXTRA_SOURCES;EXTRA_DEFINITIONS" ${ARGN})
  set(sources)
  foreach(src IN LISTS KVO_SHARED_SOURCES ARG_EXTRA_SOURCES)
    list(APPEND sources ${PROJECT_SOURCE_DIR}/${src})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC
    ${PROJECT_SOURCE_DIR}/src
    ${PROJECT_SOURCE_DIR}/src/kvo
    ${PROJECT_SOURCE_DIR}/src/decision
    ${PROJECT_SOURCE_DIR}/src/Evaluation
    ${PROJECT_SOURCE_DIR}/src/defense)
  target_compile_definitions(${name} PUBLIC ${ARG_EXTRA_DEFINITIONS})
  target_link_libraries(${name} PUBLIC Threads::Threads m)
endfunction()
