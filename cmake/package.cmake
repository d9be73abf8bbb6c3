# The release archive of this build (`cpack` in its build folder):
# fjolbar-<version>-win64.zip from the Windows build,
# fjolbar-<version>-linux-x86_64.tar.gz from the Linux one. Each holds one
# folder of that name: the program, data/ and README.txt (cmake/release.txt.in).
if(WIN32)
  set(release_platform win64)
  set(CPACK_GENERATOR ZIP)
  set(FJOLBAR_RELEASE_RUN
"  Unzip it anywhere and double-click fjolbar.exe in the unzipped folder.
  It switches the display to 800 x 600 while it runs, and back when it ends;
  a display without that mode gets the message \"Unable to switch to
  fullscreen\" and no demo. It needs nothing but Windows (XP or later).")
else()
  set(release_platform linux-x86_64)
  set(CPACK_GENERATOR TGZ)
  set(FJOLBAR_RELEASE_RUN
"  It needs these Debian packages:
    sudo apt-get install libsdl2-2.0-0 libmpg123-0 libpulse0 libasound2 \\
      libjpeg62-turbo libx11-6 libgl1 libglu1-mesa libgl1-mesa-dri
  Then, in the unpacked folder:
    ./fjolbar
  It fills the screen with an 800 x 600 picture, 4:3 kept between black bars;
  the display mode itself is never changed.")
endif()
configure_file(${CMAKE_SOURCE_DIR}/cmake/release.txt.in ${CMAKE_BINARY_DIR}/README.txt @ONLY)

install(TARGETS fjolbar RUNTIME DESTINATION .)
# The data set's files, also when data/ links to another build's.
if(FJOLBAR_DATA_DIR)
  set(release_data ${FJOLBAR_DATA_DIR})
else()
  set(release_data ${CMAKE_BINARY_DIR}/data)
endif()
install(DIRECTORY ${release_data}/ DESTINATION data PATTERN .generated EXCLUDE PATTERN .fjolbar-datagen EXCLUDE)
install(FILES ${CMAKE_BINARY_DIR}/README.txt DESTINATION .)

set(CPACK_PACKAGE_NAME fjolbar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME fjolbar-${PROJECT_VERSION}-${release_platform})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/release)
include(CPack)
