#pragma once
// The audio side of the sound effects: the embedded clips, decoding them to
// mono at the device rate, the mixer that plays them, and the conversion of
// the mix to the device's sample type.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sound {

// A decoded clip: mono 32-bit float samples at the device rate, nominally in
// [-1, 1], shared by the mixer's cache and every voice playing it. A null
// Clip means "no clip" (unknown name or failed decoding).
using Clip = std::shared_ptr<const std::vector<float>>;

// One embedded clip: its name and the bytes of its Ogg Vorbis file.
struct ClipRecord {
    std::string_view name;
    std::span<const unsigned char> bytes;
};

// The embedded clips, in the order "click", "slide", "splat", "victory".
std::span<const ClipRecord> sounds();

// Mono samples at the rate they were recorded at.
struct MonoPcm {
    std::vector<float> samples;
    std::uint32_t rate = 0;
};

// Decodes an Ogg Vorbis stream held in memory and mixes its channels down to
// one. Nothing when the headers are unreadable, a packet fails to decode or
// the stream holds no sample.
std::optional<MonoPcm> decode_mono(std::span<const unsigned char> bytes);

// Linear resampling of `samples` from `source_rate` to `rate`. A rate of 0
// gives an empty clip.
Clip resample(std::span<const float> samples, std::uint32_t source_rate, std::uint32_t rate);

// decode_mono followed by resample: the clip as the device plays it.
Clip decode(std::span<const unsigned char> bytes, std::uint32_t rate);

// Converts a 64-bit float to an unsigned 64-bit integer by truncation, with
// saturation: negative and NaN give 0, too large gives the maximum.
std::uint64_t saturating_u64(double value);

// One clip playing: the clip and the index of the next sample to play.
struct Voice {
    Clip clip;
    std::uint64_t position = 0;
};

// The clips playing on one output, and every clip decoded for it.
struct Mixer {
    std::vector<Voice> voices;                      // in the order they were started
    std::unordered_map<std::string, Clip> cache;    // every name ever started; null = no clip
    std::uint32_t rate = 0;                         // the device's sample rate in Hz
    std::span<const ClipRecord> table;              // where names are looked up

    explicit Mixer(std::uint32_t rate, std::span<const ClipRecord> table = sounds());

    // Starts one voice of the named clip, decoding it on its first use; does
    // nothing for a name without a clip.
    void start(std::string_view name);

    // Writes the next out.size() frames of the mix into `out` and advances the
    // voices; voices that reached their end are removed.
    void fill(std::span<float> out);
};

// The mixer shared by the sound thread and the output's render callback.
// `failed` is set when an operation under the lock threw: from then on the
// callback plays silence and the sound thread ends.
struct MixerSlot {
    std::mutex mutex;
    std::optional<Mixer> mixer;  // guarded by mutex
    bool failed = false;         // guarded by mutex
};

// Runs `operation` on the slot's optional mixer with the lock held. Returns
// false, without running it, when an earlier holder failed, and false when
// the operation itself throws, marking the slot failed.
template <class Operation>
bool with_mixer(MixerSlot& slot, Operation&& operation) noexcept {
    try {
        std::lock_guard lock(slot.mutex);
        if (slot.failed) return false;
        try {
            operation(slot.mixer);
            return true;
        } catch (...) {
            slot.failed = true;
            return false;
        }
    } catch (...) {  // the lock itself could not be taken
        return false;
    }
}

// Conversion of a mixed value in [-1, 1] to the device's sample type:
// truncation toward zero with saturation; NaN gives 0.
template <class T>
T convert_sample(float x) noexcept;

template <>
inline float convert_sample<float>(float x) noexcept { return x; }

template <>
inline double convert_sample<double>(float x) noexcept { return static_cast<double>(x); }

template <>
inline std::int16_t convert_sample<std::int16_t>(float x) noexcept {
    const float v = x * 32768.0f;
    if (std::isnan(v)) return 0;
    if (v >= 32767.0f) return 32767;
    if (v <= -32768.0f) return -32768;
    return static_cast<std::int16_t>(v);
}

template <>
inline std::uint16_t convert_sample<std::uint16_t>(float x) noexcept {
    return static_cast<std::uint16_t>(static_cast<std::uint16_t>(convert_sample<std::int16_t>(x)) ^ 0x8000u);
}

template <>
inline std::int32_t convert_sample<std::int32_t>(float x) noexcept {
    const float v = x * 2147483648.0f;
    if (std::isnan(v)) return 0;
    // 2^31 is the first float beyond the range; -2^31 is its lower end.
    if (v >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// The render callback of one output stream for sample type T: mixes one
// device buffer in mono and copies each frame's value to every channel.
template <class T>
struct RenderCallback {
    std::shared_ptr<MixerSlot> slot;
    std::uint64_t channels = 1;  // at least 1
    std::vector<float> scratch;  // reused between buffers

    RenderCallback(std::shared_ptr<MixerSlot> slot, std::uint64_t channels)
        : slot(std::move(slot)), channels(channels == 0 ? 1 : channels) {}

    void operator()(std::span<T> buffer) noexcept {
        const std::size_t frames = buffer.size() / channels;
        try {
            scratch.resize(frames);
        } catch (...) {
            // No memory for a larger buffer than any before: play silence.
            std::fill(buffer.begin(), buffer.end(), convert_sample<T>(0.0f));
            return;
        }
        bool mixed = false;
        with_mixer(*slot, [&](std::optional<Mixer>& mixer) {
            if (!mixer) return;
            mixer->fill(scratch);
            mixed = true;
        });
        if (!mixed) std::fill(scratch.begin(), scratch.end(), 0.0f);
        for (std::size_t f = 0; f < frames; ++f) {
            const T value = convert_sample<T>(scratch[f]);
            T* frame = buffer.data() + f * channels;
            for (std::uint64_t c = 0; c < channels; ++c) frame[c] = value;
        }
    }
};

}  // namespace sound
