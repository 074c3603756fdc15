#pragma once
// What the display and its graphics can draw, found before the main window
// exists. An X server without usable OpenGL, or a window larger than the
// graphics can draw, would otherwise end the program inside Qt Quick or the
// graphics driver (an abort, or a crash in the driver's threads) instead of
// with a message.

#include <QColor>
#include <QSize>

class QWindow;

#include <optional>
#include <string>

namespace window_limits {

struct Graphics {
    bool opengl = false;   // the scene graph draws with OpenGL
    int largest_side = 0;  // the widest and highest window it can draw, in device pixels
};

// Picks the scene graph before the first window is made. OpenGL, Qt Quick's
// default, is kept when a context can be made and used on this display;
// otherwise the software scene graph takes over, where the display's colour
// depth lets Qt's X11 back end draw into the window. Nothing on success,
// else the one line that says why no window can be drawn.
std::optional<std::string> choose_scene_graph(Graphics& graphics);

// The largest window size in logical pixels: no larger than all screens
// together (on a platform that shows windows), nor than the graphics can
// draw at the screens' highest pixel ratio, and never below `minimum`.
QSize largest_size(const Graphics& graphics, QSize minimum);

// On X11, keeps another client (with no window manager in between) from
// making `window` larger than `largest` device pixels even for one frame:
// while no window manager frames the window, the server hands another
// client's resize to the program, which carries it out within `largest`;
// otherwise the server's report of the new size is cut down before Qt sees
// it, the window is sized back at once, and an OpenGL frame about to be
// drawn sizes it back first. An OpenGL frame laid out for another size than the window
// has when it is drawn shows plain `table` colour instead. Elsewhere, or
// for an empty size, nothing.
void guard_native_size(QWindow* window, QSize largest, QColor table);

}  // namespace window_limits
