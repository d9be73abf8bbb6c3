# The browser's build (preset "web", cmake/emscripten.cmake): the same demo
# library over our web layer (platform/web), our GL 1.1 over WebGL and Web
# Audio, linked into build-web/site/ with the page and the data set.
set(FJOLBAR_LIBJPEG_ARGS -DENABLE_STATIC=1
    # CMake's own size check reads 9 under Emscripten; wasm32's size_t is 4.
    -DSIZE_T=4 "-DCMAKE_C_FLAGS=-O2")
include(${CMAKE_SOURCE_DIR}/cmake/libjpeg-turbo.cmake)
if(FJOLBAR_LIBJPEG_MISSING)
  message(FATAL_ERROR "fjolbar: the web build needs libjpeg-turbo: ${FJOLBAR_LIBJPEG_MISSING}")
endif()

# The data set comes from the Linux build, whose generator runs on this machine.
if(NOT FJOLBAR_DATA_DIR)
  set(FJOLBAR_DATA_DIR ${CMAKE_SOURCE_DIR}/build/data)
endif()
if(NOT EXISTS ${FJOLBAR_DATA_DIR}/flashpoints)
  message(FATAL_ERROR "fjolbar: no data set in ${FJOLBAR_DATA_DIR}: build the default preset first")
endif()

add_library(fjolbar_platform STATIC platform/fsound.cpp platform/playout.cpp)
target_include_directories(fjolbar_platform PUBLIC ${CMAKE_SOURCE_DIR})
add_subdirectory(platform/web)

add_library(fjolbar_demo STATIC)
target_include_directories(fjolbar_demo PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(fjolbar_demo PUBLIC fjolbar_platform fjolbar_libjpeg)
foreach(dir ${fjolbar_demo_folders})
  add_subdirectory(${dir})
endforeach()

set(site ${CMAKE_BINARY_DIR}/site)
add_executable(fjolbar platform/web/main.cpp)
target_link_libraries(fjolbar PRIVATE fjolbar_demo)
set_target_properties(fjolbar PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${site})
# The demo's loop and its message boxes wait for the page (Asyncify); the page
# starts main on its start click; the data set is loaded before that.
set(async_imports "['webNextFrame','webMessageBox','webDecodeTrack']")
target_link_options(fjolbar PRIVATE
  -O2
  -sENVIRONMENT=web
  -sASYNCIFY -sASYNCIFY_IMPORTS=${async_imports}
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
  "-sEXPORTED_RUNTIME_METHODS=['callMain','FS']"
  -sFORCE_FILESYSTEM=1
  -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=1
  --preload-file ${FJOLBAR_DATA_DIR}@data
  # The generator's own markers stay out of the page's data set.
  "SHELL:--exclude-file *.fjolbar-datagen" "SHELL:--exclude-file *.generated")
set_property(TARGET fjolbar APPEND PROPERTY LINK_DEPENDS ${FJOLBAR_DATA_DIR}/flashpoints)
set_property(TARGET fjolbar APPEND PROPERTY ADDITIONAL_CLEAN_FILES ${site}/fjolbar.data ${site}/fjolbar.wasm)
configure_file(platform/web/site/index.html ${site}/index.html COPYONLY)
configure_file(platform/web/site/page.js ${site}/page.js COPYONLY)
configure_file(platform/web/site/page.css ${site}/page.css COPYONLY)
configure_file(docs/scenes.png ${site}/scenes.png COPYONLY)
include(${CMAKE_SOURCE_DIR}/cmake/package-web.cmake)
