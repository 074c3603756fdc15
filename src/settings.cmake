# The settings file, the game records kept in it and the input log. Qt Core
# only (for QSaveFile), so the sanitizer build can test it without a window.
add_library(vornelle_settings STATIC
    ${CMAKE_CURRENT_LIST_DIR}/settings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/records.cpp
    ${CMAKE_CURRENT_LIST_DIR}/input_log.cpp)
target_include_directories(vornelle_settings PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(vornelle_settings PRIVATE VORNELLE_VERSION="${PROJECT_VERSION}")
target_link_libraries(vornelle_settings PRIVATE Qt6::Core)
