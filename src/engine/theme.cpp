#include "theme.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPainter>
#include <QSvgRenderer>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <mutex>
#include <thread>

#include "vornelle_board_art.h"
#include "vornelle_card_designs.h"
#include "vornelle_fonts.h"

namespace {

// The design table, in the card-style menu's order: the byte order of the
// file names, as the designs are named for it ("anglo.svgz" second).
std::span<const EmbeddedFile> design_table() {
    return vornelle_card_designs();
}

std::span<const unsigned char> embedded_with_suffix(std::span<const EmbeddedFile> files,
                                                    std::string_view suffix) {
    for (const EmbeddedFile& f : files)
        if (f.name.ends_with(suffix)) return f.bytes;
    return {};
}

// The renderer's own warnings about a document would reach standard error;
// problems with a design are not reported, so its logging categories are off.
QLoggingCategory::CategoryFilter previous_filter = nullptr;

void svg_category_filter(QLoggingCategory* category) {
    if (previous_filter) previous_filter(category);
    if (std::strncmp(category->categoryName(), "qt.svg", 6) == 0) {
        for (QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg})
            category->setEnabled(type, false);
    }
}

void silence_svg_warnings() {
    static std::once_flag once;
    std::call_once(once, [] { previous_filter = QLoggingCategory::installFilter(svg_category_filter); });
}

QImage new_pixmap(uint64_t width, uint64_t height) {
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) return {};
    QImage image(int(width), int(height), QImage::Format_RGBA8888_Premultiplied);
    if (!image.isNull()) image.fill(0);
    return image;
}

// Whether a sheet of cards of card_w x card_h is within the bounds rendered.
bool sheet_fits(uint64_t card_w, uint64_t card_h) {
    uint64_t w = sheet_columns * card_w, h = sheet_rows * card_h;
    return card_w > 0 && card_h > 0 && w <= max_sheet_side && h <= max_sheet_side && w * h * 4 <= max_sheet_bytes;
}

// A set without pictures: the board then shows the felt alone.
void drop_pictures(CardImages& images) {
    images = CardImages{};
}

// Draws a document with its view box stretched by (sx, sy) from the origin.
void render_scaled(QSvgRenderer& document, QImage& target, float sx, float sy) {
    QPainter painter(&target);
    painter.setTransform(QTransform::fromScale(sx, sy));
    QRectF box = document.viewBoxF();
    document.render(&painter, QRectF(QPointF(0, 0), box.size()));
}

// Rounds to nearest with halves away from zero, clamped to a byte. The tint's
// values are never negative, so this is std::round without a library call
// for every channel of every pixel.
uint8_t round_to_byte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    int whole = int(v);
    if (v - float(whole) >= 0.5f) ++whole;  // exact: v is below 2^23
    return uint8_t(std::min(whole, 255));
}

// The tint of every channel value under every alpha, worked out once: each
// pixel is blended toward opaque dark blue by half its own alpha, so with
// w = alpha / 255 / 2 a channel c becomes c (1 - w), blue c (1 - w) + 168 w
// and alpha a (1 - w) + 255 w.
struct TintTable {
    std::array<uint8_t, 256> alpha;
    std::array<std::array<uint8_t, 256>, 256> darker;  // by alpha, then red or green
    std::array<std::array<uint8_t, 256>, 256> bluer;   // by alpha, then blue
};

const TintTable& tint_table() {
    static const std::unique_ptr<const TintTable> table = [] {
        auto t = std::make_unique<TintTable>();
        for (int alpha = 0; alpha < 256; ++alpha) {
            const float a = float(alpha);
            const float w = (a / 255.0f) * 0.5f;
            const float k = 1.0f - w;
            t->alpha[size_t(alpha)] = round_to_byte(a * k + w * 255.0f);
            for (int c = 0; c < 256; ++c) {
                t->darker[size_t(alpha)][size_t(c)] = round_to_byte(float(c) * k);
                t->bluer[size_t(alpha)][size_t(c)] = round_to_byte(float(c) * k + w * 168.0f);
            }
        }
        return t;
    }();
    return *table;
}

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool is_word_break(char32_t c) {
    return c == '-' || c == '<' || c == '>' || c == '_' || c == '|' || is_white_space(c);
}

constexpr char32_t invalid_char = 0xFFFFFFFF;

// Decodes one UTF-8 character at the start of s; a malformed byte decodes as
// invalid_char of length 1 and is copied through unchanged.
char32_t decode_utf8(std::string_view s, size_t& length) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(0);
    length = 1;
    if (b0 < 0x80) return b0;
    size_t n = b0 >= 0xF0 && b0 < 0xF8 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
    if (n == 0 || n > s.size()) return invalid_char;
    char32_t c = b0 & (0x7F >> n);
    for (size_t i = 1; i < n; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return invalid_char;
        c = (c << 6) | (byte(i) & 0x3F);
    }
    length = n;
    return c;
}

// The full upper-case mapping of one character, as UTF-8 ("ß" gives "SS").
std::string upper_case(char32_t c, std::string_view original) {
    if (c == invalid_char) return std::string(original);
    if (c < 0x80) return std::string(1, char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
    return QString::fromUcs4(&c, 1).toUpper().toStdString();
}

// A run of cells of one sheet row drawn together: columns [first, last].
struct Band {
    int row = 0;
    int first = 0;
    int last = 0;
};

// The wanted cells cut into bands. A band never spans more than
// band_columns columns, so that the rows of a whole sheet split between
// threads, and a gap of more than one unwanted cell starts a new band:
// drawing a cell costs less than walking the document once more.
constexpr int band_columns = 7;

std::vector<Band> bands_of(const PictureSet& wanted) {
    std::vector<Band> bands;
    for (int row = 0; row < sheet_rows; ++row) {
        std::optional<Band> open;
        for (int column = 0; column < sheet_columns; ++column) {
            if (!wanted[size_t(row * sheet_columns + column)]) continue;
            if (open && (column - open->last > 2 || column - open->first >= band_columns)) {
                bands.push_back(*open);
                open.reset();
            }
            if (!open) open = Band{row, column, column};
            open->last = column;
        }
        if (open) bands.push_back(*open);
    }
    return bands;
}

// Draws one band of the sheet into an image of its own, the sheet shifted
// by whole pixels so that the band lies on the image: each cell gets exactly
// the pixels a render of the whole sheet gives it, anti-aliased edges of its
// neighbours included, while the painter drops every shape that lies wholly
// off the image. Then cuts the band's wanted cells out, with their tinted
// copies. False when the band's image cannot be allocated.
bool render_band(QSvgRenderer* document, const Band& band, const PictureSet& wanted, float sx, float sy,
                 CardImages& images) {
    const uint32_t card_w = images.width, card_h = images.height;
    const int columns = band.last - band.first + 1;
    QImage pixels = new_pixmap(uint64_t(columns) * card_w, card_h);
    if (pixels.isNull()) return false;
    if (document) {
        QPainter painter(&pixels);
        painter.setTransform(QTransform::fromScale(sx, sy) *
                             QTransform::fromTranslate(-double(band.first) * card_w, -double(band.row) * card_h));
        document->render(&painter, QRectF(QPointF(0, 0), document->viewBoxF().size()));
    }
    for (int column = band.first; column <= band.last; ++column) {
        const size_t i = size_t(band.row * sheet_columns + column);
        if (!wanted[i]) continue;
        QImage picture =
            columns == 1 ? pixels : pixels.copy(int((column - band.first) * card_w), 0, int(card_w), int(card_h));
        if (picture.isNull()) return false;
        images.selected[i] = theme::tint(picture);
        images.cards[i] = std::move(picture);
    }
    return true;
}

// The most threads drawing bands at once: each but the calling one keeps a
// parsed copy of the design (about 1.4 MB), and the ten bands of a whole
// sheet gain little from more.
constexpr size_t most_threads = 4;

// Renders the pictures of `wanted` that `images` lacks, band by band, on up
// to most_threads threads, each with a parsed copy of the design of its own
// (a document draws on one thread at a time); the calling thread draws with
// the design's own document.
void render_cells(const CardTheme& theme, CardImages& images, PictureSet wanted) {
    wanted &= ~images.rendered;
    if (wanted.none()) return;
    const float sx = float(sheet_columns * images.width) / theme.sheet_width;
    const float sy = float(sheet_rows * images.height) / theme.sheet_height;
    const std::vector<Band> bands = bands_of(wanted);
    std::atomic<size_t> next = 0;
    std::atomic<bool> failed = false;
    // Each band writes only its own cells' entries of `images`.
    auto draw_bands = [&](QSvgRenderer* document) {
        for (size_t b = next++; b < bands.size() && !failed; b = next++)
            if (!render_band(document, bands[b], wanted, sx, sy, images)) failed = true;
    };
    const size_t drawing =
        std::min<size_t>({bands.size(), most_threads, std::max(1u, std::thread::hardware_concurrency())});
    const size_t helpers = theme.copies ? drawing - 1 : 0;
    std::vector<std::unique_ptr<QSvgRenderer>> documents(helpers);
    {
        std::vector<std::jthread> threads;
        for (size_t t = 0; t < helpers; ++t)
            threads.emplace_back([&, t] {
                documents[t] = theme.copies->take();
                if (documents[t]) draw_bands(documents[t].get());
            });
        draw_bands(theme.cards.get());
    }
    for (std::unique_ptr<QSvgRenderer>& document : documents) theme.copies->give_back(std::move(document));
    if (failed) {
        drop_pictures(images);  // beyond what Qt allocates: no pictures
        return;
    }
    images.rendered |= wanted;
}

}  // namespace

std::unique_ptr<QSvgRenderer> SheetCopies::take() {
    {
        std::lock_guard lock(mutex);
        if (!idle.empty()) {
            std::unique_ptr<QSvgRenderer> document = std::move(idle.back());
            idle.pop_back();
            return document;
        }
    }
    std::unique_ptr<QSvgRenderer> document = theme::parse(source);
    // Drawn on whichever thread takes it next: it belongs to none.
    if (document) document->moveToThread(nullptr);
    return document;
}

void SheetCopies::give_back(std::unique_ptr<QSvgRenderer> document) {
    if (!document) return;
    std::lock_guard lock(mutex);
    idle.push_back(std::move(document));
}

std::optional<CardTheme> CardTheme::load(std::string_view file_name) {
    for (const EmbeddedFile& design : design_table()) {
        if (design.name != file_name) continue;
        CardTheme theme;
        theme.name = std::string(file_name);
        std::unique_ptr<QSvgRenderer> cards = theme::parse(design.bytes);
        if (!cards) return std::nullopt;
        std::unique_ptr<QSvgRenderer> slot = theme::parse(theme::empty_slot_svg());
        if (!slot) return std::nullopt;
        QRectF box = cards->viewBoxF();
        theme.sheet_width = float(box.width());
        theme.sheet_height = float(box.height());
        theme.cards = std::move(cards);
        theme.slot = std::move(slot);
        theme.copies = std::make_shared<SheetCopies>();
        theme.copies->source = design.bytes;
        return theme;
    }
    return std::nullopt;
}

CardImages CardTheme::render(uint32_t card_w, uint32_t card_h) const {
    return render_some(card_w, card_h, PictureSet().set());
}

CardImages CardTheme::render_some(uint32_t card_w, uint32_t card_h, const PictureSet& wanted) const {
    CardImages images;
    if (!sheet_fits(card_w, card_h)) return images;
    images.slot = new_pixmap(card_w, card_h);
    if (images.slot.isNull()) return images;
    if (slot) {
        QRectF slot_box = slot->viewBoxF();
        render_scaled(*slot, images.slot, float(card_w) / float(slot_box.width()),
                      float(card_h) / float(slot_box.height()));
    }
    images.slot_selected = theme::tint(images.slot);
    images.cards.resize(picture_count);
    images.selected.resize(picture_count);
    images.width = card_w;
    images.height = card_h;
    render_cells(*this, images, wanted);
    return images;
}

void CardTheme::render_rest(CardImages& images) const {
    if (images.width == 0 || images.height == 0) return;
    render_cells(*this, images, PictureSet().set());
}


namespace theme {

std::span<const std::string_view> theme_files() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> v;
        for (const EmbeddedFile& f : design_table()) v.push_back(f.name);
        return v;
    }();
    return names;
}

std::unique_ptr<QSvgRenderer> parse(std::span<const unsigned char> data) {
    silence_svg_warnings();
    font_database();
    // The renderer recognises the gzip signature and inflates by itself.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()),
                                               qsizetype(data.size()));
    auto document = std::make_unique<QSvgRenderer>();
    if (data.empty() || !document->load(bytes) || !document->isValid()) return nullptr;
    return document;
}

QImage tint(const QImage& source) {
    const TintTable& table = tint_table();
    QImage image = source.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    image.detach();
    for (int y = 0; y < image.height(); ++y) {
        uint8_t* p = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x, p += 4) {
            const uint8_t a = p[3];
            const uint8_t a2 = table.alpha[a];
            p[0] = std::min(table.darker[a][p[0]], a2);
            p[1] = std::min(table.darker[a][p[1]], a2);
            p[2] = std::min(table.bluer[a][p[2]], a2);
            p[3] = a2;
        }
    }
    return image;
}

const FontDatabase& font_database() {
    static std::mutex mutex;
    static std::unique_ptr<FontDatabase> database;
    static const FontDatabase none;
    std::lock_guard lock(mutex);
    if (database) return *database;
    // Fonts can only be registered once the GUI application is up.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return none;

    auto db = std::make_unique<FontDatabase>();
    static const char* const generic[][2] = {
        {"serif", "Times New Roman"}, {"sans-serif", "Arial"},     {"cursive", "Comic Sans MS"},
        {"fantasy", "Papyrus"},       {"monospace", "Courier New"},
    };
    for (const auto& g : generic) QFont::insertSubstitution(g[0], g[1]);

    auto fonts = vornelle_fonts();
    auto add = [&](std::string_view suffix) {
        std::span<const unsigned char> bytes = embedded_with_suffix(fonts, suffix);
        if (bytes.empty()) return -1;
        int id = QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
            reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
        if (id >= 0) db->families += QFontDatabase::applicationFontFamilies(id);
        return id;
    };
    db->regular_id = add("-Regular.otf");
    db->bold_id = add("-Bold.otf");
    // The system's fonts are scanned by the database on its first use.
    database = std::move(db);
    return *database;
}

std::string display_name(std::string_view text) {
    text = text.substr(0, text.find('.'));
    std::string title;
    bool in_word = false;
    while (!text.empty()) {
        size_t length = 0;
        char32_t c = decode_utf8(text, length);
        std::string_view original = text.substr(0, length);
        text.remove_prefix(length);
        if (is_word_break(c)) {
            in_word = false;
        } else if (in_word) {
            title += original;
        } else {
            if (!title.empty()) title += ' ';
            title += upper_case(c, original);
            in_word = true;
        }
    }
    return title;
}

unsigned picture_index(const Card& card) {
    if (!card.face_up) return picture_back;
    if (card.rank == 0)
        return card.suit == 1 || card.suit == 2 ? picture_red_joker : picture_black_joker;
    uint8_t column = uint8_t(card.rank - 1) % 13;
    return uint8_t(column + uint8_t(13 * card.suit));
}

std::span<const unsigned char> empty_slot_svg() {
    return embedded_with_suffix(vornelle_board_art(), ".svg");
}

std::span<const unsigned char> felt_png() {
    return embedded_with_suffix(vornelle_board_art(), ".png");
}

}  // namespace theme
