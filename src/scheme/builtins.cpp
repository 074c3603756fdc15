#include "scheme/builtins.h"

namespace scheme {
void install_builtins(Interp&) {}
}  // namespace scheme
