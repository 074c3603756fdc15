# The application: shell modules and the vornelle-solitaire executable.
add_executable(vornelle-solitaire ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
