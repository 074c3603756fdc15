// The table of shipped designs, in the order of the card-style menu.
#pragma once

#include "art.h"

#include <vector>

const std::vector<Design>& all_designs();
