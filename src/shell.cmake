# The application shell (library vornelle_shell: the program's state, the
# controller, commands, menus, dialogs) and the vornelle-solitaire program.
add_library(vornelle_shell STATIC
    ${CMAKE_CURRENT_LIST_DIR}/app.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell_board.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell_commands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell_dialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell_sync.cpp)
target_include_directories(vornelle_shell PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(vornelle_shell PUBLIC vornelle_engine vornelle_settings vornelle_sound vornelle_ui vornelle_help)

add_executable(vornelle-solitaire ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(vornelle-solitaire PRIVATE vornelle_shell)
