# Installs the build into a scratch folder and checks that the program finds what it needs
# beside itself: Leaflet, the help page, the command-line tool, the mark of an installed program,
# and the desktop files and manual pages.
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "DESTDIR=${STAGE}" "${CMAKE_COMMAND}" --install "${BUILD}" --prefix /usr
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(path
    usr/lib/tovenka/tovenka usr/lib/tovenka/tovenka-cli
    usr/lib/tovenka/leaflet/leaflet.js usr/lib/tovenka/leaflet/leaflet.css usr/lib/tovenka/leaflet/images
    usr/lib/tovenka/tovenka_help/tovenka.html usr/lib/tovenka/installed usr/lib/tovenka/terrain/fuji_region_1s.tif
    usr/bin/tovenka usr/bin/tovenka-cli
    usr/share/applications/jp.quessa.Tovenka.desktop usr/share/icons/hicolor/scalable/apps/tovenka.svg
    usr/share/metainfo/jp.quessa.Tovenka.metainfo.xml
    usr/share/man/man1/tovenka.1.gz usr/share/man/man1/tovenka-cli.1.gz)
  if(NOT EXISTS "${STAGE}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
file(READ_SYMLINK "${STAGE}/usr/bin/tovenka" link)
if(NOT link STREQUAL "../lib/tovenka/tovenka")
  message(FATAL_ERROR "usr/bin/tovenka points to ${link}")
endif()
