// Decoding, resampling, mixing and output conversion, with the embedded clips
// and with streams encoded here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

#include "sound_mix.h"
#include "vorbis_writer.h"

namespace {

using sound::Clip;
using sound::Mixer;

// A name that is not in the table throws, which fails the running test, so callers need not check
// the result.
const sound::ClipRecord& record(std::string_view name) {
    for (const sound::ClipRecord& r : sound::sounds())
        if (r.name == name) return r;
    throw std::runtime_error("no such clip");
}

// Returns a copy, so tests can cut or alter the bytes without touching the embedded clip.
std::vector<unsigned char> bytes_of(std::string_view name) {
    auto b = record(name).bytes;
    return {b.begin(), b.end()};
}

// The squares are summed in double to keep rounding small over thousands of samples. An empty span
// would give 0/0, a NaN, which fails the comparisons made with this result.
double rms(std::span<const float> s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return std::sqrt(sum / s.size());
}

// Clips are shared pointers to constant samples, so several voices can play one clip, each with
// its own position.
Clip clip_of(std::vector<float> samples) { return std::make_shared<const std::vector<float>>(std::move(samples)); }

TEST(SoundClips, EachDecodesToMonoWithItsRateAndExactLength) {
    struct Expected {
        const char* name;
        std::uint32_t rate;
        std::size_t length;
    };
    const Expected table[] = {
        {"click", 8000, 1174}, {"slide", 44100, 4587}, {"splat", 11025, 3675}, {"victory", 8000, 20037}};
    // Has to stop the test on failure, because the loop indexes the clip table up to 3.
    ASSERT_EQ(sound::sounds().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(table[i].name);
        EXPECT_EQ(sound::sounds()[i].name, table[i].name);  // table order
        const std::optional<sound::MonoPcm> pcm = sound::decode_mono(sound::sounds()[i].bytes);
        ASSERT_TRUE(pcm);
        EXPECT_EQ(pcm->rate, table[i].rate);
        EXPECT_EQ(pcm->samples.size(), table[i].length);
        // Audible, and within full scale.
        EXPECT_GT(rms(pcm->samples), 0.01);
        for (float v : pcm->samples) ASSERT_LE(std::fabs(v), 1.0f);
    }
}

TEST(SoundClips, ResamplingGivesTheLengthsOfTheDeviceRate) {
    struct Case {
        const char* name;
        std::uint32_t rate;
        std::size_t length;
    };
    // The length is samples times device rate over clip rate, truncated. Click has 1174 samples at
    // 8000: at 48000 that gives 7044, and at 44100 it gives 6471.675, cut to 6471.
    const Case cases[] = {{"click", 48000, 7044}, {"click", 44100, 6471}, {"slide", 44100, 4587},
                          {"click", 8000, 1174},  {"click", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.rate));
        const Clip clip = sound::decode(record(c.name).bytes, c.rate);
        ASSERT_TRUE(clip);  // a rate of 0 gives an empty clip, not nothing
        EXPECT_EQ(clip->size(), c.length);
    }
}

TEST(SoundClips, SameRateKeepsTheDecodedSamples) {
    const auto pcm = sound::decode_mono(record("slide").bytes);
    ASSERT_TRUE(pcm);
    // 44100 is the clip's own rate, so the samples must come back exactly equal, without any
    // interpolation error.
    const Clip clip = sound::decode(record("slide").bytes, 44100);
    ASSERT_TRUE(clip);
    EXPECT_EQ(*clip, pcm->samples);
}

TEST(SoundResample, InterpolatesLinearlyAndRepeatsTheLastSample) {
    // Doubling the rate: every other output lies halfway, and the end repeats
    // the last input sample.
    const std::vector<float> in{0.0f, 1.0f, -1.0f};
    Clip up = sound::resample(in, 1, 2);
    // Output k reads input position k/2. Position 1.5 lies between 1 and -1 and gives 0; position
    // 2.5 is past the last sample and repeats -1.
    EXPECT_EQ(*up, (std::vector<float>{0.0f, 0.5f, 1.0f, 0.0f, -1.0f, -1.0f}));
    // Halving: every other sample, length truncated.
    Clip down = sound::resample(std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, 2, 1);
    // Five samples at half the rate make 2.5, cut to 2, read from positions 0 and 2.
    EXPECT_EQ(*down, (std::vector<float>{0.1f, 0.3f}));
    // A third of a step between samples.
    Clip third = sound::resample(std::vector<float>{0.0f, 3.0f}, 1, 3);
    ASSERT_EQ(third->size(), 6u);
    EXPECT_FLOAT_EQ((*third)[1], 1.0f);
    EXPECT_FLOAT_EQ((*third)[2], 2.0f);
    // Output 5 reads position 5/3, beyond the last sample at 1, so it holds 3 instead of
    // extrapolating to 5.
    EXPECT_FLOAT_EQ((*third)[5], 3.0f);
}

// Casting a negative, NaN or too large double straight to an unsigned integer is undefined in C++,
// so these cases need their own answers. The upper case is written as 2^64 because the largest
// 64-bit integer has no exact double.
TEST(SoundResample, SaturatingConversion) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    const struct {
        double in;
        std::uint64_t out;
    } cases[] = {{-1.0, 0}, {std::nan(""), 0}, {-inf, 0}, {0.0, 0}, {1.99, 1}, {7044.0, 7044},
                 {18446744073709551616.0, max}, {inf, max}};
    for (const auto& c : cases) EXPECT_EQ(sound::saturating_u64(c.in), c.out) << c.in;
}

TEST(SoundDecode, StereoStreamMixesDownToMono) {
    // Left a sine at 0.6, right as given: the mono mix is their average.
    const long rate = 22050;
    const std::size_t frames = 6000;
    // A sine of amplitude 0.6 has an RMS of 0.6/sqrt(2), about 0.424. Averaging it with silence
    // halves that to 0.212, with itself leaves it unchanged, and with its inverse cancels it.
    const struct {
        const char* what;
        float right_sign;  // right = sign * left
        double expected_rms;
    } cases[] = {{"right silent", 0.0f, 0.6 / std::sqrt(2.0) / 2}, {"right equal", 1.0f, 0.6 / std::sqrt(2.0)},
                 {"right inverted", -1.0f, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> pcm(frames * 2);
        for (std::size_t f = 0; f < frames; ++f) {
            // 441 Hz at 22050 frames per second is 50 frames a cycle, so the 5000 frames measured
            // after the skip hold 100 whole cycles and the RMS is not skewed by a partial one.
            const float left = 0.6f * float(std::sin(2 * std::numbers::pi * 441.0 * f / rate));
            pcm[2 * f] = left;
            pcm[2 * f + 1] = c.right_sign * left;
        }
        const auto ogg = encode_vorbis(pcm, 2, rate, 0.5f, 7);
        const auto mono = sound::decode_mono(ogg);
        ASSERT_TRUE(mono);
        EXPECT_EQ(mono->rate, 22050u);
        // The codec works in blocks, but the decoded length must still be the exact number of
        // frames encoded, with no padding left at the end.
        EXPECT_EQ(mono->samples.size(), frames);
        // Skip the encoder's fade-in at the start.
        EXPECT_NEAR(rms(std::span(mono->samples).subspan(1000)), c.expected_rms, 0.02);
    }
}

// Damages a good stream at different depths. Each case must fail as a whole: a partly decodable
// stream gives no shortened clip.
TEST(SoundDecode, BadBytesGiveNoClip) {
    const std::vector<unsigned char> victory = bytes_of("victory");
    // Offsets of the Ogg pages, found by the "OggS" mark that begins each one. The cuts and
    // changes below are placed relative to them.
    std::vector<std::size_t> pages;
    for (std::size_t i = 0; i + 4 <= victory.size(); ++i)
        if (std::memcmp(&victory[i], "OggS", 4) == 0) pages.push_back(i);
    // Must stop the test on failure, since pages[3] is read below.
    ASSERT_GE(pages.size(), 4u);  // identification, headers, then two or more audio pages

    std::vector<unsigned char> garbage(3000);
    // A fixed formula instead of random numbers, so each run tests the same bytes.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<unsigned char>(i * 7919 % 251);
    // Ends just where the first audio page would begin: the headers are complete, but no sound
    // follows.
    std::vector<unsigned char> headers_only(victory.begin(), victory.begin() + std::ptrdiff_t(pages[2]));
    std::vector<unsigned char> cut_headers(victory.begin(), victory.begin() + std::ptrdiff_t(pages[1] + 40));
    std::vector<unsigned char> bad_setup = victory;
    // XOR with a nonzero value changes the byte whatever it was. Ogg pages carry a checksum, so
    // one changed byte is enough to spoil the page.
    bad_setup[pages[1] + 600] ^= 0x55;
    std::vector<unsigned char> bad_audio = victory;  // the first audio page is lost: a hole
    // The midpoint between two page starts lies inside the earlier page, here the first with
    // audio. The headers stay intact.
    bad_audio[(pages[2] + pages[3]) / 2] ^= 0x55;
    std::vector<unsigned char> ogg_without_samples = encode_vorbis({}, 1, 8000, 0.4f, 3);

    const struct {
        const char* what;
        // A reference, so the named vectors above are not copied and must live as long as the
        // table.
        const std::vector<unsigned char>& bytes;
    } cases[] = {{"empty", {}},
                 {"garbage", garbage},
                 {"headers only", headers_only},
                 {"headers cut short", cut_headers},
                 {"corrupted setup header", bad_setup},
                 {"corrupted audio page", bad_audio},
                 {"stream without samples", ogg_without_samples}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(sound::decode_mono(c.bytes));
        EXPECT_FALSE(sound::decode(c.bytes, 48000));
    }
}

TEST(SoundMixer, RepeatedStartsShareOneDecodedClip) {
    Mixer mixer(48000);
    mixer.start("click");
    mixer.start("click");
    ASSERT_EQ(mixer.voices.size(), 2u);
    // Comparing the shared pointers checks that both voices use the same object, not just equal
    // samples.
    EXPECT_EQ(mixer.voices[0].clip, mixer.voices[1].clip);
    EXPECT_EQ(mixer.voices[0].clip->size(), 7044u);
    EXPECT_EQ(mixer.cache.size(), 1u);
}

// Names must match exactly: a capital letter or a trailing space is enough to miss. The cache
// keeps a null clip for such a name, which differs from having no entry at all.
TEST(SoundMixer, NamesWithoutClipPlayNothingAndAreRemembered) {
    Mixer mixer(48000);
    for (const char* name : {"Click", "click ", "", "applause"}) {
        mixer.start(name);
        EXPECT_TRUE(mixer.voices.empty()) << name;
        // Stops the test before at(), which would throw for a missing key.
        ASSERT_TRUE(mixer.cache.contains(name)) << name;
        EXPECT_FALSE(mixer.cache.at(name)) << name;
    }
}

TEST(SoundMixer, FailedDecodingIsNotRetried) {
    // The record's bytes turn good after the first start; the mixer must not
    // look at them again.
    std::vector<unsigned char> bytes(bytes_of("click").size(), 0);
    // The record refers to the vector's storage and holds no copy, so overwriting the bytes later
    // changes what the table offers. The vector has its final size from the start; growing it
    // could move the storage away from the record.
    const sound::ClipRecord table[] = {{"click", bytes}};
    Mixer mixer(48000, table);
    mixer.start("click");
    EXPECT_TRUE(mixer.voices.empty());
    const std::vector<unsigned char> good = bytes_of("click");
    std::copy(good.begin(), good.end(), bytes.begin());
    mixer.start("click");
    EXPECT_TRUE(mixer.voices.empty());
    // The control: a new mixer on the same table does get a voice, so the silence before came from
    // the remembered failure and not from bytes that were still bad.
    Mixer fresh(48000, table);
    fresh.start("click");
    EXPECT_EQ(fresh.voices.size(), 1u);
}

TEST(SoundMixer, VoiceAdvancesBufferByBufferAndIsRemovedAtItsEnd) {
    Mixer mixer(48000);
    mixer.start("click");
    const Clip clip = mixer.voices.at(0).clip;
    ASSERT_EQ(clip->size(), 7044u);
    // 9.0 can never be a mixed sample, so any value that fill left alone or merely added to would
    // show.
    std::vector<float> out(512, 9.0f);
    std::size_t played = 0;
    // Thirteen buffers of 512 take 6656 of the 7044 samples, so the voice must still be there
    // after each. The fourteenth call finds the remaining 388.
    for (int buffer = 0; buffer < 13; ++buffer) {
        mixer.fill(out);
        ASSERT_EQ(mixer.voices.size(), 1u) << buffer;
        played += 512;
        EXPECT_EQ(mixer.voices[0].position, played);
        for (std::size_t k = 0; k < 512; ++k) ASSERT_EQ(out[k], (*clip)[played - 512 + k]);
    }
    mixer.fill(out);  // 388 clip samples, then silence
    EXPECT_TRUE(mixer.voices.empty());
    for (std::size_t k = 0; k < 388; ++k) ASSERT_EQ(out[k], (*clip)[6656 + k]);
    for (std::size_t k = 388; k < 512; ++k) ASSERT_EQ(out[k], 0.0f);
    mixer.fill(out);
    for (float v : out) ASSERT_EQ(v, 0.0f);
}

TEST(SoundMixer, VoicesAddUpAndClampAtFullScale) {
    Mixer mixer(8000);
    mixer.voices.push_back({clip_of({0.5f, 0.75f, -0.75f, 0.25f}), 0});
    mixer.voices.push_back({clip_of({0.25f, 0.75f, -0.75f}), 1});  // already one sample in
    std::vector<float> out(4);
    mixer.fill(out);
    // Sample by sample: 0.5 + 0.75 = 1.25 clamps to 1, 0.75 - 0.75 = 0, and then the second voice
    // has ended, leaving -0.75 and 0.25 from the first.
    EXPECT_EQ(out, (std::vector<float>{1.0f, 0.0f, -0.75f, 0.25f}));
    EXPECT_TRUE(mixer.voices.empty());

    // A voice started between buffers begins with the next buffer.
    mixer.voices.push_back({clip_of({0.5f, 0.5f, 0.5f, 0.5f}), 0});
    std::vector<float> two(2);
    mixer.fill(two);
    mixer.voices.push_back({clip_of({0.75f, 0.75f}), 0});
    // The older voice is at its third sample and the new one at its first: 0.5 + 0.75 clamps to 1.
    mixer.fill(two);
    EXPECT_EQ(two, (std::vector<float>{1.0f, 1.0f}));
}

TEST(SoundMixer, ZeroRateMakesEveryClipEmpty) {
    Mixer mixer(0);
    mixer.start("victory");
    // The clip exists but is empty, not null, so a voice is started all the same. The next fill
    // finds it at its end and removes it.
    ASSERT_EQ(mixer.voices.size(), 1u);
    EXPECT_TRUE(mixer.voices[0].clip->empty());
    std::vector<float> out(16, 1.0f);
    mixer.fill(out);
    EXPECT_TRUE(mixer.voices.empty());
    for (float v : out) EXPECT_EQ(v, 0.0f);
}

// Values are scaled by 2^15 or 2^31, cut toward zero and then limited. That makes 1.0 come to
// 32768, one too many, and saturate at 32767, while -1.0 fits exactly.
TEST(SoundConvert, TruncatesAndSaturates) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float x;
        std::int16_t i16;
        // The signed 16-bit result plus 32768. The order matters for -0.00002: it is first cut to
        // 0 and so gives 32768, whereas adding the offset before cutting would give 32767.
        std::uint16_t u16;
        std::int32_t i32;
    } cases[] = {
        {-1.0f, -32768, 0, std::numeric_limits<std::int32_t>::min()},
        {0.0f, 0, 32768, 0},
        {1.0f, 32767, 65535, std::numeric_limits<std::int32_t>::max()},
        {0.5f, 16384, 49152, 1073741824},
        {0.00005f, 1, 32769, 107374},
        {-0.00002f, 0, 32768, -42949},
        {2.0f, 32767, 65535, std::numeric_limits<std::int32_t>::max()},
        {-2.0f, -32768, 0, std::numeric_limits<std::int32_t>::min()},
        {nan, 0, 32768, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(sound::convert_sample<std::int16_t>(c.x), c.i16);
        EXPECT_EQ(sound::convert_sample<std::uint16_t>(c.x), c.u16);
        EXPECT_EQ(sound::convert_sample<std::int32_t>(c.x), c.i32);
    }
    for (float x : {-1.0f, 0.0f, 1.0f, 0.123f}) {
        EXPECT_EQ(sound::convert_sample<float>(x), x);
        // 0.123f differs from the double 0.123, so the expected value is the widened float, which
        // is exact.
        EXPECT_EQ(sound::convert_sample<double>(x), static_cast<double>(x));
    }
}

// A slot holding a mixer with one voice of the given samples.
std::shared_ptr<sound::MixerSlot> slot_playing(std::vector<float> samples) {
    auto slot = std::make_shared<sound::MixerSlot>();
    // The rate plays no part here, because the voice is added directly and nothing is decoded or
    // resampled.
    slot->mixer.emplace(48000);
    slot->mixer->voices.push_back({clip_of(std::move(samples)), 0});
    return slot;
}

TEST(SoundRender, WritesEachFrameToEveryChannel) {
    // Each frame has its own value, so a skipped, repeated or shifted frame shows. 600 samples
    // outlast the 512 frames of the largest buffer used below.
    std::vector<float> ramp(600);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i) / 1000.0f;

    sound::RenderCallback<float> stereo(slot_playing(ramp), 2);
    std::vector<float> buffer(1024, -5.0f);
    stereo(buffer);
    for (std::size_t f = 0; f < 512; ++f) {
        ASSERT_EQ(buffer[2 * f], ramp[f]);
        ASSERT_EQ(buffer[2 * f + 1], ramp[f]);
    }

    // Three channels: 341 whole frames; the last sample is left as it was.
    sound::RenderCallback<std::int16_t> three(slot_playing(ramp), 3);
    std::vector<std::int16_t> out(1024, 777);
    three(out);
    for (std::size_t f = 0; f < 341; ++f)
        for (std::size_t c = 0; c < 3; ++c) ASSERT_EQ(out[3 * f + c], sound::convert_sample<std::int16_t>(ramp[f]));
    EXPECT_EQ(out[1023], 777);
    // The scratch buffer holds one mono sample per whole frame, 1024 / 3 = 341, not one per output
    // sample.
    EXPECT_EQ(three.scratch.size(), 341u);

    // A device that reports no channels is driven as mono.
    sound::RenderCallback<float> none(slot_playing(ramp), 0);
    EXPECT_EQ(none.channels, 1u);
    std::vector<float> mono(100, -5.0f);
    none(mono);
    for (std::size_t f = 0; f < 100; ++f) ASSERT_EQ(mono[f], ramp[f]);
}

TEST(SoundRender, SilenceWithoutMixerOrAfterAFailure) {
    auto empty = std::make_shared<sound::MixerSlot>();
    sound::RenderCallback<std::uint16_t> callback(empty, 2);
    std::vector<std::uint16_t> out(64, 1);
    callback(out);
    // Unsigned silence is the midpoint 32768, the same value that 0.0 converts to; zeros would be
    // the lowest level.
    for (auto v : out) EXPECT_EQ(v, 32768);

    // An operation that throws under the lock marks the slot failed: later
    // holders do not run, and the callback plays silence.
    auto slot = slot_playing(std::vector<float>(100, 0.5f));
    // The exception does not leave with_mixer; it is turned into a false result and the failed
    // mark.
    EXPECT_FALSE(sound::with_mixer(*slot, [](std::optional<Mixer>&) { throw std::bad_alloc(); }));
    EXPECT_TRUE(slot->failed);
    bool ran = false;
    EXPECT_FALSE(sound::with_mixer(*slot, [&](std::optional<Mixer>&) { ran = true; }));
    EXPECT_FALSE(ran);
    sound::RenderCallback<std::int32_t> after(slot, 1);
    std::vector<std::int32_t> buffer(32, 5);
    after(buffer);
    // The slot still has a voice of 0.5, which would come out as 1073741824 if the callback mixed
    // it.
    for (auto v : buffer) EXPECT_EQ(v, 0);
}

TEST(SoundRender, LoudVoicesSaturateInEveryFormat) {
    // Two voices of 0.8 sum to 1.6 and two of -0.8 to -1.6: both clamp.
    auto loud = [] {
        // Each format needs a new slot, because rendering two samples uses the voices up.
        auto slot = std::make_shared<sound::MixerSlot>();
        slot->mixer.emplace(48000);
        for (int i = 0; i < 2; ++i) slot->mixer->voices.push_back({clip_of({0.8f, -0.8f}), 0});
        return slot;
    };
    // The argument only selects the sample type; its value is not used.
    auto render = [&]<class T>(T) {
        sound::RenderCallback<T> callback(loud(), 1);
        std::vector<T> out(2);
        callback(out);
        return out;
    };
    EXPECT_EQ(render(std::int16_t{}), (std::vector<std::int16_t>{32767, -32768}));
    EXPECT_EQ(render(std::uint16_t{}), (std::vector<std::uint16_t>{65535, 0}));
    EXPECT_EQ(render(std::int32_t{}), (std::vector<std::int32_t>{std::numeric_limits<std::int32_t>::max(),
                                                                 std::numeric_limits<std::int32_t>::min()}));
    // Float conversion passes values through unchanged, so the limit seen here comes from the
    // mixing itself and not from the conversion.
    EXPECT_EQ(render(float{}), (std::vector<float>{1.0f, -1.0f}));
    EXPECT_EQ(render(double{}), (std::vector<double>{1.0, -1.0}));
}

}  // namespace
