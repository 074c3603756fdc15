#pragma once
// The sound effects' front end. The shell calls Sound::play with a clip name
// ("click", "slide", "splat", "victory"); the first call starts a thread
// named "sound" that opens the default audio output, decodes and mixes the
// clips, and pauses the output when nothing has played for two seconds.
// Sound::play never blocks and never fails.
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

#include "sound_output.h"

namespace sound {

struct ChannelState;

// The sending end of the clip channel; destroying it closes the channel.
struct Sender {
    std::shared_ptr<ChannelState> state;

    explicit Sender(std::shared_ptr<ChannelState> state);
    Sender(Sender&&) = default;
    Sender& operator=(Sender&&) = delete;
    ~Sender();
    // False when the receiver is gone.
    bool send(std::string_view name);
};

// The receiving end: names come out in the order they were sent.
struct Receiver {
    std::shared_ptr<ChannelState> state;

    enum class Outcome { Name, Timeout, Closed };
    struct Received {
        Outcome outcome;
        std::string_view name;  // set for Outcome::Name
    };

    explicit Receiver(std::shared_ptr<ChannelState> state);
    Receiver(Receiver&&) = default;
    ~Receiver();
    // The next name, waiting until `deadline`; without a deadline it waits
    // for a name or the end. Names sent before the sender closed still come.
    Received receive(std::optional<std::chrono::steady_clock::time_point> deadline);
};

// An unbounded first-in-first-out channel of clip names (static strings).
std::pair<Sender, Receiver> make_channel();

namespace backend {

// The sound thread's body: plays each name received, opening the output on
// first use; pauses it after `idle` without requests once no voice is left.
// Returns when the sender is gone.
void run(Receiver receiver, AudioHost& host, std::chrono::milliseconds idle);

}  // namespace backend

struct SoundTiming {
    std::chrono::milliseconds idle{2000};           // pause the output after this long idle
    std::chrono::milliseconds shutdown_wait{2000};  // how long ~Sound waits for the thread
};

class Sound {
public:
    // Plays through the platform's default audio output.
    Sound();
    explicit Sound(std::shared_ptr<AudioHost> host, SoundTiming timing = {});
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    // Closes the channel and waits, up to timing.shutdown_wait, for the
    // sound thread to close the output and end.
    ~Sound();

    // `name` must refer to a string that lives as long as the program.
    void play(std::string_view name);

private:
    enum class State { NotStarted, Started, Unavailable };

    bool start_sound_thread();

    std::shared_ptr<AudioHost> host_;
    SoundTiming timing_;
    State state_ = State::NotStarted;
    std::optional<Sender> sender_;
    std::thread thread_;
    std::future<void> finished_;  // ready when the thread has let go of everything
};

}  // namespace sound

using sound::Sound;
