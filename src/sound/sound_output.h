#pragma once
// What the sound thread needs of an audio output: the default output device,
// its default configuration, and streams that can be played and paused. The
// PortAudio implementation is in sound_portaudio.cpp; tests use a fake.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace sound {

// Sample formats a device may ask for. Only the first five can be driven.
enum class SampleFormat { I16, I32, U16, F32, F64, Other };

// A device's default output configuration.
struct OutputConfig {
    std::uint32_t sample_rate = 0;
    std::uint16_t channels = 0;
    SampleFormat format = SampleFormat::F32;
};

// A stream's configuration: channels and rate; the buffer size is always the
// output's default.
struct StreamConfig {
    std::uint16_t channels = 1;
    std::uint32_t sample_rate = 0;
};

// One device buffer of interleaved samples, of the type the stream was built
// for.
using SampleBuffer = std::variant<std::span<std::int16_t>, std::span<std::int32_t>,
                                  std::span<std::uint16_t>, std::span<float>, std::span<double>>;

// Fills a device buffer; called on the output's own thread.
using RenderFunction = std::function<void(SampleBuffer)>;
// Reports a stream error with the output's description; called on the
// output's own thread.
using ErrorFunction = std::function<void(const std::string&)>;

// An open output stream. Destroying it stops and closes it and releases its
// render function.
struct OutputStream {
    virtual ~OutputStream() = default;
    virtual bool play() = 0;   // false when the output refuses
    virtual bool pause() = 0;  // false when the output refuses
};

struct OutputDevice {
    virtual ~OutputDevice() = default;
    // Nothing when the device cannot tell.
    virtual std::optional<OutputConfig> default_config() = 0;
    // Nothing when the output refuses to build the stream.
    virtual std::unique_ptr<OutputStream> build(const StreamConfig& config, SampleFormat format,
                                                RenderFunction render, ErrorFunction on_error) = 0;
};

struct AudioHost {
    virtual ~AudioHost() = default;
    // The default output device, or nothing when there is none.
    virtual std::unique_ptr<OutputDevice> default_output_device() = 0;
};

// The platform's default audio host (PortAudio).
std::shared_ptr<AudioHost> default_host();

}  // namespace sound
