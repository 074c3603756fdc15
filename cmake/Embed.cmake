# vornelle_embed(<target> FILES <file>...)
#
# Makes a static library <target> whose header "<target>.h" declares
#   std::span<const EmbeddedFile> <target>();
# returning the files' bytes sorted by base name. Every embedded asset of the
# program goes through this one function.
function(vornelle_embed target)
    cmake_parse_arguments(ARG "" "" "FILES" ${ARGN})
    set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/embed_${target})
    add_custom_command(
        OUTPUT ${out_dir}/${target}.h ${out_dir}/${target}.cpp
        COMMAND vornelle_embed_tool ${out_dir} ${target} ${ARG_FILES}
        DEPENDS vornelle_embed_tool ${ARG_FILES}
        COMMENT "Embedding ${target}"
        VERBATIM)
    add_library(${target} STATIC ${out_dir}/${target}.cpp ${out_dir}/${target}.h)
    target_include_directories(${target} PUBLIC ${out_dir} ${PROJECT_SOURCE_DIR}/src/embed)
    # The generated arrays are data; sanitizer instrumentation only slows them.
    target_compile_options(${target} PRIVATE -O0 -g0)
endfunction()
