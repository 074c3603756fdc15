// The PortAudio output on ALSA's null device, which takes buffers as fast as
// they come: streams really run, so play, pause, close and the render
// callback are exercised on the audio library's own thread.
#include <gtest/gtest.h>

#ifdef __linux__

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "sound.h"
#include "sound_output.h"

namespace {

using namespace std::chrono_literals;

// Points ALSA at a configuration whose default device is the null device,
// for the life of the object.
class NullAlsaDevice {
public:
    NullAlsaDevice() {
        const char* old = std::getenv("ALSA_CONFIG_PATH");
        if (old) saved_ = old;
        had_ = old != nullptr;
        // One file per process: the tests may run side by side.
        path_ = testing::TempDir() + "vornelle-null-alsa-" + std::to_string(getpid()) + ".conf";
        std::ofstream(path_) << "pcm.!default {\n    type null\n}\n";
        setenv("ALSA_CONFIG_PATH", path_.c_str(), 1);
    }
    ~NullAlsaDevice() {
        if (had_)
            setenv("ALSA_CONFIG_PATH", saved_.c_str(), 1);
        else
            unsetenv("ALSA_CONFIG_PATH");
        std::remove(path_.c_str());
    }

private:
    std::string path_, saved_;
    bool had_ = false;
};

bool eventually(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(SoundPortAudio, StreamPlaysPausesAndCloses) {
    NullAlsaDevice null_device;
    testing::internal::CaptureStderr();
    {
        auto device = sound::default_host()->default_output_device();
        ASSERT_TRUE(device);
        const auto config = device->default_config();
        ASSERT_TRUE(config);
        EXPECT_EQ(config->format, sound::SampleFormat::F32);
        EXPECT_GT(config->sample_rate, 0u);
        EXPECT_GE(config->channels, 1);
        EXPECT_LE(config->channels, 2);

        // Only 32-bit float streams are built.
        auto noop = [](sound::SampleBuffer) {};
        auto quiet = [](const std::string&) {};
        EXPECT_FALSE(device->build({config->channels, config->sample_rate}, sound::SampleFormat::I16, noop, quiet));

        std::atomic<long> samples{0};
        std::atomic<bool> whole_frames{true};
        std::atomic<int> errors{0};
        const std::size_t channels = config->channels;
        auto stream = device->build(
            {config->channels, config->sample_rate}, sound::SampleFormat::F32,
            [&](sound::SampleBuffer buffer) {
                auto* floats = std::get_if<std::span<float>>(&buffer);
                if (!floats || floats->size() % channels != 0) whole_frames = false;
                if (floats) {
                    std::fill(floats->begin(), floats->end(), 0.0f);
                    samples += long(floats->size());
                }
            },
            [&](const std::string&) { ++errors; });
        ASSERT_TRUE(stream);
        device.reset();  // the stream keeps what it needs

        EXPECT_EQ(samples, 0);  // built, not yet played
        ASSERT_TRUE(stream->play());
        EXPECT_TRUE(stream->play());  // already running
        ASSERT_TRUE(eventually([&] { return samples > 0; }));
        ASSERT_TRUE(stream->pause());
        const long paused_at = samples;
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(samples, paused_at);
        ASSERT_TRUE(stream->play());
        ASSERT_TRUE(eventually([&] { return samples > paused_at; }));
        stream.reset();
        const long closed_at = samples;
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(samples, closed_at);
        EXPECT_TRUE(whole_frames);
        EXPECT_EQ(errors, 0);  // pausing and closing are not errors
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(SoundPortAudio, SoundPlaysClipsQuietly) {
    NullAlsaDevice null_device;
    testing::internal::CaptureStderr();
    {
        Sound sound;
        sound.play("click");
        sound.play("victory");
        std::this_thread::sleep_for(200ms);
        sound.play("slide");
        sound.play("splat");
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace

#endif
