#pragma once
// Card designs: the embedded design table, loading a design, rendering its
// sheet into card pictures for one card size, the highlight tint, the shared
// font database, and display titles of design names and game ids.
#include <QImage>
#include <QStringList>
#include <bitset>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "card.h"

class QSvgRenderer;

// The design sheet has 13 columns and 5 rows of card cells: one suit a row
// (clubs, diamonds, hearts, spades), then the two jokers and the back.
inline constexpr int sheet_columns = 13;
inline constexpr int sheet_rows = 5;
inline constexpr int picture_count = sheet_columns * sheet_rows;  // 65
inline constexpr int picture_black_joker = 52;
inline constexpr int picture_red_joker = 53;
inline constexpr int picture_back = 54;

// A choice of pictures by picture index.
using PictureSet = std::bitset<picture_count>;

// The largest card sheet rendered, in pixels a side and in bytes: the
// painter's coordinates stop at 32767, and the pictures take about three
// times the sheet. Cards that need a larger sheet get no pictures.
inline constexpr uint64_t max_sheet_side = 32767;
inline constexpr uint64_t max_sheet_bytes = uint64_t(1) << 30;

// The pictures rendered for one card size. Pictures are premultiplied RGBA
// images (QImage::Format_RGBA8888_Premultiplied).
struct CardImages {
    std::vector<QImage> cards;     // 65, by picture index
    std::vector<QImage> selected;  // the highlighted copy of each
    QImage slot;                   // the empty-slot picture
    QImage slot_selected;
    uint32_t width = 0;  // the card size the set was rendered for; 0 for none
    uint32_t height = 0;
    // The pictures rendered so far: a set made for the first paint holds
    // only what that paint shows, and the others are null images until
    // CardTheme::render_rest.
    PictureSet rendered;

    bool complete() const { return rendered.all(); }
};

// Parsed copies of a design's sheet for drawing it on several threads at
// once; parsed on first need and kept for the next render.
struct SheetCopies {
    std::span<const unsigned char> source;  // the design file's bytes

    // An idle copy, or a new one; null when the source does not parse.
    std::unique_ptr<QSvgRenderer> take();
    void give_back(std::unique_ptr<QSvgRenderer> document);

private:
    std::mutex mutex;
    std::vector<std::unique_ptr<QSvgRenderer>> idle;
};

// One loaded design.
struct CardTheme {
    std::string name;                    // the design's file name, e.g. "anglo.svgz"
    std::shared_ptr<QSvgRenderer> cards;  // the card sheet
    std::shared_ptr<QSvgRenderer> slot;   // the empty-slot picture
    std::shared_ptr<SheetCopies> copies;  // for drawing on other threads; none draws on the calling thread alone
    float sheet_width = 0;                // the sheet's size in document units
    float sheet_height = 0;

    // The design of that exact file name, or nothing when there is none or it
    // does not parse.
    static std::optional<CardTheme> load(std::string_view file_name);

    // Every picture for a card of card_w x card_h pixels (both at least 1).
    // A card too large for a sheet (see max_sheet_bytes) gives a set
    // without pictures, of width and height 0.
    CardImages render(uint32_t card_w, uint32_t card_h) const;
    // The same with only the pictures in `wanted` (and the empty slot); each
    // is the very picture render() gives.
    CardImages render_some(uint32_t card_w, uint32_t card_h, const PictureSet& wanted) const;
    // Adds the pictures a set from render_some lacks.
    void render_rest(CardImages& images) const;
};

// The shared font database: the generic family names, the two embedded
// Cantarell fonts, then the system's fonts.
struct FontDatabase {
    int regular_id = -1;  // application font ids of the embedded fonts
    int bold_id = -1;
    QStringList families;  // the embedded fonts' family names
};

namespace theme {

// The design file names in the card-style menu's order.
std::span<const std::string_view> theme_files();

// A parsed SVG document from SVG text or gzip-compressed SVG; nothing when it
// does not parse. Problems are not reported.
std::unique_ptr<QSvgRenderer> parse(std::span<const unsigned char> data);

// The highlighted copy of a picture: each pixel blended toward opaque dark
// blue by half its own alpha.
QImage tint(const QImage& source);

// Built on the first call made while a QGuiApplication exists.
const FontDatabase& font_database();

// The title of a design file name or a game id: "spider-three-decks" gives
// "Spider Three Decks", "anglo.svgz" gives "Anglo".
std::string display_name(std::string_view text);

// The picture index of a card: 54 for a face-down card, 52/53 for the black
// and red joker, else column (rank - 1) mod 13 in its suit's row. The result
// can exceed 64 for a suit outside 0..3; the painter skips such cards.
unsigned picture_index(const Card& card);

// The embedded empty-slot document and felt texture.
std::span<const unsigned char> empty_slot_svg();
std::span<const unsigned char> felt_png();

}  // namespace theme
