# The region grid around the mountain: shipped beside the programs, in the "terrain" folder
# where they look for it, and installed there.
set(TOVENKA_REGION_GRID "${PROJECT_SOURCE_DIR}/assets/terrain/fuji_region_1s.tif")

# Copies the grid beside a program whenever it is built (from any folder of the build).
function(tovenka_put_region_grid_beside target)
  add_custom_target(${target}_region_grid
    COMMAND "${CMAKE_COMMAND}" -E make_directory "$<TARGET_FILE_DIR:${target}>/terrain"
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${TOVENKA_REGION_GRID}" "$<TARGET_FILE_DIR:${target}>/terrain/"
    VERBATIM)
  add_dependencies(${target} ${target}_region_grid)
endfunction()
