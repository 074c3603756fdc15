// The sound front end and the sound thread, against a scripted output.
#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <thread>

#include "alloc_counter.h"
#include "fake_output.h"
#include "sound.h"
#include "sound_mix.h"

namespace {

using namespace std::chrono_literals;
using sound::SampleFormat;

// Runs a Sound against a FakeHost, whose script decides how the output behaves and whose log
// records what the sound thread asked of it. A test queues clip names with play(), waits on the
// log for the thread to act, and pulls audio itself with render(), so a voice advances only when
// the test asks for a buffer. Destroying the Sound waits for its thread, so a log read afterwards
// is final. The first timing value is the idle time before the output pauses, the second the
// longest wait at shutdown.
const sound::SoundTiming fast{50ms, 5000ms};

// Threads of this process with the given name.
int threads_named(const std::string& name) {
    int count = 0;
    // Linux lists each thread of the process as a directory here, and its comm file holds the
    // thread's name on one line.
    DIR* dir = opendir("/proc/self/task");
    // A count of -1 makes a check for zero threads fail instead of passing when nothing could be
    // read.
    if (!dir) return -1;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string line;
        // A thread can end between readdir and this read; getline then fails and the thread is not
        // counted.
        if (std::getline(comm, line) && line == name) ++count;
    }
    closedir(dir);
    return count;
}

// Tries the condition before looking at the clock, so it runs at least once even with a zero
// timeout. It is called again on each poll, so a condition with side effects, such as rendering a
// buffer, moves things along while waiting.
bool eventually(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// The clip decoded at the stream's rate, one sample per frame; a stereo stream repeats each sample
// in both channels. The decode must succeed, as its result is dereferenced unchecked.
std::vector<float> click_at(std::uint32_t rate) {
    for (const auto& r : sound::sounds())
        if (r.name == "click") return *sound::decode(r.bytes, rate);
    return {};
}

std::string expected_lines(const char* line, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += line;
    return all;
}

TEST(SoundThread, StartsOnFirstPlayAndShutsDownCleanly) {
    auto host = std::make_shared<FakeHost>();
    {
        Sound sound(host, fast);
        // Construction alone starts no thread and asks for no device; both wait for the first
        // play().
        EXPECT_EQ(threads_named("sound"), 0);
        EXPECT_EQ(host->log().device_requests, 0);
        sound.play("click");
        ASSERT_TRUE(host->wait_until([](const FakeLog& l) { return l.plays == 1; }));
        EXPECT_EQ(threads_named("sound"), 1);
        EXPECT_TRUE(host->log().stream_open);
    }
    // The thread closed the output, let go of the host and ended.
    const FakeLog log = host->log();
    EXPECT_FALSE(log.stream_open);
    EXPECT_EQ(log.streams_closed, 1);
    EXPECT_EQ(log.device_requests, 1);
    // Only the test's own pointer is left, so neither the Sound nor its thread still holds the
    // host.
    EXPECT_EQ(host.use_count(), 1);
    EXPECT_EQ(threads_named("sound"), 0);
}

TEST(SoundThread, SoundNeverPlayedTouchesNothing) {
    { Sound sound; }  // the real output
    auto host = std::make_shared<FakeHost>();
    { Sound sound(host, fast); }
    EXPECT_EQ(host->log().device_requests, 0);
    EXPECT_EQ(threads_named("sound"), 0);
}

// A failed open is not remembered: each request starts again from the device lookup. Without a
// device the attempt stops before the configuration is asked for, hence 0 configuration requests
// against 3.
TEST(SoundThread, NoDeviceOrConfigurationDropsRequestsSilently) {
    const struct {
        const char* what;
        FakeScript script;
        int config_requests;
    } cases[] = {{"no device", FakeScript{.has_device = false}, 0},
                 {"no configuration", FakeScript{.has_config = false}, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto host = std::make_shared<FakeHost>(c.script);
        testing::internal::CaptureStderr();
        {
            Sound sound(host, fast);
            for (int i = 0; i < 3; ++i) sound.play("click");
        }  // every request is handled before the thread ends
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        const FakeLog log = host->log();
        EXPECT_EQ(log.device_requests, 3);  // one open attempt per request
        EXPECT_EQ(log.config_requests, c.config_requests);
        EXPECT_EQ(log.builds, 0);
        EXPECT_EQ(log.play_calls, 0);
    }
}

// The two cases fail at different steps. An unsupported format is turned down before any build,
// while a refused build is reached once per request, so two requests give 0 and 2 builds, with the
// same message twice in both.
TEST(SoundThread, UnusableOutputSaysSoOncePerRequest) {
    FakeScript other;
    other.config.format = SampleFormat::Other;
    FakeScript refused;
    refused.build_fails = true;
    const struct {
        const char* what;
        FakeScript script;
        int builds;
    } cases[] = {{"24-bit device", other, 0}, {"build refused", refused, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto host = std::make_shared<FakeHost>(c.script);
        testing::internal::CaptureStderr();
        {
            Sound sound(host, fast);
            sound.play("click");
            sound.play("splat");
        }
        // Read only after the Sound is gone, when the thread has handled both requests and can
        // print no more.
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  expected_lines("sound: no usable audio output, sounds are off\n", 2));
        EXPECT_EQ(host->log().device_requests, 2);
        EXPECT_EQ(host->log().builds, c.builds);
        EXPECT_EQ(host->log().play_calls, 0);
    }
}

TEST(SoundThread, DeviceWithoutChannelsGetsAMonoStream) {
    FakeScript script;
    script.config.channels = 0;
    auto host = std::make_shared<FakeHost>(script);
    Sound sound(host, fast);
    sound.play("click");
    ASSERT_TRUE(host->wait_until([](const FakeLog& l) { return l.plays == 1; }));
    EXPECT_EQ(host->log().stream_config.channels, 1);
    EXPECT_EQ(host->log().stream_config.sample_rate, 48000u);
    const std::vector<float> click = click_at(48000);
    // With one channel a sample is a frame, so these 300 samples must equal the clip's first 300.
    // A stereo stream would show each of them twice.
    std::vector<float> buffer(300);
    ASSERT_TRUE(host->render(std::span<float>(buffer)));
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), click.begin()));
}

TEST(SoundThread, EachSampleFormatGetsItsOwnRenderCallback) {
    const std::vector<float> click = click_at(44100);
    // The unnamed second argument only carries the type T. A failed ASSERT leaves just this
    // lambda, so the remaining formats are still checked.
    auto check = [&]<class T>(SampleFormat format, T) {
        FakeScript script;
        script.config = {44100, 2, format};
        auto host = std::make_shared<FakeHost>(script);
        Sound sound(host, fast);
        sound.play("click");
        ASSERT_TRUE(host->wait_until([](const FakeLog& l) { return l.plays == 1; }));
        EXPECT_EQ(host->log().stream_format, format);
        // 512 samples are 256 frames of two channels, with frame f at 2 * f and 2 * f + 1.
        std::vector<T> buffer(512);
        ASSERT_TRUE(host->render(std::span<T>(buffer)));
        for (std::size_t f = 0; f < 256; ++f) {
            ASSERT_EQ(buffer[2 * f], sound::convert_sample<T>(click[f])) << f;
            ASSERT_EQ(buffer[2 * f + 1], buffer[2 * f]) << f;
        }
    };
    check(SampleFormat::I16, std::int16_t{});
    check(SampleFormat::I32, std::int32_t{});
    check(SampleFormat::U16, std::uint16_t{});
    check(SampleFormat::F32, float{});
    check(SampleFormat::F64, double{});
}

TEST(SoundThread, PausesWhenIdleOnlyOnceNoVoiceIsLeft) {
    auto host = std::make_shared<FakeHost>();
    Sound sound(host, fast);
    sound.play("click");
    ASSERT_TRUE(host->wait_until([](const FakeLog& l) { return l.plays == 1; }));
    // Nothing has been rendered: the voice is still playing through several
    // idle deadlines.
    std::this_thread::sleep_for(300ms);
    // 300 ms covers about six idle periods of 50 ms, so a pause that ignored live voices would
    // show up here.
    EXPECT_EQ(host->log().pauses, 0);

    std::vector<float> buffer(1024);  // 512 stereo frames
    // 14 buffers of 512 frames are 7168 frames, about 149 ms at 48000 Hz. That must be enough to
    // use up the click, or the pause awaited next would not come.
    for (int i = 0; i < 14; ++i) ASSERT_TRUE(host->render(std::span<float>(buffer)));
    ASSERT_TRUE(host->wait_until([](const FakeLog& l) { return l.pauses == 1; }));

    // An unknown name plays the output, sounds like nothing, and is paused
    // again at the next deadline.
    sound.play("fanfare");
    // Waits for both counts, because the second pause follows the second play only after another
    // idle period.
    ASSERT_TRUE(host->wait_until([](const FakeLog& l) { return l.plays == 2 && l.pauses == 2; }));
    ASSERT_TRUE(host->render(std::span<float>(buffer)));
    for (float v : buffer) ASSERT_EQ(v, 0.0f);
    EXPECT_EQ(host->log().streams_closed, 0);  // paused, not closed
}

TEST(SoundThread, RenderingAllocatesNothingOnceTheBufferSizeIsKnown) {
    FakeScript script;
    script.config.format = SampleFormat::I16;
    auto host = std::make_shared<FakeHost>(script);
    Sound sound(host, fast);
    sound.play("victory");
    sound.play("click");
    ASSERT_TRUE(host->wait_until([](const FakeLog& l) { return l.plays == 1; }));
    std::vector<std::int16_t> buffer(2048);
    ASSERT_TRUE(host->render(std::span<std::int16_t>(buffer)));  // sizes the scratch buffer
    // Counting starts after the first render, which may allocate. The loop keeps to the same
    // buffer size, since a larger one could make the scratch buffer grow.
    CountAllocations allocations;
    // Summing the samples guards against a false pass: a callback that wrote only silence would
    // allocate nothing either.
    long loudness = 0;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(host->render(std::span<std::int16_t>(buffer)));
        for (std::int16_t v : buffer) loudness += std::abs(v);
    }
    EXPECT_EQ(allocations.count(), 0);
    EXPECT_GT(loudness, 0);  // the buffers were really mixed
}

TEST(SoundThread, TwoRequestsPlayTheStreamOnce) {
    auto host = std::make_shared<FakeHost>();
    Sound sound(host, fast);
    sound.play("click");
    sound.play("click");
    // Render until the output pauses: then both requests have been handled
    // (the idle deadline only passes with no request waiting).
    std::vector<float> buffer(1024);
    // Rendering inside the condition is what ends the voices. Without it they would stay alive and
    // the output would not pause.
    ASSERT_TRUE(eventually([&] {
        host->render(std::span<float>(buffer));
        return host->log().pauses == 1;
    }));
    EXPECT_EQ(host->log().play_calls, 1);
    EXPECT_EQ(host->log().device_requests, 1);
}

TEST(SoundThread, RefusedPlayIsRetriedByTheNextRequest) {
    FakeScript script;
    script.play_failures = 1;
    auto host = std::make_shared<FakeHost>(script);
    Sound sound(host, fast);
    sound.play("click");
    // Waits on play_calls, which counts attempts; plays counts only those that succeeded and stays
    // 0 here.
    ASSERT_TRUE(host->wait_until([](const FakeLog& l) { return l.play_calls == 1; }));
    EXPECT_EQ(host->log().plays, 0);
    sound.play("click");
    ASSERT_TRUE(host->wait_until([](const FakeLog& l) { return l.plays == 1; }));
    EXPECT_EQ(host->log().play_calls, 2);
    // The voice added before the refused play sounds together with the second.
    const std::vector<float> click = click_at(48000);
    std::vector<float> buffer(1024);
    ASSERT_TRUE(host->render(std::span<float>(buffer)));
    // Nothing was rendered between the requests, so both clicks start at frame 0 and add up sample
    // by sample. A sample of 0.3 gives 0.6, while 0.7 gives 1.4 and is cut to 1.0.
    for (std::size_t f = 0; f < 512; ++f)
        ASSERT_FLOAT_EQ(buffer[2 * f], std::clamp(click[f] + click[f], -1.0f, 1.0f)) << f;
}

TEST(SoundThread, StreamErrorsAreReportedAndNothingElseChanges) {
    auto host = std::make_shared<FakeHost>();
    Sound sound(host, fast);
    sound.play("click");
    ASSERT_TRUE(host->wait_until([](const FakeLog& l) { return l.plays == 1; }));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(host->raise_error("device unplugged"));
    // Read straight after raise_error(), so the message has to be written before that call
    // returns.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "sound: device unplugged\n");
    sound.play("click");
    // A fixed sleep, because the second request should leave no new mark in the log that could be
    // waited for.
    std::this_thread::sleep_for(100ms);
    const FakeLog log = host->log();
    EXPECT_TRUE(log.stream_open);
    EXPECT_EQ(log.device_requests, 1);
    EXPECT_EQ(log.play_calls, 1);
}

TEST(SoundThread, ShutdownWaitsOnlyABoundedTimeForAStuckThread) {
    FakeScript script;
    script.block_in_build = true;
    auto host = std::make_shared<FakeHost>(script);
    // A shorter shutdown limit of 200 ms than the shared timing has, so the test need not sit
    // through 5 s.
    auto sound = std::make_unique<Sound>(host, sound::SoundTiming{50ms, 200ms});
    sound->play("click");
    // The thread must already be held inside the build, or the destructor could find it still free
    // to finish.
    ASSERT_TRUE(host->wait_until([](const FakeLog& l) { return l.builds == 1; }));
    const auto before = std::chrono::steady_clock::now();
    sound.reset();
    const auto waited = std::chrono::steady_clock::now() - before;
    // The lower bound leaves 50 ms of slack under the 200 ms limit; the upper one allows for a
    // slow machine.
    EXPECT_GE(waited, 150ms);
    EXPECT_LT(waited, 2s);
    // Once the output answers, the thread left behind finishes on its own.
    host->release_build();
    EXPECT_TRUE(host->wait_until([](const FakeLog& l) { return l.streams_closed == 1; }));
    // Polled, because the stream's closing is logged before the thread has ended and dropped its
    // own reference to the host.
    EXPECT_TRUE(eventually([&] { return threads_named("sound") == 0 && host.use_count() == 1; }));
}

TEST(SoundThread, RealOutputWithoutSoundCardStaysQuiet) {
    // On a machine without a sound card, this must print nothing (not even
    // the audio libraries' own complaints) and end cleanly. With a card it
    // plays a click.
    testing::internal::CaptureStderr();
    const auto before = std::chrono::steady_clock::now();
    {
        Sound sound;
        sound.play("click");
        sound.play("victory");
    }
    const auto took = std::chrono::steady_clock::now() - before;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(threads_named("sound"), 0);
    // The time is only recorded in the test report, not checked, as it depends on the machine's
    // audio setup.
    RecordProperty("milliseconds",
                   std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
}

}  // namespace
