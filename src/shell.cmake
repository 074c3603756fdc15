# The application: shell modules and the vornelle-solitaire executable.
add_executable(vornelle-solitaire ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
target_link_libraries(vornelle-solitaire PRIVATE vornelle_ui)
