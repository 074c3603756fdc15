// vornelle_designs: writes the card designs, the empty-slot picture and the
// felt texture into an assets folder.
//
//   vornelle_designs [--fonts DIR] [--preview DIR] [--only NAME] ASSETS
//
// --preview also renders every sheet to PNG (and a few cards at a typical
// size) and checks that each used cell is filled.
#include "art.h"
#include "designs.h"
#include "felt.h"
#include "svg.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <fstream>

namespace {

// The empty-slot picture, shared by every design.
const char* const slot_svg =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
    "<!-- The picture of an empty place on the table, shared by every card design:\n"
    "     a plain green card-shaped outline, stretched to the card size when it is drawn. -->\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"\n"
    "     width=\"79\" height=\"123\" viewBox=\"0 0 79 123\">\n"
    "  <title>An empty slot</title>\n"
    "  <rect x=\"2.5\" y=\"2.5\" width=\"74\" height=\"118\" rx=\"4.73\" ry=\"4.85\"\n"
    "        fill=\"#578132\" stroke=\"#30580d\" stroke-width=\"1.4837\"/>\n"
    "</svg>\n";

// Replaces an existing file but does not create folders. If opening fails, the write does nothing
// and the stream stays in its failed state, so the one test at the end covers both steps.
bool write_file(const QString& path, const void* data, size_t size)
{
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

// Renders the sheet as the game does: stretched onto 13 x 5 cells of
// cw x ch pixels.
QImage render(const QByteArray& svg_text, int cw, int ch)
{
    QSvgRenderer r(svg_text);
    QSizeF s = r.viewBoxF().size();
    QImage img(13 * cw, 5 * ch, QImage::Format_RGBA8888_Premultiplied);
    // A new QImage holds undefined pixels. check_cells reads the alpha of places that nothing is
    // drawn on, so they must start out transparent.
    img.fill(Qt::transparent);
    QPainter p(&img);
    // Width and height are scaled separately, so each cell is exactly cw x ch pixels even when
    // that changes the shape of the card.
    p.setTransform(QTransform::fromScale(float(13 * cw) / float(s.width()), float(5 * ch) / float(s.height())));
    r.render(&p, QRectF(QPointF(0, 0), s));
    return img;
}

// Every used cell must be drawn, opaque in the middle, and unlike its
// neighbours (a shifted or repeated cell shows up here).
int check_cells(const std::string& name, const QImage& sheet)
{
    int cw = sheet.width() / 13, ch = sheet.height() / 5;
    // Cells are numbered row by row, 13 to a row: cell 54 is column 2 of row 4.
    auto cell = [&](int i) { return sheet.copy((i % 13) * cw, (i / 13) * ch, cw, ch); };
    int faults = 0;
    for (int i = 0; i < 55; ++i) {
        QImage c = cell(i);
        if (qAlpha(c.pixel(cw / 2, ch / 2)) != 255) {
            std::fprintf(stderr, "%s: cell %d not opaque at its centre\n", name.c_str(), i);
            ++faults;
        }
        // Cell 52, the first of the last row, is not compared with cell 51.
        if (i > 0 && i != 52 && c == cell(i - 1)) {
            std::fprintf(stderr, "%s: cell %d equals cell %d\n", name.c_str(), i, i - 1);
            ++faults;
        }
    }
    // The last ten cells of the grid must stay empty.
    for (int i = 55; i < 65; ++i) {
        QImage c = cell(i);
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x)
                if (qAlpha(c.pixel(x, y)) != 0) {
                    std::fprintf(stderr, "%s: unused cell %d is drawn on\n", name.c_str(), i);
                    ++faults;
                    // Ends the outer loop as well, so a cell counts as one fault however many
                    // pixels are drawn.
                    y = ch;
                    break;
                }
    }
    return faults;
}

} // namespace

// Returns 2 for a missing assets folder argument, 1 when a font, a write or a cell check fails,
// and 0 otherwise. A failed write stops the run at once, while cell faults are added up and
// reported at the end, after the files have been written.
int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform plugin when it is
    // constructed. Offscreen needs no display; a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString fonts_dir, preview, only, assets;
    QStringList args = app.arguments();
    // An option takes the argument after it as its value. If several plain arguments are given,
    // the last one is the assets folder.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--fonts" && i + 1 < args.size())
            fonts_dir = args[++i];
        else if (args[i] == "--preview" && i + 1 < args.size())
            preview = args[++i];
        else if (args[i] == "--only" && i + 1 < args.size())
            only = args[++i];
        else
            assets = args[i];
    }
    if (assets.isEmpty()) {
        std::fprintf(stderr, "usage: vornelle_designs [--fonts DIR] [--preview DIR] [--only NAME] ASSETS\n");
        return 2;
    }
    if (fonts_dir.isEmpty())
        fonts_dir = assets + "/fonts";
    Fonts fonts;
    fonts.regular = QRawFont(fonts_dir + "/Cantarell-Regular.otf", 1000, QFont::PreferNoHinting);
    fonts.bold = QRawFont(fonts_dir + "/Cantarell-Bold.otf", 1000, QFont::PreferNoHinting);
    if (!fonts.regular.isValid() || !fonts.bold.isValid()) {
        std::fprintf(stderr, "cannot load the Cantarell fonts from %s\n", qPrintable(fonts_dir));
        return 1;
    }

    int faults = 0;
    for (const Design& d : all_designs()) {
        // The name must match the whole file name, extension included. A name that matches nothing
        // writes nothing and still returns 0.
        if (!only.isEmpty() && QString::fromStdString(d.file) != only)
            continue;
        std::string text = make_sheet(d, fonts);
        std::vector<uint8_t> gz = svg::gzip(text);
        QString path = assets + "/designs/" + QString::fromStdString(d.file);
        if (!write_file(path, gz.data(), gz.size())) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%-22s %8zu bytes svg %7zu bytes gzip\n", d.file.c_str(), text.size(), gz.size());
        if (!preview.isEmpty()) {
            QByteArray bytes = QByteArray::fromStdString(text);
            QString base = preview + "/" + QString::fromStdString(d.file).section('.', 0, 0);
            // Cells are 100 pixels wide with the height in proportion: a 79 x 123 card gives 156.
            QImage sheet = render(bytes, 100, qRound(100 * d.h / d.w));
            sheet.save(base + ".png");
            faults += check_cells(d.file, sheet);
            // Two more sizes, one small and one large, since a cell that passes at one scale may
            // fail at another.
            faults += check_cells(d.file, render(bytes, 37, 53));
            faults += check_cells(d.file, render(bytes, 150, 210));
        }
    }
    // The files shared by all designs are left alone when a single design was asked for.
    if (only.isEmpty()) {
        if (!write_file(assets + "/designs/slot.svg", slot_svg, std::strlen(slot_svg)))
            return 1;
        QImage felt = make_felt();
        if (!felt.save(assets + "/felt.png", "PNG"))
            return 1;
    }
    if (faults) {
        std::fprintf(stderr, "%d faults\n", faults);
        return 1;
    }
    return 0;
}
