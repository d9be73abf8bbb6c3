# libjpeg-turbo 3.2.0 for the Windows and web builds, built from source for the
# target as a static library with the version-62 interface. The source is, in
# this order: FJOLBAR_LIBJPEG_TURBO_SOURCE (a tarball or a folder, also taken
# from the environment), ../shared/deps beside the checkout (its hash checked),
# the upstream repository at the pinned commit when it can be reached. With
# none, FJOLBAR_LIBJPEG_MISSING says why, and nothing is built.
# FJOLBAR_LIBJPEG_ARGS adds the target's own configure options.
include(ExternalProject)

set(libjpeg_upstream https://github.com/libjpeg-turbo/libjpeg-turbo)
set(libjpeg_commit c85e6b905bf237038faa936dab160ebfc5da0344)
set(libjpeg_sha256 265303b2bcb4acf085bf21fe53794f8b514ae528d889b3b9ae43a820c1b9ca0d)
set(libjpeg_deps_file ${CMAKE_SOURCE_DIR}/../shared/deps/libjpeg-turbo-3.2.0.tar.gz)

if(NOT FJOLBAR_LIBJPEG_TURBO_SOURCE AND DEFINED ENV{FJOLBAR_LIBJPEG_TURBO_SOURCE})
  set(FJOLBAR_LIBJPEG_TURBO_SOURCE $ENV{FJOLBAR_LIBJPEG_TURBO_SOURCE})
endif()
set(FJOLBAR_LIBJPEG_TURBO_SOURCE "${FJOLBAR_LIBJPEG_TURBO_SOURCE}" CACHE PATH
    "libjpeg-turbo 3.2.0 source: a tarball or a folder")

set(libjpeg_source)
if(FJOLBAR_LIBJPEG_TURBO_SOURCE)
  if(IS_DIRECTORY ${FJOLBAR_LIBJPEG_TURBO_SOURCE})
    set(libjpeg_source SOURCE_DIR ${FJOLBAR_LIBJPEG_TURBO_SOURCE})
  elseif(EXISTS ${FJOLBAR_LIBJPEG_TURBO_SOURCE})
    set(libjpeg_source URL ${FJOLBAR_LIBJPEG_TURBO_SOURCE})
  else()
    message(FATAL_ERROR "FJOLBAR_LIBJPEG_TURBO_SOURCE: ${FJOLBAR_LIBJPEG_TURBO_SOURCE}: no such file or folder")
  endif()
  # The one named by hand may be another packing of the same tree: not hashed.
  message(STATUS "libjpeg-turbo: ${FJOLBAR_LIBJPEG_TURBO_SOURCE}")
elseif(EXISTS ${libjpeg_deps_file})
  file(SHA256 ${libjpeg_deps_file} hash)
  if(NOT hash STREQUAL libjpeg_sha256)
    message(FATAL_ERROR "${libjpeg_deps_file}: SHA-256 ${hash}, not ${libjpeg_sha256}")
  endif()
  set(libjpeg_source URL ${libjpeg_deps_file} URL_HASH SHA256=${libjpeg_sha256})
  message(STATUS "libjpeg-turbo: ${libjpeg_deps_file} (SHA-256 checked)")
else()
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} ls-remote ${libjpeg_upstream} HEAD
                    RESULT_VARIABLE reached OUTPUT_QUIET ERROR_QUIET TIMEOUT 30)
  endif()
  if(GIT_FOUND AND reached EQUAL 0)
    set(libjpeg_source GIT_REPOSITORY ${libjpeg_upstream} GIT_TAG ${libjpeg_commit} GIT_SHALLOW OFF)
    message(STATUS "libjpeg-turbo: ${libjpeg_upstream} at ${libjpeg_commit}")
  else()
    set(FJOLBAR_LIBJPEG_MISSING
        "no libjpeg-turbo 3.2.0 source: set FJOLBAR_LIBJPEG_TURBO_SOURCE, or put it in ../shared/deps, or give the build network")
    return()
  endif()
endif()

set(libjpeg_prefix ${CMAKE_BINARY_DIR}/libjpeg-turbo)
set(libjpeg_library ${libjpeg_prefix}/lib/libjpeg.a)
ExternalProject_Add(libjpeg_turbo
  ${libjpeg_source}
  PREFIX ${libjpeg_prefix}
  INSTALL_DIR ${libjpeg_prefix}
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
    -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
    -DCMAKE_INSTALL_LIBDIR=lib
    -DCMAKE_BUILD_TYPE=Release
    -DENABLE_SHARED=0 -DWITH_TURBOJPEG=0 -DWITH_TOOLS=0 -DWITH_TESTS=0
    # No NASM needed; the C paths decode to the same bytes.
    -DWITH_SIMD=0
    ${FJOLBAR_LIBJPEG_ARGS}
  BUILD_BYPRODUCTS ${libjpeg_library}
  LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON
  DOWNLOAD_EXTRACT_TIMESTAMP ON)

# Its licence texts ship with the program (cmake/package.cmake).
ExternalProject_Get_Property(libjpeg_turbo SOURCE_DIR)
set(libjpeg_source_dir ${SOURCE_DIR})

file(MAKE_DIRECTORY ${libjpeg_prefix}/include)
add_library(fjolbar_libjpeg STATIC IMPORTED GLOBAL)
set_target_properties(fjolbar_libjpeg PROPERTIES IMPORTED_LOCATION ${libjpeg_library}
                      INTERFACE_INCLUDE_DIRECTORIES ${libjpeg_prefix}/include)
add_dependencies(fjolbar_libjpeg libjpeg_turbo)
