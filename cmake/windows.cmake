# The Windows build, cross-built with cmake/mingw-w64-x86_64.cmake (preset
# "windows"): the same demo library over the real Win32, WGL, OpenGL and our
# sound layer (platform/windows), fjolbar.exe linked statically as a GUI
# program, its tests under Wine and its release archive.
enable_language(RC)
include(${CMAKE_SOURCE_DIR}/cmake/libjpeg-turbo.cmake)
set(FJOLBAR_WINDOWS_SKIPPED "${FJOLBAR_LIBJPEG_MISSING}")
if(FJOLBAR_WINDOWS_SKIPPED)
  message(STATUS "fjolbar: Windows build skipped: ${FJOLBAR_WINDOWS_SKIPPED}")
  file(WRITE ${CMAKE_BINARY_DIR}/SKIPPED "${FJOLBAR_WINDOWS_SKIPPED}\n")
  return()
endif()
file(REMOVE ${CMAKE_BINARY_DIR}/SKIPPED)

# The data set comes from the Linux build, whose generator runs on this machine.
if(NOT FJOLBAR_DATA_DIR)
  set(FJOLBAR_DATA_DIR ${CMAKE_SOURCE_DIR}/build/data)
endif()
file(CREATE_LINK ${FJOLBAR_DATA_DIR} ${CMAKE_BINARY_DIR}/data SYMBOLIC)

add_link_options(-static)

add_library(fjolbar_platform STATIC platform/windows/clock.cpp platform/windows/mp3.cpp platform/windows/sound.cpp
            platform/windows/waveout.cpp platform/fsound.cpp
            platform/playout.cpp)
target_include_directories(fjolbar_platform PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(fjolbar_platform PUBLIC opengl32 glu32 gdi32 user32 winmm msacm32)

add_library(fjolbar_demo STATIC)
target_include_directories(fjolbar_demo PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(fjolbar_demo PUBLIC fjolbar_platform fjolbar_libjpeg)
foreach(dir ${fjolbar_demo_folders})
  add_subdirectory(${dir})
endforeach()

# The C runtime calls the demo's own WinMain; the resource gives the version;
# data_folder.cpp finds the data set beside the program.
configure_file(platform/windows/fjolbar.rc.in fjolbar.rc @ONLY)
add_executable(fjolbar WIN32 ${CMAKE_BINARY_DIR}/fjolbar.rc platform/windows/data_folder.cpp)
target_link_libraries(fjolbar PRIVATE fjolbar_demo)
# The C runtime's own library is searched last: take WinMain from ours first.
target_link_options(fjolbar PRIVATE -Wl,--undefined=WinMain)
set_target_properties(fjolbar PROPERTIES LINK_FLAGS_RELEASE -s)

include(${CMAKE_SOURCE_DIR}/tests/windows/cross.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/package.cmake)
