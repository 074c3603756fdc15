// The shell's small conversions: device pixels, option indices, clock texts,
// key names and the table digest.
#include "shell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

// The product of logical and scale is cut toward zero, not rounded: 10.6 x 2 = 21.2 gives 21 and
// -3.7 gives -3. NaN becomes 0, and products beyond the 32-bit range stop at its nearest end.
TEST(DevicePixels, TruncateAndSaturate) {
    struct Case {
        float logical, scale;
        std::int32_t device;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (Case c : std::initializer_list<Case>{{10.6f, 2.0f, 21},
                                              {10.6f, 1.0f, 10},
                                              {-3.7f, 1.0f, -3},
                                              {nan, 1.0f, 0},
                                              {3.0e9f, 1.0f, 2147483647},
                                              {-3.0e9f, 1.0f, -2147483647 - 1},
                                              {std::numeric_limits<float>::infinity(), 1.0f, 2147483647}}) {
        EXPECT_EQ(shell::to_device(c.logical, c.scale), c.device) << c.logical << " x " << c.scale;
    }
}

// Unlike to_device, which would turn 0.5 into 0, this rounds to the nearest pixel. 2.5 giving 3
// rules out rounding to even, and 640.25 x 1.5 = 960.375 gives 960.
TEST(DevicePixels, LengthsRoundHalfAwayFromZero) {
    EXPECT_EQ(shell::round_to_device(0.4f, 1.0f), 0);
    EXPECT_EQ(shell::round_to_device(0.5f, 1.0f), 1);
    EXPECT_EQ(shell::round_to_device(2.5f, 1.0f), 3);
    EXPECT_EQ(shell::round_to_device(640.25f, 1.5f), 960);
}

// The largest 64-bit value still parses, while one more gives nullopt instead of wrapping round to
// 0. Blanks are refused on either side, and the whole text has to be digits after at most one
// plus.
TEST(OptionIndex, DigitsWithAnOptionalPlus) {
    struct Case {
        const char* text;
        std::optional<std::uint64_t> index;
    };
    for (Case c : std::initializer_list<Case>{{"0", 0},
                                              {"+2", 2},
                                              {"007", 7},
                                              {"18446744073709551615", 18446744073709551615ULL},
                                              {"18446744073709551616", std::nullopt},
                                              {"", std::nullopt},
                                              {"+", std::nullopt},
                                              {"-1", std::nullopt},
                                              {"1 ", std::nullopt},
                                              {" 1", std::nullopt},
                                              {"1a", std::nullopt},
                                              {"++1", std::nullopt}}) {
        EXPECT_EQ(shell::parse_index(c.text), c.index) << '"' << c.text << '"';
    }
}

// Hours are padded to two digits but not limited to them, and they do not roll over into days: 100
// * 3600 + 61 seconds show as 100:01:01.
TEST(ClockText, HoursMinutesSeconds) {
    EXPECT_EQ(shell::clock_text(0), "00:00:00");
    EXPECT_EQ(shell::clock_text(3 * 3600 + 5 * 60 + 9), "03:05:09");
    EXPECT_EQ(shell::clock_text(59), "00:00:59");
    EXPECT_EQ(shell::clock_text(100 * 3600 + 61), "100:01:01");
}

TEST(BoardKeys, TheTwelveNamesExactly) {
    // The index of a name is cast to BoardKey below, so this list has to follow the order of the
    // enumerators, starting at 0.
    const char* names[] = {"left", "right", "up", "down", "home", "end", "page-up", "page-down",
                           "space", "activate", "select-all", "deselect-all"};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(shell::board_key_named(names[i]), static_cast<BoardKey>(i)) << names[i];
    for (const char* other : {"tab", "Left", "LEFT", "", "pageup", "escape"})
        EXPECT_FALSE(shell::board_key_named(other)) << other;
}

namespace {

Slot slot_of(std::vector<Card> cards) {
    Slot slot;
    slot.cards = std::move(cards);
    return slot;
}

}  // namespace

// Builds the expected byte stream by hand. Each slot gives its card count and then three bytes per
// card; the number of slots is not written itself. Card{true, 2, 1} is face up, suit 2, rank 1, so
// it becomes 1, 2, 1.
TEST(TableFingerprint, DigestsCountsThenRankSuitFaceOfEachCard) {
    std::vector<Slot> slots{slot_of({Card{true, 2, 1}, Card{false, 0, 13}}), slot_of({})};
    std::string bytes;
    auto count = [&](std::uint64_t n) {
        // Shifting puts the low byte first on any machine, so count(2) appends a 2 and seven zero
        // bytes.
        for (int i = 0; i < 8; ++i) bytes += static_cast<char>(n >> (8 * i));
    };
    count(2);
    bytes += std::string{1, 2, 1};
    bytes += std::string{13, 0, 0};
    count(0);
    EXPECT_EQ(shell::table_fingerprint(slots), shell::siphash13(bytes));
}

TEST(TableFingerprint, SeesEveryChangeOfTheCards) {
    std::vector<Slot> base{slot_of({Card{true, 2, 1}}), slot_of({Card{false, 3, 5}})};
    const std::uint64_t digest = shell::table_fingerprint(base);
    EXPECT_EQ(shell::table_fingerprint(base), digest);

    auto flipped = base;
    flipped[1].cards[0].face_up = true;
    auto moved = base;
    // The card is copied before its old slot is cleared. Both tables then hold the same cards in
    // the same order, and only the counts tell them apart.
    moved[1].cards.push_back(moved[0].cards.back());
    moved[0].cards.clear();
    auto other_rank = base;
    other_rank[0].cards[0].rank = 2;
    auto other_suit = base;
    other_suit[0].cards[0].suit = 3;
    auto extra_empty = base;
    // An empty slot adds nothing but a zero count, yet the digest has to change.
    extra_empty.push_back(slot_of({}));
    for (const auto& changed : {flipped, moved, other_rank, other_suit, extra_empty})
        EXPECT_NE(shell::table_fingerprint(changed), digest);
}

// The inputs hold nothing but zero bytes, so only their length, 0 to 17, can tell them apart. A
// hash that merely padded the last block with zeros would give equal values.
TEST(SipHash13, LengthAndEveryByteCount) {
    // Inputs around the 8-byte block size differ from each other.
    std::set<std::uint64_t> seen;
    std::string text;
    for (int n = 0; n <= 17; ++n) {
        seen.insert(shell::siphash13(text));
        text += '\0';
    }
    EXPECT_EQ(seen.size(), 18u);
}
