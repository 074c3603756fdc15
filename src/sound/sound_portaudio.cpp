// The audio output through PortAudio: the default output device, driven as a
// 32-bit float stream of at most two channels (PortAudio converts to what the
// hardware wants).
#include <portaudio.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "sound_output.h"

#ifdef VORNELLE_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif
#ifdef VORNELLE_HAVE_JACK
#include <jack/jack.h>
#endif

namespace sound {

namespace {

#ifdef VORNELLE_HAVE_ALSA
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}
#endif
#ifdef VORNELLE_HAVE_JACK
void quiet_jack(const char*) {}
#endif

// ALSA and JACK print their own complaints while PortAudio probes them (no
// sound card, no JACK server). Those are not ours to show: the sound thread
// says what matters in its own words.
void quiet_system_libraries() {
    static std::once_flag once;
    std::call_once(once, [] {
#ifdef VORNELLE_HAVE_ALSA
        snd_lib_error_set_handler(quiet_alsa);
#endif
#ifdef VORNELLE_HAVE_JACK
        jack_set_error_function(quiet_jack);
        jack_set_info_function(quiet_jack);
#endif
    });
}

// PortAudio's start-up and shut-down are not thread-safe.
std::mutex& library_lock() {
    static std::mutex lock;
    return lock;
}

// One initialisation of PortAudio, shared by a device and its streams.
// PortAudio counts initialisations, and each one scans the devices afresh, so
// a device plugged in later is found by the next attempt.
struct Session {
    bool ok = false;
    Session() {
        std::lock_guard lock(library_lock());
        ok = Pa_Initialize() == paNoError;
    }
    ~Session() {
        if (!ok) return;
        std::lock_guard lock(library_lock());
        Pa_Terminate();
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

class Stream final : public OutputStream {
public:
    Stream(std::shared_ptr<Session> session, std::uint16_t channels, RenderFunction render, ErrorFunction on_error)
        : session_(std::move(session)), channels_(channels), render_(std::move(render)),
          on_error_(std::move(on_error)) {}

    ~Stream() override {
        if (!stream_) return;
        stopping_ = true;
        Pa_CloseStream(stream_);  // stops an active stream at once
    }

    bool open(PaDeviceIndex device, PaTime latency, std::uint32_t rate) {
        PaStreamParameters output{};
        output.device = device;
        output.channelCount = channels_;
        output.sampleFormat = paFloat32;
        output.suggestedLatency = latency;
        // The mix is already clamped to [-1, 1].
        if (Pa_OpenStream(&stream_, nullptr, &output, rate, paFramesPerBufferUnspecified, paClipOff, &Stream::render,
                          this) != paNoError) {
            stream_ = nullptr;
            return false;
        }
        Pa_SetStreamFinishedCallback(stream_, &Stream::finished);
        return true;
    }

    bool play() override {
        if (Pa_IsStreamStopped(stream_) == 0) return true;  // already running
        stopping_ = false;
        if (Pa_StartStream(stream_) == paNoError) return true;
        stopping_ = true;
        return false;
    }

    bool pause() override {
        stopping_ = true;
        return Pa_StopStream(stream_) == paNoError;
    }

private:
    static int render(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                      PaStreamCallbackFlags, void* user) {
        auto* self = static_cast<Stream*>(user);
        self->render_(std::span<float>(static_cast<float*>(output), frames * self->channels_));
        return paContinue;
    }

    // PortAudio's one sign of a failing stream: it ends without being asked.
    static void finished(void* user) {
        auto* self = static_cast<Stream*>(user);
        if (!self->stopping_) self->on_error_("the audio stream stopped unexpectedly");
    }

    std::shared_ptr<Session> session_;
    PaStream* stream_ = nullptr;
    std::uint16_t channels_;
    RenderFunction render_;
    ErrorFunction on_error_;
    std::atomic<bool> stopping_{true};
};

class Device final : public OutputDevice {
public:
    Device(std::shared_ptr<Session> session, PaDeviceIndex index) : session_(std::move(session)), index_(index) {}

    std::optional<OutputConfig> default_config() override {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(index_);
        if (!info || !(info->defaultSampleRate > 0) || info->defaultSampleRate > 4.0e9) return std::nullopt;
        OutputConfig config;
        config.sample_rate = static_cast<std::uint32_t>(std::lround(info->defaultSampleRate));
        config.channels = static_cast<std::uint16_t>(std::clamp(info->maxOutputChannels, 0, 2));
        config.format = SampleFormat::F32;
        return config;
    }

    std::unique_ptr<OutputStream> build(const StreamConfig& config, SampleFormat format, RenderFunction render,
                                        ErrorFunction on_error) override {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(index_);
        if (!info || format != SampleFormat::F32 || config.channels == 0) return nullptr;
        auto stream = std::make_unique<Stream>(session_, config.channels, std::move(render), std::move(on_error));
        if (!stream->open(index_, info->defaultLowOutputLatency, config.sample_rate)) return nullptr;
        return stream;
    }

private:
    std::shared_ptr<Session> session_;
    PaDeviceIndex index_;
};

class Host final : public AudioHost {
public:
    std::unique_ptr<OutputDevice> default_output_device() override {
        quiet_system_libraries();
        auto session = std::make_shared<Session>();
        if (!session->ok) return nullptr;
        const PaDeviceIndex index = Pa_GetDefaultOutputDevice();
        if (index == paNoDevice) return nullptr;
        return std::make_unique<Device>(std::move(session), index);
    }
};

}  // namespace

std::shared_ptr<AudioHost> default_host() { return std::make_shared<Host>(); }

}  // namespace sound
