# The release archive of this build (`cpack` in its build folder):
# fjolbar-<version>-win64.zip from the Windows build,
# fjolbar-<version>-linux-x86_64.tar.gz from the Linux one,
# fjolbar-<version>-web.zip from the browser's (cmake/package-web.cmake). Each holds one
# folder of that name: the program, data/, README.txt (cmake/release.txt.in),
# LICENSE.txt and, for Windows, LICENSES/ with the notices of what
# fjolbar.exe links statically. The release test (tests/release) checks the
# system requirements said here against the binaries.
if(WIN32)
  set(release_platform win64)
  set(CPACK_GENERATOR ZIP)
  set(FJOLBAR_RELEASE_RUN
"  Unzip it anywhere and double-click fjolbar.exe in the unzipped folder, or
  start it through a shortcut or from any other folder.
  It switches the display to 800 x 600 while it runs, and back when it ends;
  a display without that mode gets the message \"Unable to switch to
  fullscreen\" and no demo.")
  set(FJOLBAR_RELEASE_NEEDS
"  64-bit Windows Vista or later, with OpenGL; nothing else to install.")
  set(FJOLBAR_RELEASE_NOTICES
"  fjolbar.exe contains libjpeg-turbo, the MinGW-w64 runtime with winpthreads,
  and GCC's runtime libraries; their licences are in the LICENSES folder.
  This software is based in part on the work of the Independent JPEG Group.")
else()
  set(release_platform linux-x86_64)
  set(CPACK_GENERATOR TGZ)
  set(FJOLBAR_RELEASE_RUN
"  Unpack it, then, in the unpacked folder:
    ./fjolbar
  It fills the screen with an 800 x 600 picture, 4:3 kept between black bars;
  the display mode itself is never changed.")
  set(FJOLBAR_RELEASE_NEEDS
"  64-bit x86 Linux with glibc 2.34 and libstdc++ GLIBCXX_3.4.29 or later
  (Debian 12 or later, Ubuntu 22.04 or later), and these packages (as Debian
  names them):
    sudo apt-get install libsdl2-2.0-0 libmpg123-0 libpulse0 libasound2 \\
      libjpeg62-turbo libx11-6 libgl1 libglu1-mesa libgl1-mesa-dri")
  set(FJOLBAR_RELEASE_NOTICES
"  The libraries it uses are the system's own, loaded from it as it starts.")
endif()

# README.txt, LICENSE.txt and the notices, made by the build (the third
# parties' from their sources and the system's packages, never kept in the
# repository).
set(release_texts ${CMAKE_BINARY_DIR}/LICENSE.txt)
set(crlf_script ${CMAKE_SOURCE_DIR}/cmake/crlf.cmake)
if(WIN32)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/release.txt.in ${CMAKE_BINARY_DIR}/README.lf.txt @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/README.txt
    COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_BINARY_DIR}/README.lf.txt -DOUT=${CMAKE_BINARY_DIR}/README.txt
            -P ${crlf_script}
    DEPENDS ${CMAKE_BINARY_DIR}/README.lf.txt ${crlf_script} VERBATIM)
  list(APPEND release_texts ${CMAKE_BINARY_DIR}/README.txt)
  set(licenses ${CMAKE_BINARY_DIR}/LICENSES)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/LICENSE.txt
    COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/LICENSE -DOUT=${CMAKE_BINARY_DIR}/LICENSE.txt -P ${crlf_script}
    DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE ${crlf_script} VERBATIM)
  # The Debian packages of the cross compiler: the runtime and winpthreads
  # (mingw-w64), libgcc and libstdc++ (GCC).
  set(system_notices
    mingw-w64-runtime.txt /usr/share/doc/mingw-w64-x86-64-dev/copyright
    gcc-runtime.txt /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright
    libjpeg-turbo-LICENSE.md ${libjpeg_source_dir}/LICENSE.md
    libjpeg-turbo-README.ijg ${libjpeg_source_dir}/README.ijg)
  while(system_notices)
    list(POP_FRONT system_notices name source)
    add_custom_command(OUTPUT ${licenses}/${name}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${licenses}
      COMMAND ${CMAKE_COMMAND} -DIN=${source} -DOUT=${licenses}/${name} -P ${crlf_script}
      DEPENDS libjpeg_turbo ${crlf_script} VERBATIM)
    list(APPEND notices ${licenses}/${name})
  endwhile()
  list(APPEND release_texts ${notices})
  install(FILES ${notices} DESTINATION LICENSES)
else()
  configure_file(${CMAKE_SOURCE_DIR}/cmake/release.txt.in ${CMAKE_BINARY_DIR}/README.txt @ONLY)
  add_custom_command(OUTPUT ${release_texts}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/LICENSE.txt
    DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE VERBATIM)
endif()
add_custom_target(fjolbar_release_texts DEPENDS ${release_texts})
add_dependencies(fjolbar fjolbar_release_texts)

install(TARGETS fjolbar RUNTIME DESTINATION .)
# The data set's files, also when data/ links to another build's.
if(FJOLBAR_DATA_DIR)
  set(release_data ${FJOLBAR_DATA_DIR})
else()
  set(release_data ${CMAKE_BINARY_DIR}/data)
endif()
install(DIRECTORY ${release_data}/ DESTINATION data PATTERN .generated EXCLUDE PATTERN .fjolbar-datagen EXCLUDE)
install(FILES ${CMAKE_BINARY_DIR}/README.txt ${CMAKE_BINARY_DIR}/LICENSE.txt DESTINATION .)

# cpack packs what the build made; it builds nothing itself (tools/release
# builds only what the archive holds).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_PACKAGE_NAME fjolbar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME fjolbar-${PROJECT_VERSION}-${release_platform})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/release)
include(CPack)
