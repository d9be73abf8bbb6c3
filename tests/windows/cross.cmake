# The Windows build's test programs, run under Wine by the Linux build's
# tests (tests/windows/CMakeLists.txt): the unit tests that need no platform
# layer, with GoogleTest built from Debian's sources for the target, and the
# track's decode through ACM.
set(googletest_source /usr/src/googletest CACHE PATH "GoogleTest's sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${googletest_source} googletest EXCLUDE_FROM_ALL SYSTEM)

set(tests ${CMAKE_SOURCE_DIR}/tests)
add_executable(windows_unit_test
  ${tests}/image/tga_test.cpp
  ${tests}/image/jpeg_test.cpp
  ${tests}/mesh/loader_test.cpp
  ${tests}/mesh/geometry_test.cpp
  ${tests}/draw/camera_test.cpp
  ${tests}/scenes/deform_test.cpp
  ${tests}/scenes/timing_test.cpp
  ${tests}/app/timeline_test.cpp
  ${tests}/app/moments_test.cpp
  ${tests}/platform/playout_test.cpp
  ${tests}/windows/counter_test.cpp
  ${tests}/support/message_boxes_windows.cpp
  # The files the readers' tests make, by the generator's own writers.
  ${CMAKE_SOURCE_DIR}/tools/datagen/obr.cpp
  ${CMAKE_SOURCE_DIR}/image/jpeg_writer.cpp)
target_link_libraries(windows_unit_test PRIVATE fjolbar_demo GTest::gtest_main)

add_executable(decode_track ${tests}/windows/decode_track.cpp)
target_link_libraries(decode_track PRIVATE fjolbar_platform)

# The FSOUND_ front end alone, over the test's own platform (no waveOut).
add_executable(windows_fsound_test ${tests}/platform/fsound_test.cpp ${CMAKE_SOURCE_DIR}/platform/fsound.cpp
               ${CMAKE_SOURCE_DIR}/platform/playout.cpp)
target_include_directories(windows_fsound_test PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(windows_fsound_test PRIVATE GTest::gtest_main)
