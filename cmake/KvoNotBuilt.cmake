# The placeholder of a test program that this build has not built: it
# fails and says how to build the program. Run as
#
#   cmake -DKVO_TARGET=<target> -DKVO_BUILD_DIR=<build tree> -P KvoNotBuilt.cmake
message(FATAL_ERROR "${KVO_TARGET} is not built, so its tests did not run: build it with "
                    "`cmake --build ${KVO_BUILD_DIR} --target ${KVO_TARGET}`, or every test with "
                    "`cmake --build ${KVO_BUILD_DIR}`")
