# Game engine targets (cards, rules, game, board, theme).
#
# vornelle_engine holds whichever of the engine's modules exist, with the
# embedded rule scripts, card designs, fonts, empty-slot picture and felt
# texture.
set(engine_sources)
foreach(module card host rules game board theme)
    file(GLOB module_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${module}*.cpp)
    list(APPEND engine_sources ${module_sources})
endforeach()

set(asset_dir ${PROJECT_SOURCE_DIR}/assets)
file(GLOB script_files CONFIGURE_DEPENDS ${asset_dir}/scripts/*.scm)
file(GLOB design_files CONFIGURE_DEPENDS ${asset_dir}/designs/*.svgz)
file(GLOB font_files CONFIGURE_DEPENDS ${asset_dir}/fonts/*.otf)
file(GLOB_RECURSE board_art_files CONFIGURE_DEPENDS ${asset_dir}/*felt*.png ${asset_dir}/*slot*.svg)
vornelle_embed(vornelle_scripts FILES ${script_files})
vornelle_embed(vornelle_card_designs FILES ${design_files})
vornelle_embed(vornelle_fonts FILES ${font_files})
vornelle_embed(vornelle_board_art FILES ${board_art_files})

add_library(vornelle_engine STATIC ${engine_sources})
target_include_directories(vornelle_engine PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
# The painter's float formulas must give the same pixels everywhere: no fused
# multiply-add contraction.
target_compile_options(vornelle_engine PRIVATE -ffp-contract=off)
target_link_libraries(vornelle_engine
    PUBLIC vornelle_scheme Qt6::Gui Qt6::Svg
    PRIVATE vornelle_scripts vornelle_card_designs vornelle_fonts vornelle_board_art)
