# Sound effect targets: vornelle_sound (clips, decoding, mixing, the sound
# thread and the PortAudio output) and the embedded clips.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(PORTAUDIO REQUIRED IMPORTED_TARGET portaudio-2.0)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
# Only used to quiet their messages on standard error; optional.
pkg_check_modules(ALSA IMPORTED_TARGET alsa)
pkg_check_modules(JACK IMPORTED_TARGET jack)

vornelle_embed(vornelle_sound_clips FILES
    ${PROJECT_SOURCE_DIR}/assets/sounds/click.ogg
    ${PROJECT_SOURCE_DIR}/assets/sounds/slide.ogg
    ${PROJECT_SOURCE_DIR}/assets/sounds/splat.ogg
    ${PROJECT_SOURCE_DIR}/assets/sounds/victory.ogg)

add_library(vornelle_sound STATIC
    ${CMAKE_CURRENT_LIST_DIR}/sound.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sound_mix.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sound_portaudio.cpp)
set_target_properties(vornelle_sound PROPERTIES AUTOMOC OFF)
target_include_directories(vornelle_sound PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(vornelle_sound
    PUBLIC Threads::Threads
    PRIVATE vornelle_sound_clips PkgConfig::PORTAUDIO PkgConfig::VORBISFILE)
if(ALSA_FOUND)
    target_link_libraries(vornelle_sound PRIVATE PkgConfig::ALSA)
    target_compile_definitions(vornelle_sound PRIVATE VORNELLE_HAVE_ALSA=1)
endif()
if(JACK_FOUND)
    target_link_libraries(vornelle_sound PRIVATE PkgConfig::JACK)
    target_compile_definitions(vornelle_sound PRIVATE VORNELLE_HAVE_JACK=1)
endif()
if(VORNELLE_SANITIZE)
    # Not part of -fsanitize=undefined in GCC; the sample conversions must
    # never cast an out-of-range float to an integer.
    target_compile_options(vornelle_sound PUBLIC -fsanitize=float-cast-overflow)
    target_link_options(vornelle_sound PUBLIC -fsanitize=float-cast-overflow)
endif()
