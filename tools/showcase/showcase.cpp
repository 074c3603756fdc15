// Paints a dealt table with one card design at a chosen card width and writes
// it as a PNG, to look at a design the way the game shows it.
//
//   vornelle_showcase DESIGN CARD_WIDTH OUT.png
//   vornelle_showcase all CARD_WIDTH OUT_DIR      (every design, one PNG each)
//
// The table is a Klondike deal made here in C++; the board lays it out and
// paints it exactly as in the game.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "board.h"
#include "card.h"
#include "theme.h"

namespace {

constexpr double table_width = 7;  // in card cells
constexpr double table_height = 4;

uint64_t split_mix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

Slot make_slot(double x, double y, SlotExpansion expansion, uint64_t visible = 0) {
    Slot slot;
    slot.x = x;
    slot.y = y;
    slot.expansion = expansion;
    slot.visible = visible;
    return slot;
}

// A Klondike game a few moves in: stock, a waste showing three cards, four
// foundations (two started) and seven tableau columns.
Table dealt_table(uint64_t seed) {
    std::vector<Card> deck;
    for (uint8_t suit = 0; suit < 4; ++suit)
        for (uint8_t rank = 1; rank <= 13; ++rank) deck.push_back(Card{false, suit, rank});
    auto take = [&](uint8_t suit, uint8_t rank) {
        for (size_t i = 0; i < deck.size(); ++i)
            if (deck[i].suit == suit && deck[i].rank == rank) {
                Card c = deck[i];
                deck.erase(deck.begin() + long(i));
                c.face_up = true;
                return c;
            }
        return Card{};
    };
    Table table;
    table.width = table_width;
    table.height = table_height;
    table.slots.push_back(make_slot(0, 0, SlotExpansion::Normal));                     // stock
    table.slots.push_back(make_slot(1, 0, SlotExpansion::PartiallyExpandedRight, 3));  // waste
    for (int f = 0; f < 4; ++f) table.slots.push_back(make_slot(3 + f, 0, SlotExpansion::Normal));
    table.slots[2].cards = {take(2, 1), take(2, 2), take(2, 3)};  // hearts to three
    table.slots[3].cards = {take(3, 1)};                          // ace of spades

    for (size_t i = deck.size(); i > 1; --i) std::swap(deck[i - 1], deck[split_mix(seed) % i]);
    for (int column = 0; column < 7; ++column) {
        Slot slot = make_slot(column, 1, SlotExpansion::Expanded);
        for (int k = 0; k <= column; ++k) {
            slot.cards.push_back(deck.back());
            deck.pop_back();
        }
        slot.cards.back().face_up = true;
        table.slots.push_back(slot);
    }
    for (int k = 0; k < 4; ++k) {  // a run built on the first column
        Card c = deck.back();
        deck.pop_back();
        c.face_up = true;
        table.slots.back().cards.push_back(c);
    }
    for (int k = 0; k < 5; ++k) {
        table.slots[1].cards.push_back(deck.back());
        table.slots[1].cards.back().face_up = true;
        deck.pop_back();
    }
    table.slots[0].cards = deck;
    return table;
}

// The board size at which a design's cards come out card_w pixels wide.
std::pair<int, int> board_size_for(const CardTheme& theme, int card_w) {
    int cell = int(std::ceil(card_w / 0.95)) - 1;
    while (int(cell * 0.95) < card_w) ++cell;
    double aspect = (5.0 * theme.sheet_width) / (13.0 * theme.sheet_height);
    int cell_h = int(std::ceil((cell * 0.95 / aspect + 2) / 0.95));
    return {int(cell * table_width), int(cell_h * table_height)};
}

bool write_showcase(const std::string& design, int card_width, const QString& path) {
    std::optional<CardTheme> theme = CardTheme::load(design);
    if (!theme) {
        std::fprintf(stderr, "showcase: no card design %s\n", design.c_str());
        return false;
    }
    Table table = dealt_table(7);
    auto [width, height] = board_size_for(*theme, card_width);
    Board board;
    auto [card_w, card_h] = board.setup_geometry(table, width, height, *theme);
    CardImages images = theme->render(card_w, card_h);
    QImage out(width, height, QImage::Format_RGBA8888_Premultiplied);
    board.paint_into(table, images,
                     std::span<uint8_t>(out.bits(), size_t(out.sizeInBytes())));
    if (!out.save(path, "PNG")) {
        std::fprintf(stderr, "showcase: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s: %u x %u cards on %d x %d\n", qPrintable(path), card_w, card_h, width, height);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4 || std::atoi(argv[2]) < 1) {
        std::fprintf(stderr, "usage: vornelle_showcase DESIGN|all CARD_WIDTH OUT\n");
        return 2;
    }
    std::string design = argv[1];
    int card_width = std::atoi(argv[2]);
    QString out = QString::fromLocal8Bit(argv[3]);
    if (design != "all") return write_showcase(design, card_width, out) ? 0 : 1;

    QDir().mkpath(out);
    bool ok = true;
    for (std::string_view name : theme::theme_files()) {
        QString base = QString::fromUtf8(name.data(), qsizetype(name.size())).section('.', 0, 0);
        ok = write_showcase(std::string(name), card_width, QDir(out).filePath(base + ".png")) && ok;
    }
    return ok ? 0 : 1;
}
