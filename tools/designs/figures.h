// The court figures (jack, queen, king of each suit) and the joker's jester,
// drawn from simple paths.
#pragma once

#include "art.h"
#include "shapes.h"

#include <vector>

// The upper half of a double-ended court card, in a 100 x 100 box whose
// bottom edge (y = 100) is the card's centre line. rank: 11 jack, 12 queen,
// 13 king; suit 0 clubs .. 3 spades. `folk` swaps crowns and caps for fur
// hats and a kokoshnik.
std::vector<Shape> court_figure(int rank, int suit, const Palette& pal, bool folk);

// A jester in a 100 x 200 box. `red` picks the coloured costume; the other
// one is drawn in `ink` and a tone between it and the `ground` it stands on.
std::vector<Shape> jester(bool red, const Palette& pal, const QColor& ink, const QColor& ground);

// Small head-wear signs for the emblem courts, in a 100 x 60 box.
std::vector<Shape> headgear(int rank, const QColor& main, const QColor& accent);
