#include "theme.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPainter>
#include <QRegion>
#include <QSvgRenderer>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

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

QRect cell_rect(int picture, uint32_t card_w, uint32_t card_h) {
    return QRect(int((picture % sheet_columns) * card_w), int((picture / sheet_columns) * card_h), int(card_w),
                 int(card_h));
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

// Renders the pictures of `wanted` that `images` lacks. Only their cells of
// the sheet are cleared and painted; the painter's clip keeps the rest of the
// sheet untouched, so each picture is exactly what a render of the whole
// sheet gives, and memory that is not painted is never touched.
void render_cells(const CardTheme& theme, CardImages& images, PictureSet wanted) {
    wanted &= ~images.rendered;
    if (wanted.none()) return;
    const uint32_t card_w = images.width, card_h = images.height;
    QImage sheet(int(sheet_columns * card_w), int(sheet_rows * card_h), QImage::Format_RGBA8888_Premultiplied);
    if (sheet.isNull()) {
        drop_pictures(images);  // beyond what Qt allocates: no pictures
        return;
    }
    QRegion cells;
    for (int i = 0; i < picture_count; ++i) {
        if (!wanted[size_t(i)]) continue;
        QRect cell = cell_rect(i, card_w, card_h);
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            std::memset(sheet.scanLine(y) + size_t(cell.left()) * 4, 0, size_t(card_w) * 4);
        cells += cell;
    }
    if (theme.cards) {
        QPainter painter(&sheet);
        if (!wanted.all()) painter.setClipRegion(cells);
        painter.setTransform(QTransform::fromScale(float(sheet_columns * card_w) / theme.sheet_width,
                                                   float(sheet_rows * card_h) / theme.sheet_height));
        theme.cards->render(&painter, QRectF(QPointF(0, 0), theme.cards->viewBoxF().size()));
    }
    for (int i = 0; i < picture_count; ++i) {
        if (!wanted[size_t(i)]) continue;
        images.cards[size_t(i)] = sheet.copy(cell_rect(i, card_w, card_h));
        images.selected[size_t(i)] = theme::tint(images.cards[size_t(i)]);
    }
    images.rendered |= wanted;
}

}  // namespace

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
    QImage image = source.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    image.detach();
    for (int y = 0; y < image.height(); ++y) {
        uint8_t* p = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x, p += 4) {
            float a = p[3];
            float w = (a / 255.0f) * 0.5f;
            float k = 1.0f - w;
            uint8_t a2 = round_to_byte(a * k + w * 255.0f);
            uint8_t r2 = round_to_byte(float(p[0]) * k);
            uint8_t g2 = round_to_byte(float(p[1]) * k);
            uint8_t b2 = round_to_byte(float(p[2]) * k + w * 168.0f);
            p[0] = std::min(r2, a2);
            p[1] = std::min(g2, a2);
            p[2] = std::min(b2, a2);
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
