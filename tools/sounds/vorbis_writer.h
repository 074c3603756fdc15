#pragma once
// Encodes float PCM as an Ogg Vorbis file in memory. Used by the sound
// generator and by the sound tests, which build streams of their own.
#include <cstdint>
#include <span>
#include <vector>

// `interleaved` holds frames of `channels` samples in [-1, 1]. The encoder is
// deterministic: the same samples, settings and serial give the same bytes,
// and the final granule position is the exact number of frames.
std::vector<unsigned char> encode_vorbis(std::span<const float> interleaved, int channels,
                                         long rate, float quality, std::uint32_t serial);
