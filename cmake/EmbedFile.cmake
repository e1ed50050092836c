# tovenka_embed_file(<target> <input file> <symbol>): compiles the bytes of a file into
# <target> as `extern const unsigned char <symbol>[]` and `extern const std::size_t <symbol>Size`.
function(tovenka_embed_file target input symbol)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/embedded_${symbol}.cpp")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND "${CMAKE_COMMAND}" -DINPUT=${input} -DOUTPUT=${out} -DSYMBOL=${symbol}
            -P "${PROJECT_SOURCE_DIR}/cmake/EmbedFileScript.cmake"
    DEPENDS "${input}" "${PROJECT_SOURCE_DIR}/cmake/EmbedFileScript.cmake"
    COMMENT "Embedding ${input}")
  add_library(${symbol}_embedded OBJECT "${out}")
  set_target_properties(${symbol}_embedded PROPERTIES AUTOMOC OFF POSITION_INDEPENDENT_CODE ON)
  target_link_libraries(${target} PRIVATE ${symbol}_embedded)
endfunction()
