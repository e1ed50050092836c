# What a desktop system expects of an installed program, and the Debian package that carries
# it: manual pages made from tovenka-cli's own help, AppStream metadata, the copyright and
# changelog files. `cpack -G DEB` in the build tree (or scripts/package.sh) writes
# tovenka_<version>_<architecture>.deb with the program, its folder and everything below.
# The version is the project's (project() in the top CMakeLists.txt), its date
# TOVENKA_RELEASE_DATE beside it.
include(GNUInstallDirs)

set(TOVENKA_HOMEPAGE "https://quessa.jp/" CACHE STRING "The maker's web page, named in the package")
set(TOVENKA_SCREENSHOT_URL "${TOVENKA_HOMEPAGE}tovenka/screenshots/" CACHE STRING
    "Where docs/screenshots/ is published, for the AppStream metadata")
set(TOVENKA_PACKAGE_MAINTAINER "Tovenka developers <tovenka@quessa.jp>" CACHE STRING
    "The package's maintainer, name and mail address")
set(TOVENKA_DOC_FOLDER "${CMAKE_INSTALL_DATADIR}/doc/tovenka")

# Manual pages, made again whenever the tool or a page source changes.
set(TOVENKA_MAN_DIR "${CMAKE_BINARY_DIR}/man")
set(_man_pages)
foreach(page tovenka tovenka-cli)
  add_custom_command(
    OUTPUT "${TOVENKA_MAN_DIR}/${page}.1" "${TOVENKA_MAN_DIR}/${page}.1.gz"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${TOVENKA_MAN_DIR}"
    COMMAND sh "${PROJECT_SOURCE_DIR}/cmake/manpage.sh" "$<TARGET_FILE:tovenka-cli>"
            "${PROJECT_SOURCE_DIR}/docs/man/${page}.1.in" "${TOVENKA_RELEASE_DATE}" "${TOVENKA_MAN_DIR}/${page}.1"
    DEPENDS tovenka-cli "${PROJECT_SOURCE_DIR}/cmake/manpage.sh" "${PROJECT_SOURCE_DIR}/docs/man/${page}.1.in"
    COMMENT "Manual page ${page}(1)"
    VERBATIM)
  list(APPEND _man_pages "${TOVENKA_MAN_DIR}/${page}.1.gz")
  install(FILES "${TOVENKA_MAN_DIR}/${page}.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endforeach()
add_custom_target(tovenka_man_pages ALL DEPENDS ${_man_pages})

# AppStream metadata for software centres, named like the desktop entry it describes.
configure_file("${PROJECT_SOURCE_DIR}/assets/desktop/jp.quessa.Tovenka.metainfo.xml.in"
               "${CMAKE_BINARY_DIR}/jp.quessa.Tovenka.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/jp.quessa.Tovenka.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The copyright and the changelog (its date in the mail format, from the release date).
execute_process(COMMAND date -u -R -d "${TOVENKA_RELEASE_DATE} 00:00:00"
                OUTPUT_VARIABLE TOVENKA_CHANGELOG_DATE OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file("${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in" "${CMAKE_BINARY_DIR}/changelog" @ONLY)
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/changelog.gz"
  COMMAND gzip -9nf -k "${CMAKE_BINARY_DIR}/changelog"
  DEPENDS "${CMAKE_BINARY_DIR}/changelog"
  VERBATIM)
add_custom_target(tovenka_changelog ALL DEPENDS "${CMAKE_BINARY_DIR}/changelog.gz")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/debian/copyright" "${CMAKE_BINARY_DIR}/changelog.gz"
        DESTINATION "${TOVENKA_DOC_FOLDER}")

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tovenka)
set(CPACK_PACKAGE_VENDOR "Quessa")
set(CPACK_PACKAGE_CONTACT "${TOVENKA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Mount Fuji's silhouette and the days the sun meets its summit")
set(CPACK_PACKAGE_DESCRIPTION [=[
Tovenka is a desktop program for landscape photographers in Japan. For a
viewpoint (latitude, longitude, elevation) it draws Mount Fuji's silhouette
from a terrain grid built into the program, finds the days on which the sun
rises or sets exactly on the summit (the Diamond Fuji), draws the sun's path
across the silhouette in two-minute steps with the time under the mouse,
gives sunrise and sunset for any date, keeps viewpoints in a library, and
picks new viewpoints on a web map.

The package also holds tovenka-cli, which gives every computation on the
command line as JSON.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TOVENKA_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries the binaries link (and the browser engine's helper process, which its
# library names): the Japanese font of the window and its pictures.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
# The help page, the image program and the map of all viewpoints open through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE TOVENKA_DEB_ARCHITECTURE
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _dpkg_result)
if(NOT _dpkg_result EQUAL 0)
  set(TOVENKA_DEB_ARCHITECTURE "")
endif()
set(TOVENKA_DEB_FILE_NAME "tovenka_${PROJECT_VERSION}_${TOVENKA_DEB_ARCHITECTURE}.deb")
include(CPack)
