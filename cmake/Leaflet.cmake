# Leaflet 0.7.3 for the map pages, from the npm registry (version and checksum pinned by
# cmake/leaflet/package-lock.json), copied into <build>/leaflet/: leaflet.js, leaflet.css,
# images/ and the licence. The pages load it from the folder "leaflet/" beside the program,
# never from a CDN. Once the copy exists the build no longer needs the network.
#
# tovenka_put_leaflet_beside(<target>): copies that folder next to <target>'s executable.
set(TOVENKA_LEAFLET_DIR "${CMAKE_BINARY_DIR}/leaflet")
set(_leaflet_npm_dir "${CMAKE_BINARY_DIR}/_leaflet_npm")
set(_leaflet_source "${PROJECT_SOURCE_DIR}/cmake/leaflet")
set(_leaflet_stamp "${TOVENKA_LEAFLET_DIR}/.installed")

find_program(TOVENKA_NPM npm)
if(TOVENKA_NPM)
  add_custom_command(
    OUTPUT "${_leaflet_stamp}"
    BYPRODUCTS "${TOVENKA_LEAFLET_DIR}/leaflet.js" "${TOVENKA_LEAFLET_DIR}/leaflet.css"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${_leaflet_npm_dir}"
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${_leaflet_source}/package.json"
            "${_leaflet_source}/package-lock.json" "${_leaflet_npm_dir}"
    COMMAND "${TOVENKA_NPM}" ci --prefix "${_leaflet_npm_dir}" --ignore-scripts --no-audit --no-fund
            --prefer-offline --loglevel=error
    COMMAND "${CMAKE_COMMAND}" -E copy_directory "${_leaflet_npm_dir}/node_modules/leaflet/dist" "${TOVENKA_LEAFLET_DIR}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${_leaflet_npm_dir}/node_modules/leaflet/LICENSE" "${TOVENKA_LEAFLET_DIR}/LICENSE"
    # npm dates its files 1985; the stamp gives the step a date of its own
    COMMAND "${CMAKE_COMMAND}" -E touch "${_leaflet_stamp}"
    DEPENDS "${_leaflet_source}/package.json" "${_leaflet_source}/package-lock.json"
    COMMENT "Installing Leaflet 0.7.3 from npm into ${TOVENKA_LEAFLET_DIR}"
    VERBATIM)
  add_custom_target(tovenka_leaflet ALL DEPENDS "${_leaflet_stamp}")
elseif(EXISTS "${TOVENKA_LEAFLET_DIR}/leaflet.js")
  add_custom_target(tovenka_leaflet)
else()
  message(WARNING "npm not found: the map pages will have no Leaflet (run scripts/install-deps.sh)")
  add_custom_target(tovenka_leaflet)
endif()

function(tovenka_put_leaflet_beside target)
  add_dependencies(${target} tovenka_leaflet)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E copy_directory "${TOVENKA_LEAFLET_DIR}" "$<TARGET_FILE_DIR:${target}>/leaflet"
    VERBATIM)
endfunction()
