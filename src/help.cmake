# The help: one HTML document built from assets/help and the list of game
# scripts, embedded into the program, and help::open, which writes a page of
# it to the cache folder and hands it to the web browser. Plain C++ and POSIX.
set(help_source_dir ${PROJECT_SOURCE_DIR}/assets/help)
set(help_tool_dir ${PROJECT_SOURCE_DIR}/tools/help)

# The builder's logic is a library of its own so that tests can run it on
# fixture folders.
add_library(vornelle_help_builder_lib STATIC ${help_tool_dir}/help_builder.cpp)
target_include_directories(vornelle_help_builder_lib PUBLIC ${help_tool_dir})
add_executable(vornelle_help_builder ${help_tool_dir}/main.cpp)
target_link_libraries(vornelle_help_builder PRIVATE vornelle_help_builder_lib)

file(GLOB help_inputs CONFIGURE_DEPENDS
    ${help_source_dir}/*.html ${help_source_dir}/*.css ${help_source_dir}/*.js
    ${help_source_dir}/pages/*.html ${help_source_dir}/games/*.html)
file(GLOB help_game_scripts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/scripts/*.scm)
set(help_document ${CMAKE_CURRENT_BINARY_DIR}/help/help.html)
add_custom_command(
    OUTPUT ${help_document}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/help
    COMMAND vornelle_help_builder ${help_document} ${help_source_dir} ${PROJECT_SOURCE_DIR}/assets/scripts
    DEPENDS vornelle_help_builder ${help_inputs} ${help_game_scripts}
    COMMENT "Building the help document"
    VERBATIM)
vornelle_embed(vornelle_help_document FILES ${help_document})

add_library(vornelle_help STATIC ${CMAKE_CURRENT_LIST_DIR}/help.cpp)
target_include_directories(vornelle_help PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(vornelle_help PRIVATE vornelle_help_document)
set_target_properties(vornelle_help_builder_lib vornelle_help_builder vornelle_help_document vornelle_help
    PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
