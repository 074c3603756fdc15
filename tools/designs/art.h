// The card art: one design description turns into one SVG sheet of 13 x 5
// cards (rows clubs, diamonds, hearts, spades; the last row black joker, red
// joker, back).
#pragma once

#include <QColor>
#include <QRawFont>

#include <string>

enum class Courts { Figure, Emblem };

enum class Back { Lattice, Rosette, Plain, Argyle, Stripes, Dots, Sunburst, Waves, Stars, Deco, Radial, Weave };

enum class Pips { Standard, Single }; // Single: number cards show one big sign

// Colours of the court figures and jokers.
struct Palette {
    QColor red, blue, yellow, line, skin, hair, white;
};

struct Design {
    std::string file;     // "anglo.svgz"
    double w, h;          // one card in sheet units
    double radius;        // corner radius
    QColor face, edge;    // card face and its outline
    QColor face2;         // second face colour for a gentle gradient; invalid = flat
    QColor suit[4];       // clubs, diamonds, hearts, spades
    double index;         // height of the corner rank as a fraction of the card width
    bool bold;            // index font weight
    bool four_corners;    // indices in all four corners
    Pips pips;
    Courts courts;
    Palette pal;
    QColor frame_bg, frame_line; // court and joker frames
    Back back;
    QColor back1, back2, back3; // ground, pattern, border
    bool hollow_red;      // red suits drawn as outlines (one-ink designs)
    bool flat = false;
    bool beside = false;
    bool folk = false;
    QColor inner_line;    // a fine line inside the card's edge; invalid = none    // court head-wear in folk style  // the index suit beside the rank, not below it
    double stretch = 1;   // horizontal scale of the index glyphs    // court figures without outlines around their shapes
};

struct Fonts {
    QRawFont regular, bold;
};

// The SVG text of the sheet.
std::string make_sheet(const Design& d, const Fonts& fonts);
