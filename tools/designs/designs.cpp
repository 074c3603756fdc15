/*
 * Holds the table of card designs and builds it once, on the first call of all_designs. In make,
 * each entry starts from the values of base, changes what differs directly or through four_colour
 * and back, and is copied into the list. Later assignments win, and a field left alone keeps its
 * base value, so a change in base reaches every design that does not override it. The list keeps
 * the order of the blocks.
 */
#include "designs.h"

namespace {

// Takes "#rrggbb". Qt reports no error for a malformed text but gives an invalid colour, which in
// face2 or inner_line would simply mean "none".
QColor c(const char* hex)
{
    return QColor(QString::fromLatin1(hex));
}

// The colours go by position: red, blue, yellow, line, skin, hair, white. This object is set up at
// program start, so all_designs should not be called from the static initialisers of another
// source file, where it might not be ready.
const Palette classic = {c("#c8202f"), c("#23479b"), c("#f1c232"), c("#1b1b1b"), c("#f8dcc0"), c("#d9a441"), c("#ffffff")};

// A classic white two-colour design; the table below changes what differs.
Design base(const char* file)
{
    // Numbers, flags and enums without a default in Design hold garbage at this point, so each of
    // them must be set below. A field added there needs either a default or a line here.
    // inner_line is left out because a fresh QColor is already invalid, meaning no line.
    Design d;
    d.file = file;
    d.w = 120;
    d.h = 174;
    d.radius = 7;
    d.face = c("#ffffff");
    d.edge = c("#7d7d7d");
    // Invalid on purpose: the face stays one flat colour until a design sets a second one.
    d.face2 = QColor();
    d.suit[0] = d.suit[3] = c("#141414");
    d.suit[1] = d.suit[2] = c("#cc1f2f");
    // A fraction of the card's width, so 18 units at 120 wide. Designs that change w alter the
    // index size too, even when they leave this alone.
    d.index = 0.15;
    d.bold = true;
    d.four_corners = false;
    d.pips = Pips::Standard;
    d.courts = Courts::Figure;
    d.pal = classic;
    d.frame_bg = c("#ffffff");
    d.frame_line = c("#1b1b1b");
    d.back = Back::Lattice;
    d.back1 = c("#b3202c");
    d.back2 = c("#f2d7c4");
    d.back3 = c("#f7e8cf");
    d.hollow_red = false;
    return d;
}

// Sets the four suit colours and nothing else; the court palette stays as it was. Called with the
// design alone it gives green clubs, blue diamonds, red hearts and black spades. Arguments can
// only be left off from the right.
void four_colour(Design& d, const char* clubs = "#117a3a", const char* diamonds = "#1457c2",
                 const char* hearts = "#d1202f", const char* spades = "#111111")
{
    d.suit[0] = c(clubs);
    d.suit[1] = c(diamonds);
    d.suit[2] = c(hearts);
    d.suit[3] = c(spades);
}

// Replaces the pattern together with its three colours, so that none is left over from base. The
// roles depend on the pattern: usually ground, pattern and border, but Stars and Radial blend the
// first two into a gradient.
void back(Design& d, Back b, const char* c1, const char* c2, const char* c3)
{
    d.back = b;
    d.back1 = c(c1);
    d.back2 = c(c2);
    d.back3 = c(c3);
}

// Each design has its own block, so the name d can be used again and no setting leaks into the
// next. Blocks stand in alphabetical order of file name; nothing sorts them later, so a new one
// belongs in its place.
std::vector<Design> make()
{
    std::vector<Design> all;

    { // Large high-contrast indices and one big sign for low vision.
        Design d = base("accessible-XL.svgz");
        d.h = 180;
        d.stretch = 1.15;
        // Twice the base value: 36 units high on a 120 wide card.
        d.index = 0.3;
        d.pips = Pips::Single;
        d.courts = Courts::Emblem;
        d.edge = c("#000000");
        four_colour(d, "#00752b", "#0044cc", "#d40000", "#000000");
        // The Plain back draws with the first two colours only; the third has no visible effect.
        back(d, Back::Plain, "#0b3d91", "#ffffff", "#ffffff");
        all.push_back(d);
    }
    { // The default: the classic English pattern.
        all.push_back(base("anglo.svgz"));
    }
    {
        Design d = base("art-deco.svgz");
        d.w = 116;
        d.h = 176;
        d.radius = 5;
        d.face = c("#fbf6e9");
        d.edge = c("#6b5a2e");
        d.suit[0] = d.suit[3] = c("#111111");
        d.suit[1] = d.suit[2] = c("#b3122a");
        // The last colour repeats the face, so the white parts of the figures match the cream
        // card.
        d.pal = {c("#a51c30"), c("#1d3557"), c("#d4a843"), c("#111111"), c("#f2d6b3"), c("#2b2b2b"), c("#fbf6e9")};
        d.frame_bg = c("#fbf6e9");
        d.frame_line = c("#b08d3a");
        d.inner_line = c("#b08d3a");
        d.stretch = 0.86; // tall, narrow index figures
        back(d, Back::Deco, "#111111", "#c9a646", "#e6c867");
        all.push_back(d);
    }
    { // Big indices for small screens.
        Design d = base("big-index.svgz");
        d.h = 170;
        // Gives 26.4 units against 18 in base.
        d.index = 0.22;
        d.beside = true;
        back(d, Back::Plain, "#1f4e9c", "#dfe8f7", "#dfe8f7");
        all.push_back(d);
    }
    { // One ink: red suits are drawn in outline.
        Design d = base("black&white.svgz");
        // Diamonds and hearts are now as dark as clubs and spades, so the outline drawing switched
        // on in the next line is what sets them apart.
        d.suit[1] = d.suit[2] = c("#111111");
        d.hollow_red = true;
        d.edge = c("#111111");
        d.pal = {c("#4a4a4a"), c("#9a9a9a"), c("#e2e2e2"), c("#111111"), c("#ffffff"), c("#7a7a7a"), c("#ffffff")};
        back(d, Back::Argyle, "#ffffff", "#1a1a1a", "#8a8a8a");
        all.push_back(d);
    }
    {
        Design d = base("blue-lattice.svgz");
        d.bold = false;
        d.index = 0.16;
        back(d, Back::Lattice, "#1d4fa3", "#dfe9f7", "#f3f6fb");
        all.push_back(d);
    }
    { // Narrow bridge-size cards.
        Design d = base("bridge-narrow.svgz");
        // The index shrinks with the width, from 18 to 16.2 units.
        d.w = 108;
        d.h = 174;
        back(d, Back::Stripes, "#1e6b3a", "#2f8a50", "#e9f3ea");
        all.push_back(d);
    }
    { // Dark face, four bright colours.
        Design d = base("dark-4colour.svgz");
        d.face = c("#23262b");
        d.edge = c("#000000");
        // The near-black suits of base would vanish on this face, so even the spades are light.
        four_colour(d, "#5fd068", "#5aa9ff", "#ff6161", "#f0f0f0");
        d.index = 0.17;
        d.frame_bg = c("#30343b");
        d.frame_line = c("#8a8f98");
        d.pal = {c("#e0414f"), c("#3f7be0"), c("#f5c842"), c("#101214"), c("#f3d7bd"), c("#c88d3a"), c("#f4f4f4")};
        back(d, Back::Dots, "#14161a", "#3b82f6", "#5a5f69");
        all.push_back(d);
    }
    {
        Design d = base("emerald.svgz");
        d.face = c("#fffef9");
        // Ground and rays are close in tone, so the burst stays faint and the gold border stands
        // out.
        back(d, Back::Sunburst, "#0f5c3a", "#137048", "#e6cd73");
        all.push_back(d);
    }
    { // The usual four-colour pack: green clubs, blue diamonds.
        Design d = base("four-colour.svgz");
        four_colour(d);
        back(d, Back::Argyle, "#14633a", "#1d7d4a", "#cfe8d8");
        all.push_back(d);
    }
    {
        Design d = base("garden.svgz");
        d.face = c("#fdfbf4");
        // A valid second colour turns the flat face into a gradient.
        d.face2 = c("#eef5e4");
        d.radius = 9;
        d.suit[0] = d.suit[3] = c("#24352a");
        d.suit[1] = d.suit[2] = c("#c23a5a");
        d.pal = {c("#c23a5a"), c("#3c6e8f"), c("#f0c75e"), c("#24352a"), c("#f8dcc0"), c("#9b6a3c"), c("#ffffff")};
        d.frame_bg = c("#fbfaf2");
        d.frame_line = c("#5d7f52");
        d.flat = true;
        back(d, Back::Dots, "#c24d7a", "#ffd6e5", "#ffeef5");
        all.push_back(d);
    }
    {
        Design d = base("ivory.svgz");
        d.face = c("#fbf4e2");
        d.face2 = c("#f3e6c6");
        d.edge = c("#8c7a55");
        d.suit[0] = d.suit[3] = c("#2a1d12");
        d.suit[1] = d.suit[2] = c("#9e1b1b");
        d.frame_bg = c("#fbf4e2");
        d.frame_line = c("#5a4630");
        back(d, Back::Lattice, "#6e1423", "#d9b98c", "#f1e2c2");
        all.push_back(d);
    }
    { // Huge indices and a single sign: readable on a phone-sized window.
        Design d = base("jumbo-index.svgz");
        // The tallest card in the table, which gives room for an index of 0.36 x 120 = 43.2 units,
        // also the largest.
        d.h = 190;
        d.stretch = 1.2;
        d.index = 0.36;
        d.pips = Pips::Single;
        d.courts = Courts::Emblem;
        back(d, Back::Plain, "#b3202c", "#f7e0e0", "#f7e0e0");
        all.push_back(d);
    }
    { // Dark blue face and a night sky.
        Design d = base("midnight.svgz");
        d.face = c("#1d2744");
        d.face2 = c("#141b33");
        d.edge = c("#0a0f20");
        // Light suits for the dark face; both stops of its gradient are dark.
        d.suit[0] = d.suit[3] = c("#e8ecf5");
        d.suit[1] = d.suit[2] = c("#ff7a8a");
        d.index = 0.16;
        d.frame_bg = c("#27345c");
        d.frame_line = c("#8fa0d0");
        d.pal = {c("#e0525f"), c("#5a7fd6"), c("#f2cf5b"), c("#0b1026"), c("#f3d9c2"), c("#c99a46"), c("#f4f6fb")};
        // The sky runs from the first colour at the top to the second at the bottom; the third
        // paints the stars, the moon and the border.
        back(d, Back::Stars, "#0b1026", "#2a3a7a", "#f5e6a8");
        all.push_back(d);
    }
    {
        Design d = base("minimal.svgz");
        d.radius = 10;
        d.edge = c("#b9b9b9");
        d.bold = false;
        d.index = 0.2;
        d.beside = true;
        d.courts = Courts::Emblem;
        d.frame_bg = c("#ffffff");
        // Same white as the frame's ground and the face, so the frame does not show.
        d.frame_line = c("#ffffff");
        back(d, Back::Plain, "#4a4f57", "#9aa1ab", "#9aa1ab");
        all.push_back(d);
    }
    { // Gold and crimson, with a rosette back.
        Design d = base("ornate.svgz");
        d.face = c("#fffdf7");
        d.four_corners = true;
        d.frame_line = c("#9b7b2f");
        d.inner_line = c("#b8962e");
        back(d, Back::Rosette, "#7a1020", "#d9b650", "#f5e2a0");
        all.push_back(d);
    }
    {
        Design d = base("parlour.svgz");
        d.h = 180;
        d.face = c("#fffaf0");
        d.bold = false;
        // Matches the waves on the back, set in the next line.
        d.inner_line = c("#9a3449");
        back(d, Back::Waves, "#6d1b2b", "#9a3449", "#e8c98f");
        all.push_back(d);
    }
    { // Wide poker-size cards.
        Design d = base("poker-wide.svgz");
        d.w = 130;
        d.h = 170;
        // On the wider card this gives 18.2 units, nearly the same height as in base.
        d.index = 0.14;
        back(d, Back::Weave, "#204a87", "#3d6fb6", "#dbe6f5");
        all.push_back(d);
    }
    {
        Design d = base("regency.svgz");
        d.bold = false;
        d.w = 118;
        d.h = 176;
        d.four_corners = true;
        // Smaller than usual, 15.3 units, as the index appears in all four corners.
        d.index = 0.13;
        back(d, Back::Argyle, "#2b3a67", "#3c4f86", "#d9b650");
        all.push_back(d);
    }
    {
        Design d = base("retro.svgz");
        d.face = c("#fff8e7");
        d.suit[0] = d.suit[3] = c("#222222");
        d.suit[1] = d.suit[2] = c("#d6452b");
        // Red, blue and white repeat the red suits, the frame line and the face, which keeps the
        // card to a few colours; change them together.
        d.pal = {c("#d6452b"), c("#2a7f9e"), c("#f2b134"), c("#222222"), c("#f7d9b9"), c("#8a5a2b"), c("#fff8e7")};
        d.frame_bg = c("#fff8e7");
        d.frame_line = c("#2a7f9e");
        d.flat = true;
        back(d, Back::Sunburst, "#d6452b", "#f2b134", "#fff8e7");
        all.push_back(d);
    }
    {
        Design d = base("sepia.svgz");
        d.face = c("#f5ead3");
        d.face2 = c("#e9d8b4");
        d.edge = c("#6b5438");
        d.suit[0] = d.suit[3] = c("#3b2a1a");
        d.suit[1] = d.suit[2] = c("#8c3b22");
        d.pal = {c("#8c3b22"), c("#4a5a6a"), c("#c9a25e"), c("#2b1d12"), c("#f0d9b5"), c("#6b4a2b"), c("#f7eedb")};
        d.frame_bg = c("#f5ead3");
        d.frame_line = c("#3b2a1a");
        back(d, Back::Lattice, "#5b3a22", "#c9a577", "#ead7b0");
        all.push_back(d);
    }
    { // Dark grey face.
        Design d = base("slate.svgz");
        d.face = c("#3a3f47");
        d.edge = c("#1c1f24");
        // Light suits again, because the face is dark.
        d.suit[0] = d.suit[3] = c("#f4f4f4");
        d.suit[1] = d.suit[2] = c("#ff8a80");
        d.index = 0.17;
        d.frame_bg = c("#474d57");
        d.frame_line = c("#a7b0bc");
        d.pal = {c("#e0525f"), c("#4f86d9"), c("#f0c75e"), c("#15171b"), c("#f1d6bd"), c("#b0873f"), c("#f4f4f4")};
        back(d, Back::Weave, "#2a2e35", "#4a515c", "#9aa3ad");
        all.push_back(d);
    }
    { // Nearly square cards for wide screens.
        Design d = base("square.svgz");
        d.w = 132;
        d.h = 152;
        // Keeps the index at about 18.5 units although the card is 132 wide.
        d.index = 0.14;
        d.beside = true;
        four_colour(d);
        d.flat = true;
        back(d, Back::Dots, "#0f6b6b", "#7fd1c7", "#d8f2ee");
        all.push_back(d);
    }
    {
        Design d = base("sunset.svgz");
        d.index = 0.17;
        d.face = c("#fffaf3");
        d.face2 = c("#ffeedd");
        d.flat = true;
        // Radial puts the second colour in the centre, so orange glows out of dark red.
        back(d, Back::Radial, "#8a1c2b", "#f59e3b", "#ffe2b0");
        all.push_back(d);
    }
    { // Four colours and big indices, as used at tournament tables.
        Design d = base("tournament.svgz");
        d.h = 168;
        d.index = 0.2;
        four_colour(d);
        d.four_corners = true;
        back(d, Back::Stripes, "#a3121f", "#c3283a", "#f5dada");
        all.push_back(d);
    }
    { // "Uzor" (ornament): a folk-pattern back on narrow cards.
        // Hex escapes keep the name the same whatever encoding the compiler assumes for the
        // source. Such an escape runs on for as long as hex digits follow; the dot ends the last
        // one here, but a letter from a to f would be swallowed.
        Design d = base("\xd1\x83\xd0\xb7\xd0\xbe\xd1\x80.svgz");
        d.w = 112;
        d.h = 174;
        d.face = c("#fffaf0");
        d.folk = true;
        d.inner_line = c("#c0392b");
        back(d, Back::Rosette, "#1d3f8f", "#d9262e", "#f4e9c8");
        all.push_back(d);
    }
    return all;
}

} // namespace

const std::vector<Design>& all_designs()
{
    // The first call runs make, and C++ guarantees that this happens once even with several
    // threads. Callers share this one read-only list, and the reference stays valid until the
    // program ends.
    static const std::vector<Design> designs = make();
    return designs;
}
