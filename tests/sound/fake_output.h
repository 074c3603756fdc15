#pragma once
// A scripted audio output for the sound thread's tests: it can lack a
// device or a configuration, offer a format that cannot be driven, refuse to
// build or play, block inside build, and lets the test pull buffers through
// the render function of the stream it built.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include "sound_output.h"

struct FakeScript {
    bool has_device = true;
    bool has_config = true;
    sound::OutputConfig config{48000, 2, sound::SampleFormat::F32};
    bool build_fails = false;
    int play_failures = 0;      // how many play calls fail before one succeeds
    bool block_in_build = false;  // build waits until release_build()
};

struct FakeLog {
    int device_requests = 0;
    int config_requests = 0;
    int builds = 0;  // build calls, refused or not
    int play_calls = 0;
    int plays = 0;   // successful play calls
    int pauses = 0;
    int streams_closed = 0;
    bool stream_open = false;
    sound::StreamConfig stream_config;
    sound::SampleFormat stream_format = sound::SampleFormat::Other;
};

class FakeHost : public sound::AudioHost {
public:
    explicit FakeHost(FakeScript script = {}) : script_(script) {}

    std::unique_ptr<sound::OutputDevice> default_output_device() override;

    FakeLog log() const;
    // Waits until `done` holds for the log; false after `timeout`.
    bool wait_until(const std::function<bool(const FakeLog&)>& done,
                    std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Pulls one buffer through the open stream's render function; false when
    // no stream is open.
    bool render(sound::SampleBuffer buffer);
    // Raises an error on the open stream, as a device would.
    bool raise_error(const std::string& description);
    void release_build();

private:
    friend class FakeDevice;
    friend class FakeStream;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    FakeScript script_;
    FakeLog log_;
    bool build_released_ = false;
    sound::RenderFunction render_;
    sound::ErrorFunction on_error_;
};
