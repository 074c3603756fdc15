// Rendering a design's pictures, painting a full-HD table and making the
// drag picture: the paint must stay well under one 60 Hz frame (16 ms) and
// the drag picture under 1 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "board.h"
#include "theme.h"

namespace {

// Klondike just dealt: 24 cards in the stock, 28 in seven fanned columns,
// with the waste and four foundations empty.
Table dealt_table() {
    Table table;
    table.width = 7;
    table.height = 4;
    uint64_t state = 42;
    std::vector<Card> deck;
    for (uint8_t suit = 0; suit < 4; ++suit)
        for (uint8_t rank = 1; rank <= 13; ++rank) deck.push_back(Card{false, suit, rank});
    for (size_t i = deck.size(); i > 1; --i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        std::swap(deck[i - 1], deck[(state >> 33) % i]);
    }
    auto slot = [](double x, double y, SlotExpansion e) {
        Slot s;
        s.x = x;
        s.y = y;
        s.expansion = e;
        return s;
    };
    table.slots.push_back(slot(0, 0, SlotExpansion::Normal));
    table.slots.push_back(slot(1, 0, SlotExpansion::PartiallyExpandedRight));
    for (int f = 0; f < 4; ++f) table.slots.push_back(slot(3 + f, 0, SlotExpansion::Normal));
    for (int column = 0; column < 7; ++column) {
        Slot s = slot(column, 1, SlotExpansion::Expanded);
        for (int k = 0; k <= column; ++k) {
            s.cards.push_back(deck.back());
            deck.pop_back();
        }
        s.cards.back().face_up = true;
        table.slots.push_back(s);
    }
    table.slots[0].cards = deck;
    return table;
}

const CardTheme& anglo() {
    static const CardTheme theme = *CardTheme::load("anglo.svgz");
    return theme;
}

void RenderPictures(benchmark::State& state) {
    const CardTheme& theme = anglo();
    uint32_t card_w = 100;
    uint32_t card_h = uint32_t(card_w * (13.0 * theme.sheet_height) / (5.0 * theme.sheet_width));
    for (auto _ : state) {
        CardImages images = theme.render(card_w, card_h);
        benchmark::DoNotOptimize(images.cards.data());
    }
    state.SetLabel(std::to_string(card_w) + " x " + std::to_string(card_h));
}
BENCHMARK(RenderPictures)->Unit(benchmark::kMillisecond);

// The pictures the first frame of a Klondike deal shows: the back and the
// seven face-up cards, rendered before the window's first board paint.
void RenderFirstPictures(benchmark::State& state) {
    const CardTheme& theme = anglo();
    uint32_t card_w = 100;
    uint32_t card_h = uint32_t(card_w * (13.0 * theme.sheet_height) / (5.0 * theme.sheet_width));
    PictureSet wanted;
    for (size_t i : {size_t(picture_back), size_t(0), size_t(14), size_t(28), size_t(42), size_t(7), size_t(20), size_t(33)})
        wanted.set(i);
    for (auto _ : state) {
        CardImages images = theme.render_some(card_w, card_h, wanted);
        benchmark::DoNotOptimize(images.cards.data());
    }
}
BENCHMARK(RenderFirstPictures)->Unit(benchmark::kMillisecond);

void PaintFullHdTable(benchmark::State& state) {
    Table table = dealt_table();
    Board board;
    auto [w, h] = board.setup_geometry(table, 1920, 1080, anglo());
    CardImages images = anglo().render(w, h);
    std::vector<uint8_t> buffer(size_t(1920) * 1080 * 4);
    board.paint_into(table, images, buffer);  // builds the cached background
    for (auto _ : state) {
        board.paint_into(table, images, buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetLabel(std::to_string(w) + " x " + std::to_string(h) + " cards");
}
BENCHMARK(PaintFullHdTable)->Unit(benchmark::kMillisecond);

void DragPicture(benchmark::State& state) {
    Table table = dealt_table();
    Board board;
    auto [w, h] = board.setup_geometry(table, 1920, 1080, anglo());
    CardImages images = anglo().render(w, h);
    Drag drag;
    drag.expansion = SlotExpansion::Expanded;
    for (uint8_t rank = 13; rank >= 1; --rank) drag.cards.push_back(Card{true, uint8_t(rank % 4), rank});
    board.drag = drag;
    for (auto _ : state) {
        std::optional<QImage> layer = board.drag_layer(images);
        benchmark::DoNotOptimize(layer);
    }
    state.SetLabel("13 cards of " + std::to_string(w) + " x " + std::to_string(h));
}
BENCHMARK(DragPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
