# The stand-in library (StandInLibrary.cpp): a DLL that leaves a marker file beside itself when it is
# loaded. Built beside the test programs under a name no system library has; the tests copy it under a
# system library's name where they need it.
add_library(TQStandInLibrary SHARED ${CMAKE_SOURCE_DIR}/tests/standin/StandInLibrary.cpp)
set_target_properties(TQStandInLibrary PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(inproc_tests TQStandInLibrary)
add_dependencies(e2e_tests TQStandInLibrary)
