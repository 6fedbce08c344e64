# embed_files(OUTPUT out.cpp SYMBOL prefix FILES a.bmp b.bmp ...)
# Writes a C++ source that holds each file's bytes as `const unsigned char <prefix>_<name>[]` and its
# size as `const size_t <prefix>_<name>_size`, where <name> is the file name with non-alphanumerics
# turned into underscores. The source is remade when a file changes.
function(embed_files)
  cmake_parse_arguments(E "" "OUTPUT;SYMBOL" "FILES" ${ARGN})
  string(REPLACE ";" "|" file_list "${E_FILES}")
  add_custom_command(
    OUTPUT ${E_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${E_OUTPUT} -DSYMBOL=${E_SYMBOL} "-DFILES=${file_list}"
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedScript.cmake
    DEPENDS ${E_FILES} ${PROJECT_SOURCE_DIR}/cmake/EmbedScript.cmake
    COMMENT "Embedding ${E_SYMBOL} resources"
    VERBATIM)
endfunction()
