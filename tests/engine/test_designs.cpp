// Renders every shipped design and checks each card picture the game draws:
// the 52 cards, both jokers and the back.
#include <gtest/gtest.h>

#include <QSvgRenderer>
#include <cmath>
#include <map>
#include <set>

#include "theme.h"
#include "theme_fixtures.h"

namespace {

// Gives 55 indices into the 65 rendered cells; the remaining cells are never checked.
std::vector<int> used_pictures() {
    std::vector<int> used;
    for (int i = 0; i < 52; ++i) used.push_back(i);
    used.insert(used.end(), {picture_black_joker, picture_red_joker, picture_back});
    return used;
}

// Copies the whole pixel buffer, so the result can serve as a map key; two pictures compare equal
// only if every byte matches.
QByteArray bytes_of(const QImage& image) {
    return QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
}

// Distinct colours in a picture, counted up to a small limit.
int colour_count(const QImage& image, int limit) {
    std::set<uint32_t> colours;
    for (int y = 0; y < image.height(); ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(row[x]);
            // Stopping early means a result equal to the limit stands for "at least this many".
            if (int(colours.size()) >= limit) return limit;
        }
    }
    return int(colours.size());
}

class DesignPictures : public testing::TestWithParam<std::string_view> {};

}  // namespace

// Renders at a small and a larger width, since a picture may fail at just one of them.
TEST_P(DesignPictures, EveryUsedCellIsDrawnAndDistinct) {
    std::optional<CardTheme> theme = CardTheme::load(GetParam());
    ASSERT_TRUE(theme);
    // One card is a thirteenth of the sheet's width and a fifth of its height. A 1560 by 900 sheet
    // has cards of 120 by 180, aspect 0.667, so width 118 gives height 177.
    double aspect = (5.0 * theme->sheet_width) / (13.0 * theme->sheet_height);
    for (int card_w : {57, 118}) {
        uint32_t card_h = uint32_t(std::lround(card_w / aspect));
        CardImages images = theme->render(uint32_t(card_w), card_h);
        ASSERT_EQ(images.cards.size(), 65u);
        // Starts empty for each size, so pictures are compared only with others of the same size.
        std::map<QByteArray, int> seen;
        for (int i : used_pictures()) {
            const QImage& p = images.cards[size_t(i)];
            SCOPED_TRACE(testing::Message() << "picture " << i << " at " << card_w << " x " << card_h);
            ASSERT_EQ(p.size(), QSize(card_w, int(card_h)));
            EXPECT_EQ(pixel(p, card_w / 2, int(card_h) / 2).a, 255) << "opaque at its centre";
            EXPECT_GE(colour_count(p, 4), 4) << "has a picture on it, not a blank card";
            // When the bytes are already there, emplace keeps the old entry, so the message can
            // name the earlier picture.
            auto [it, fresh] = seen.emplace(bytes_of(p), i);
            EXPECT_TRUE(fresh) << "same as picture " << it->second;
        }
    }
}

TEST_P(DesignPictures, SheetIsThirteenByFiveCardsOfSensibleShape) {
    std::optional<CardTheme> theme = CardTheme::load(GetParam());
    ASSERT_TRUE(theme);
    double aspect = (5.0 * theme->sheet_width) / (13.0 * theme->sheet_height);
    EXPECT_GT(aspect, 0.5);
    EXPECT_LT(aspect, 0.9);
}

INSTANTIATE_TEST_SUITE_P(AllDesigns, DesignPictures, testing::ValuesIn(theme::theme_files().begin(), theme::theme_files().end()),
                         [](const testing::TestParamInfo<std::string_view>& info) {
                             // Test names allow only letters, digits and underscores. The index
                             // keeps them unique when two files share a stem: "a-b.svg" at index 2
                             // becomes "a_b_2".
                             std::string name;
                             for (char c : info.param.substr(0, info.param.find('.')))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name + "_" + std::to_string(info.index);
                         });
