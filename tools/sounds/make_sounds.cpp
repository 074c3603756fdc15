// Writes the four sound effects of the game as mono Ogg Vorbis files:
//
//   vornelle_make_sounds assets/sounds
//
// Every sample is computed here (a fixed noise generator, no clock, no
// randomness from outside), so running it again gives the same files.
#include "vorbis_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double pi = 3.14159265358979323846;

// xorshift32: the same white noise on every machine.
struct Noise {
    std::uint32_t state;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// One-pole low-pass filter with its cut-off in Hz.
struct LowPass {
    double a;
    double y = 0;
    LowPass(double cutoff, double rate) : a(1.0 - std::exp(-2.0 * pi * cutoff / rate)) {}
    double operator()(double x) { return y += a * (x - y); }
};

// One-pole high-pass filter: the input minus its low-passed part.
struct HighPass {
    LowPass low;
    HighPass(double cutoff, double rate) : low(cutoff, rate) {}
    double operator()(double x) { return x - low(x); }
};

// Scales the clip so that its loudest sample has the given level, and fades
// out its last few milliseconds so that it never ends on a step.
void finish(std::vector<float>& s, double rate, float peak) {
    float loudest = 0;
    for (float v : s) loudest = std::max(loudest, std::fabs(v));
    if (loudest > 0)
        for (float& v : s) v *= peak / loudest;
    const std::size_t fade = std::min<std::size_t>(s.size(), static_cast<std::size_t>(rate * 0.004));
    for (std::size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / fade;
}

// A card put down: a sharp noise transient with a short wooden ring, and a
// softer second contact a few milliseconds later.
std::vector<float> click(double rate, std::size_t length) {
    std::vector<float> s(length);
    Noise noise{0x2545f491u};
    HighPass bright(900, rate);
    auto strike = [&](double t) {
        if (t < 0) return 0.0;
        const double burst = bright(noise.next()) * std::exp(-t / 0.0022);
        const double ring = std::sin(2 * pi * 1350 * t) * std::exp(-t / 0.006);
        const double body = std::sin(2 * pi * 520 * t) * std::exp(-t / 0.01);
        return burst + 0.55 * ring + 0.3 * body;
    };
    for (std::size_t i = 0; i < length; ++i) {
        const double t = i / rate;
        s[i] = static_cast<float>(strike(t) + 0.35 * strike(t - 0.007));
    }
    finish(s, rate, 0.75f);
    return s;
}

// Cards sliding back over felt: band-limited noise that swells and fades,
// with a slow grain so it does not sound like a plain hiss.
std::vector<float> slide(double rate, std::size_t length) {
    std::vector<float> s(length);
    Noise noise{0x9e3779b9u};
    Noise grain_noise{0x7f4a7c15u};
    LowPass low(2600, rate), low2(2600, rate);
    HighPass high(350, rate);
    LowPass grain(90, rate);
    const double duration = length / rate;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = i / rate;
        const double x = high(low2(low(noise.next())));
        const double texture = 0.75 + 2.5 * grain(grain_noise.next());
        const double envelope = std::pow(std::sin(pi * t / duration), 1.5);
        s[i] = static_cast<float>(x * texture * envelope);
    }
    finish(s, rate, 0.4f);
    return s;
}

// A lost game: a dull, wet thud, a low tone falling in pitch under a burst
// of heavily muffled noise.
std::vector<float> splat(double rate, std::size_t length) {
    std::vector<float> s(length);
    Noise noise{0x85ebca6bu};
    LowPass muffle(650, rate), muffle2(650, rate);
    double phase = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = i / rate;
        const double attack = std::min(1.0, t / 0.003);
        const double pitch = 55 + 130 * std::exp(-t / 0.05);
        phase += 2 * pi * pitch / rate;
        const double thud = std::sin(phase) * std::exp(-t / 0.085);
        const double wet = muffle2(muffle(noise.next())) * std::exp(-t / 0.06);
        s[i] = static_cast<float>(attack * (thud + 2.2 * wet));
    }
    finish(s, rate, 0.8f);
    return s;
}

// One brass-like note: odd and even harmonics under the Nyquist limit, with
// a quick attack, a settle to sustain and a release at `end`.
double brass(double t, double start, double end, double freq, double rate, double vibrato) {
    if (t < start || t > end + 0.08) return 0;
    const double u = t - start;
    double level = std::min(1.0, u / 0.015);
    level *= 0.7 + 0.3 * std::exp(-u / 0.06);
    if (t > end) level *= 1.0 - (t - end) / 0.08;
    // Vibrato as a small wobble of the phase: the pitch swings by about
    // `vibrato` of the note's frequency.
    const double rate_hz = 5.5;
    const double wobble = vibrato / (2 * pi * rate_hz) * std::sin(2 * pi * rate_hz * u) * std::min(1.0, u / 0.3);
    const double cycles = freq * (u + wobble);
    double sum = 0;
    for (int k = 1; k <= 6 && freq * k < rate * 0.45; ++k) sum += std::sin(2 * pi * k * cycles) / k;
    return level * sum;
}

// A won game: a rising arpeggio G4 C5 E5 G5 that lands on a held C major
// chord, fading out by the end of the clip.
std::vector<float> victory(double rate, std::size_t length) {
    std::vector<float> s(length);
    const double step = 0.14;
    const double rising[] = {392.00, 523.25, 659.26, 783.99};
    const double chord[] = {523.25, 659.26, 783.99, 1046.50};
    const double chord_start = 4 * step;
    const double chord_end = length / rate - 0.1;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = i / rate;
        double v = 0;
        for (int n = 0; n < 4; ++n) v += brass(t, n * step, (n + 1) * step - 0.02, rising[n], rate, 0);
        double held = 0;
        for (double f : chord) held += brass(t, chord_start, chord_end, f, rate, 0.004);
        // The chord swells a little, then fades over its last second.
        const double fade = std::clamp((chord_end - t) / 1.0, 0.0, 1.0);
        v += 0.45 * held * fade;
        s[i] = static_cast<float>(v);
    }
    finish(s, rate, 0.7f);
    return s;
}

struct ClipSpec {
    const char* name;
    long rate;
    std::size_t length;
    std::function<std::vector<float>(double, std::size_t)> make;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vornelle_make_sounds OUT_DIR\n");
        return 2;
    }
    const ClipSpec clips[] = {
        {"click", 8000, 1174, click},
        {"slide", 44100, 4587, slide},
        {"splat", 11025, 3675, splat},
        {"victory", 8000, 20037, victory},
    };
    std::uint32_t serial = 0x566f7201;  // fixed, so the files never change
    for (const ClipSpec& clip : clips) {
        const std::vector<float> pcm = clip.make(static_cast<double>(clip.rate), clip.length);
        const std::vector<unsigned char> ogg = encode_vorbis(pcm, 1, clip.rate, 0.4f, serial++);
        const std::string path = std::string(argv[1]) + "/" + clip.name + ".ogg";
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(ogg.data()), static_cast<std::streamsize>(ogg.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %zu bytes\n", path.c_str(), ogg.size());
    }
    return 0;
}
