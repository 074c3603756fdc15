#include "sound.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <utility>

#if defined(__linux__) || defined(__APPLE__)
#include <pthread.h>
#endif

#include "sound_mix.h"

namespace sound {

struct ChannelState {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<std::string_view> names;  // guarded by mutex
    bool sender_open = true;             // guarded by mutex
    bool receiver_open = true;           // guarded by mutex
};

Sender::Sender(std::shared_ptr<ChannelState> state) : state(std::move(state)) {}

Sender::~Sender() {
    if (!state) return;  // moved from
    {
        std::lock_guard lock(state->mutex);
        state->sender_open = false;
    }
    state->arrived.notify_all();
}

bool Sender::send(std::string_view name) {
    {
        std::lock_guard lock(state->mutex);
        if (!state->receiver_open) return false;
        state->names.push_back(name);
    }
    state->arrived.notify_one();
    return true;
}

Receiver::Receiver(std::shared_ptr<ChannelState> state) : state(std::move(state)) {}

Receiver::~Receiver() {
    if (!state) return;
    std::lock_guard lock(state->mutex);
    state->receiver_open = false;
    state->names.clear();
}

Receiver::Received Receiver::receive(std::optional<std::chrono::steady_clock::time_point> deadline) {
    std::unique_lock lock(state->mutex);
    auto ready = [&] { return !state->names.empty() || !state->sender_open; };
    if (deadline)
        state->arrived.wait_until(lock, *deadline, ready);
    else
        state->arrived.wait(lock, ready);
    if (!state->names.empty()) {
        const std::string_view name = state->names.front();
        state->names.pop_front();
        return {Outcome::Name, name};
    }
    return {state->sender_open ? Outcome::Timeout : Outcome::Closed, {}};
}

std::pair<Sender, Receiver> make_channel() {
    auto state = std::make_shared<ChannelState>();
    return {Sender(state), Receiver(state)};
}

namespace backend {

namespace {

void report_stream_error(const std::string& description) {
    // One call, so the line is not split by other writers.
    std::fprintf(stderr, "sound: %s\n", description.c_str());
}

// Builds a stream whose render callback mixes into samples of type T.
template <class T>
std::unique_ptr<OutputStream> build(OutputDevice& device, const StreamConfig& config, SampleFormat format,
                                    const std::shared_ptr<MixerSlot>& slot, std::uint64_t channels) {
    RenderFunction render = [callback = RenderCallback<T>(slot, channels)](SampleBuffer buffer) mutable {
        if (auto* samples = std::get_if<std::span<T>>(&buffer)) callback(*samples);
    };
    return device.build(config, format, std::move(render), report_stream_error);
}

std::unique_ptr<OutputStream> build_for_format(OutputDevice& device, const StreamConfig& config,
                                               SampleFormat format, const std::shared_ptr<MixerSlot>& slot,
                                               std::uint64_t channels) {
    switch (format) {
        case SampleFormat::I16: return build<std::int16_t>(device, config, format, slot, channels);
        case SampleFormat::I32: return build<std::int32_t>(device, config, format, slot, channels);
        case SampleFormat::U16: return build<std::uint16_t>(device, config, format, slot, channels);
        case SampleFormat::F32: return build<float>(device, config, format, slot, channels);
        case SampleFormat::F64: return build<double>(device, config, format, slot, channels);
        case SampleFormat::Other: break;
    }
    return nullptr;
}

struct Opened {
    std::unique_ptr<OutputStream> stream;
    bool mixer_failed = false;
};

// Opens the default output with a fresh, empty mixer for its rate. No device
// or no configuration gives nothing silently; a device that cannot be driven
// says so once per attempt.
Opened open_output(AudioHost& host, const std::shared_ptr<MixerSlot>& slot) {
    std::unique_ptr<OutputDevice> device = host.default_output_device();
    if (!device) return {};
    const std::optional<OutputConfig> config = device->default_config();
    if (!config) return {};
    if (!with_mixer(*slot, [&](std::optional<Mixer>& mixer) { mixer.emplace(config->sample_rate); }))
        return {nullptr, true};
    // The stream is never asked for 0 channels: a device reporting none gets
    // one, as the render callback counts it.
    const std::uint16_t channels = config->channels == 0 ? 1 : config->channels;
    std::unique_ptr<OutputStream> stream =
        build_for_format(*device, StreamConfig{channels, config->sample_rate}, config->format, slot, channels);
    if (!stream) std::fputs("sound: no usable audio output, sounds are off\n", stderr);
    return {std::move(stream), false};
}

}  // namespace

void run(Receiver receiver, AudioHost& host, std::chrono::milliseconds idle) {
    auto slot = std::make_shared<MixerSlot>();
    std::unique_ptr<OutputStream> stream;
    bool playing = false;
    for (;;) {
        std::optional<std::chrono::steady_clock::time_point> deadline;
        const auto now = std::chrono::steady_clock::now();
        if (idle < std::chrono::steady_clock::time_point::max() - now) deadline = now + idle;

        const Receiver::Received next = receiver.receive(deadline);
        if (next.outcome == Receiver::Outcome::Closed) break;

        if (next.outcome == Receiver::Outcome::Timeout) {
            bool quiet = true;
            if (!with_mixer(*slot, [&](std::optional<Mixer>& mixer) { quiet = !mixer || mixer->voices.empty(); }))
                break;
            if (quiet && playing) {
                stream->pause();
                playing = false;
            }
            continue;
        }

        if (!stream) {
            Opened opened;
            try {
                opened = open_output(host, slot);
            } catch (...) {
                // The output could not be asked (no memory): like no device.
            }
            if (opened.mixer_failed) break;
            stream = std::move(opened.stream);
            if (!stream) continue;  // the next name tries again
        }
        if (!with_mixer(*slot, [&](std::optional<Mixer>& mixer) {
                if (mixer) mixer->start(next.name);
            }))
            break;
        if (!playing) playing = stream->play();
    }
    // Close the device first: that releases the render callback and its
    // share of the mixer.
    stream.reset();
    slot.reset();
}

}  // namespace backend

namespace {

void name_this_thread(const char* name) {
#if defined(__APPLE__)
    pthread_setname_np(name);
#elif defined(__linux__)
    pthread_setname_np(pthread_self(), name);
#endif
}

}  // namespace

Sound::Sound() : Sound(default_host()) {}

Sound::Sound(std::shared_ptr<AudioHost> host, SoundTiming timing) : host_(std::move(host)), timing_(timing) {}

Sound::~Sound() {
    sender_.reset();  // the thread sees the channel closed
    if (!thread_.joinable()) return;
    // A thread stuck in the audio system is left behind rather than holding
    // up the end of the program; it owns everything it still uses.
    if (finished_.wait_for(timing_.shutdown_wait) == std::future_status::ready)
        thread_.join();
    else
        thread_.detach();
}

void Sound::play(std::string_view name) {
    if (state_ == State::NotStarted) state_ = start_sound_thread() ? State::Started : State::Unavailable;
    if (state_ != State::Started) return;
    try {
        sender_->send(name);  // a thread that has ended takes nothing
    } catch (...) {
        // No memory for the request: the sound is skipped.
    }
}

bool Sound::start_sound_thread() {
    try {
        auto [sender, receiver] = make_channel();
        std::promise<void> finished;
        std::future<void> finished_future = finished.get_future();
        thread_ = std::thread([receiver = std::move(receiver), host = host_, idle = timing_.idle,
                               finished = std::move(finished)]() mutable {
            name_this_thread("sound");
            try {
                backend::run(std::move(receiver), *host, idle);
            } catch (...) {
                // Nothing may escape a thread; the sounds just stop.
            }
            host.reset();
            finished.set_value();
        });
        sender_.emplace(std::move(sender));
        finished_ = std::move(finished_future);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace sound
