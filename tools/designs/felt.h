// The table's felt: a faint 256 x 256 texture that tiles seamlessly.
#pragma once

#include <QImage>

QImage make_felt();
