/*
 * Turns the embedded Ogg Vorbis clips into mono float samples at the output's rate and adds the
 * playing ones together. Mixer::start looks a name up in the table, decodes and resamples the clip
 * on its first request, and queues a voice for it. Mixer::fill then advances the voices through
 * their samples, one output buffer at a time. Cache and voices share the decoded samples, so
 * overlapping plays of a clip copy nothing. Nothing here takes a lock, so the caller must keep
 * start and fill from running at once.
 */
#include "sound_mix.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "vornelle_sound_clips.h"

namespace sound {

std::span<const ClipRecord> sounds() {
    // Built on the first call and kept until the program ends, so the returned span stays valid.
    static const std::vector<ClipRecord> table = [] {
        std::vector<ClipRecord> records;
        for (const EmbeddedFile& file : vornelle_sound_clips()) {
            std::string_view name = file.name;
            // Clips are requested without the extension: "click.ogg" is listed as "click".
            if (name.ends_with(".ogg")) name.remove_suffix(4);
            records.push_back({name, file.bytes});
        }
        return records;
    }();
    return table;
}

namespace {

// The bytes of one stream, read front to back: the decoder gets no seek
// callback, so it never asks for the stream's total length.
struct MemoryReader {
    std::span<const unsigned char> bytes;
    std::size_t offset = 0;
};

// Follows fread: the result counts whole items, not bytes, and 0 means the end. With 10 bytes left
// and items of 4, two items are copied and offset moves by 8.
std::size_t read_memory(void* into, std::size_t size, std::size_t count, void* source) {
    auto& reader = *static_cast<MemoryReader*>(source);
    if (size == 0) return 0;
    const std::size_t left = reader.bytes.size() - reader.offset;
    const std::size_t items = std::min(count, left / size);
    if (items == 0) return 0;  // also keeps an empty span's null pointer out of memcpy
    std::memcpy(into, reader.bytes.data() + reader.offset, items * size);
    reader.offset += items * size;
    return items;
}

// Closes the decoder however decoding ends. (The decoder's state points into
// itself, so it is opened in place and never copied.)
struct OpenFile {
    OggVorbis_File file;
    bool open = false;
    ~OpenFile() {
        if (open) ov_clear(&file);
    }
};

}  // namespace

std::optional<MonoPcm> decode_mono(std::span<const unsigned char> bytes) {
    MemoryReader reader{bytes};
    const ov_callbacks callbacks{read_memory, nullptr, nullptr, nullptr};
    OpenFile open;
    // On failure the decoder has already released what it took.
    if (ov_open_callbacks(&reader, &open.file, nullptr, 0, callbacks) != 0) return std::nullopt;
    open.open = true;

    const vorbis_info* info = ov_info(&open.file, -1);
    if (!info || info->rate <= 0) return std::nullopt;
    const std::size_t channels = info->channels > 0 ? static_cast<std::size_t>(info->channels) : 1;
    // Scales 16-bit samples to the range -1 to 1 and averages the channels in one division: a
    // stereo pair of 16384 and 0 gives 16384 / 65536 = 0.25.
    const float scale = 32768.0f * static_cast<float>(channels);

    MonoPcm pcm;
    pcm.rate = static_cast<std::uint32_t>(info->rate);
    char buffer[4096];
    for (;;) {
        int section = 0;
        const long got = ov_read(&open.file, buffer, sizeof buffer, 0, 2, 1, &section);
        if (got == 0) break;                   // end of the stream
        if (got < 0) return std::nullopt;      // a hole or a bad packet spoils the clip
        const std::size_t samples = static_cast<std::size_t>(got) / 2;
        for (std::size_t first = 0; first < samples; first += channels) {
            const std::size_t end = std::min(first + channels, samples);
            float sum = 0.0f;
            for (std::size_t i = first; i < end; ++i) {
                // Little-endian signed 16-bit, as requested from ov_read.
                const auto lo = static_cast<unsigned char>(buffer[2 * i]);
                const auto hi = static_cast<unsigned char>(buffer[2 * i + 1]);
                // The bytes are joined unsigned and then reinterpreted to recover the sign: 0x00
                // and 0x80 make 32768, which becomes -32768.
                sum += static_cast<float>(static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | hi << 8)));
            }
            pcm.samples.push_back(sum / scale);
        }
    }
    if (pcm.samples.empty()) return std::nullopt;
    return pcm;
}

std::uint64_t saturating_u64(double value) {
    if (!(value > 0.0)) return 0;  // negative, zero or NaN
    // The limit is 2^64, as the largest 64-bit integer has no exact double. Casting a value this
    // large would be undefined.
    if (value >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(value);
}

// Interpolates linearly between neighbouring samples. From 22050 to 44100 the ratio is 0.5, so 4
// samples become 8, and output 3 lies at 1.5, halfway between s[1] and s[2]. source_rate must not
// be 0, which decode_mono ensures, or the length would saturate.
Clip resample(std::span<const float> s, std::uint32_t source_rate, std::uint32_t rate) {
    auto out = std::make_shared<std::vector<float>>();
    if (s.empty()) return out;
    const double ratio = static_cast<double>(source_rate) / static_cast<double>(rate);
    const std::uint64_t length = saturating_u64(static_cast<double>(s.size()) / ratio);
    out->resize(length);
    const std::uint64_t last = s.size() - 1;
    for (std::uint64_t i = 0; i < length; ++i) {
        const double pos = static_cast<double>(i) * ratio;
        const std::uint64_t idx = saturating_u64(pos);
        const std::uint64_t a = std::min(idx, last);
        // Past the last sample both neighbours are that sample, so its value is held instead of
        // reading beyond the end.
        const std::uint64_t b = idx >= last ? last : idx + 1;
        const float frac = static_cast<float>(pos - std::trunc(pos));
        (*out)[i] = s[a] + (s[b] - s[a]) * frac;
    }
    return out;
}

Clip decode(std::span<const unsigned char> bytes, std::uint32_t rate) {
    std::optional<MonoPcm> pcm = decode_mono(bytes);
    if (!pcm) return nullptr;
    return resample(pcm->samples, pcm->rate, rate);
}

Mixer::Mixer(std::uint32_t rate, std::span<const ClipRecord> table) : rate(rate), table(table) {}

void Mixer::start(std::string_view name) {
    auto cached = cache.find(std::string(name));
    if (cached == cache.end()) {
        Clip clip;
        for (const ClipRecord& record : table) {
            if (record.name == name) {
                clip = decode(record.bytes, rate);
                break;
            }
        }
        // Failures are remembered too, so a bad name is looked up only once.
        cached = cache.emplace(std::string(name), std::move(clip)).first;
    }
    // A null clip marks an unknown name or a failed decode and plays nothing.
    if (cached->second) voices.push_back({cached->second, 0});
}

void Mixer::fill(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    for (Voice& voice : voices) {
        const std::vector<float>& samples = *voice.clip;
        // A clip of 1000 samples fills a 512-sample buffer, then gives its last 488 to the next.
        const std::uint64_t n = std::min<std::uint64_t>(samples.size() - voice.position, out.size());
        const float* from = samples.data() + voice.position;
        for (std::uint64_t k = 0; k < n; ++k) out[k] += from[k];
        voice.position += n;
    }
    // Dropping finished voices also lets backend::run see that the mixer is quiet and pause the
    // output.
    std::erase_if(voices, [](const Voice& v) { return v.position == v.clip->size(); });
    // Overlapping voices can exceed full scale: 0.8 + 0.7 is cut to 1. NaN needs its own test
    // because clamp would let it through.
    for (float& x : out) x = std::isnan(x) ? 0.0f : std::clamp(x, -1.0f, 1.0f);
}

}  // namespace sound
