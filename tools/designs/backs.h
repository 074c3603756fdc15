// Card backs.
#pragma once

#include "art.h"

#include <string>

// The SVG content of a back of W x H units at the origin. Shared pieces go
// into `defs`.
std::string back_art(const Design& d, double W, double H, std::string& defs);
