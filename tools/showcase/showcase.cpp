// Paints a dealt table with one card design at a chosen card width and writes
// it as a PNG, to look at a design the way the game shows it.
//
//   vornelle_showcase DESIGN CARD_WIDTH OUT.png [GAME [SEED]]
//   vornelle_showcase all CARD_WIDTH OUT_DIR [GAME [SEED]]   (one PNG a design)
//
// The game (default "klondike", seed 1) is dealt by its rule script through
// the engine; the board lays the table out and paints it as the game does.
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
#include "game.h"
#include "theme.h"

namespace {

// The board size at which a design's cards come out card_w pixels wide.
std::pair<int, int> board_size_for(const Table& table, const CardTheme& theme, int card_w) {
    int cell = int(std::ceil(card_w / 0.95)) - 1;
    while (int(cell * 0.95) < card_w) ++cell;
    double aspect = (5.0 * theme.sheet_width) / (13.0 * theme.sheet_height);
    int cell_h = int(std::ceil((cell * 0.95 / aspect + 2) / 0.95));
    double table_w = board::usable_extent(table.width), table_h = board::usable_extent(table.height);
    return {int(std::ceil(cell * table_w)), int(std::ceil(cell_h * table_h))};
}

bool write_showcase(const Table& table, const std::string& design, int card_width,
                    const QString& path) {
    std::optional<CardTheme> theme = CardTheme::load(design);
    if (!theme) {
        std::fprintf(stderr, "showcase: no card design %s\n", design.c_str());
        return false;
    }
    auto [width, height] = board_size_for(table, *theme, card_width);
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
    if (argc < 4 || argc > 6 || std::atoi(argv[2]) < 1) {
        std::fprintf(stderr, "usage: vornelle_showcase DESIGN|all CARD_WIDTH OUT [GAME [SEED]]\n");
        return 2;
    }
    std::string design = argv[1];
    int card_width = std::atoi(argv[2]);
    QString out = QString::fromLocal8Bit(argv[3]);
    const char* game_id = argc > 4 ? argv[4] : "klondike";
    uint64_t seed = argc > 5 ? std::strtoull(argv[5], nullptr, 10) : 1;
    auto game = Game::open(game_id, seed);
    if (!game) {
        std::fprintf(stderr, "showcase: %s\n", game.error().message.c_str());
        return 1;
    }
    const Table& table = game.value().table;
    if (design != "all") return write_showcase(table, design, card_width, out) ? 0 : 1;

    QDir().mkpath(out);
    bool ok = true;
    for (std::string_view name : theme::theme_files()) {
        QString base = QString::fromUtf8(name.data(), qsizetype(name.size())).section('.', 0, 0);
        ok = write_showcase(table, std::string(name), card_width, QDir(out).filePath(base + ".png")) &&
             ok;
    }
    return ok ? 0 : 1;
}
