/*
 * Plays the part of an audio device for tests, following a script and logging each request.
 * FakeHost hands out a FakeDevice, whose build stores the render and error functions in the host
 * and returns a FakeStream. Device and stream keep only a reference, so the host must outlive
 * both. Script, log and stored functions are guarded by the host's one mutex, and logged changes
 * wake wait_until.
 */
#include "fake_output.h"

class FakeStream : public sound::OutputStream {
public:
    explicit FakeStream(FakeHost& host) : host_(host) {}
    ~FakeStream() override {
        // Taking the mutex lets a render or error call in progress finish before the functions are
        // dropped; later calls return false.
        std::lock_guard lock(host_.mutex_);
        host_.render_ = nullptr;
        host_.on_error_ = nullptr;
        host_.log_.stream_open = false;
        ++host_.log_.streams_closed;
        host_.changed_.notify_all();
    }
    bool play() override {
        std::lock_guard lock(host_.mutex_);
        ++host_.log_.play_calls;
        // play_failures counts down: with 2, the first two calls fail and the third succeeds.
        const bool ok = host_.script_.play_failures == 0;
        if (ok)
            ++host_.log_.plays;
        else
            --host_.script_.play_failures;
        host_.changed_.notify_all();
        return ok;
    }
    bool pause() override {
        std::lock_guard lock(host_.mutex_);
        ++host_.log_.pauses;
        host_.changed_.notify_all();
        return true;
    }

private:
    FakeHost& host_;
};

class FakeDevice : public sound::OutputDevice {
public:
    explicit FakeDevice(FakeHost& host) : host_(host) {}
    std::optional<sound::OutputConfig> default_config() override {
        std::lock_guard lock(host_.mutex_);
        ++host_.log_.config_requests;
        host_.changed_.notify_all();
        if (!host_.script_.has_config) return std::nullopt;
        return host_.script_.config;
    }
    std::unique_ptr<sound::OutputStream> build(const sound::StreamConfig& config, sound::SampleFormat format,
                                               sound::RenderFunction render,
                                               sound::ErrorFunction on_error) override {
        std::unique_lock lock(host_.mutex_);
        ++host_.log_.builds;
        host_.changed_.notify_all();
        // The wait gives up the mutex, so a test can see the build in the log and then call
        // release_build. A release made beforehand also counts, because the flag stays set.
        if (host_.script_.block_in_build) host_.changed_.wait(lock, [&] { return host_.build_released_; });
        if (host_.script_.build_fails) return nullptr;
        host_.render_ = std::move(render);
        host_.on_error_ = std::move(on_error);
        host_.log_.stream_open = true;
        host_.log_.stream_config = config;
        host_.log_.stream_format = format;
        return std::make_unique<FakeStream>(host_);
    }

private:
    FakeHost& host_;
};

std::unique_ptr<sound::OutputDevice> FakeHost::default_output_device() {
    std::lock_guard lock(mutex_);
    ++log_.device_requests;
    changed_.notify_all();
    if (!script_.has_device) return nullptr;
    return std::make_unique<FakeDevice>(*this);
}

FakeLog FakeHost::log() const {
    std::lock_guard lock(mutex_);
    return log_;
}

bool FakeHost::wait_until(const std::function<bool(const FakeLog&)>& done,
                          std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // The predicate runs with the mutex held, so it must use the log it is given and not call back
    // into the host.
    return changed_.wait_for(lock, timeout, [&] { return done(log_); });
}

bool FakeHost::render(sound::SampleBuffer buffer) {
    std::lock_guard lock(mutex_);
    if (!render_) return false;
    // Runs on the caller's thread under the mutex, which is not recursive: the function must not
    // close the stream or use the host.
    render_(buffer);
    return true;
}

bool FakeHost::raise_error(const std::string& description) {
    std::lock_guard lock(mutex_);
    if (!on_error_) return false;
    on_error_(description);
    return true;
}

void FakeHost::release_build() {
    std::lock_guard lock(mutex_);
    build_released_ = true;
    changed_.notify_all();
}
