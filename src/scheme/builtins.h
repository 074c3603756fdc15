#pragma once
// The interpreter's built-in procedures.

namespace scheme {
struct Interp;

// Binds every built-in procedure as a global of `interp`.
void install_builtins(Interp& interp);
}  // namespace scheme
