# fjolbar-<version>-web.zip, the browser build's release (`cpack` in
# build-web/): one folder of that name with the site (the page, the program
# and its data set), README.txt (cmake/release-web.txt.in), LICENSE.txt and
# LICENSES/ with the notices of what the program links in.
configure_file(${CMAKE_SOURCE_DIR}/cmake/release-web.txt.in ${CMAKE_BINARY_DIR}/README.txt @ONLY)
set(licenses ${CMAKE_BINARY_DIR}/LICENSES)
file(MAKE_DIRECTORY ${licenses})
set(notices ${licenses}/emscripten.txt ${licenses}/libjpeg-turbo-LICENSE.md ${licenses}/libjpeg-turbo-README.ijg)
add_custom_command(OUTPUT ${notices}
  COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/emscripten/copyright ${licenses}/emscripten.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${libjpeg_source_dir}/LICENSE.md ${licenses}/libjpeg-turbo-LICENSE.md
  COMMAND ${CMAKE_COMMAND} -E copy ${libjpeg_source_dir}/README.ijg ${licenses}/libjpeg-turbo-README.ijg
  DEPENDS libjpeg_turbo VERBATIM)
add_custom_target(fjolbar_release_texts DEPENDS ${notices})
add_dependencies(fjolbar fjolbar_release_texts)

install(FILES ${site}/index.html ${site}/page.js ${site}/page.css ${site}/scenes.png ${site}/fjolbar.js
              ${site}/fjolbar.wasm ${site}/fjolbar.data DESTINATION .)
install(FILES ${CMAKE_BINARY_DIR}/README.txt DESTINATION .)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES ${notices} DESTINATION LICENSES)

set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME fjolbar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME fjolbar-${PROJECT_VERSION}-web)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/release)
include(CPack)
