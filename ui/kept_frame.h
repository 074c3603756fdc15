#pragma once
// What the main window shows between a change of its size by the window
// system (a maximise, a restore, full screen on or off) and the first frame
// drawn for the new size. An X server without a compositing manager clears
// the window to its background (the table's colour) the moment it is
// resized, and the frame of the new size can take a tenth of a second and
// more (the board is painted anew for it): the bars and the cards would
// vanish for that long. So each frame put on screen is kept on the server,
// and as soon as the new size is seen (the server's report of it, or a
// frame that turns out to have been drawn for the old size) the kept frame
// is stretched over the whole window, by the server, until the new frame
// replaces it; cards being dragged are put back under the pointer. The kept
// frame is also the window's background, so what the server paints before
// that is the last frame, not the bare table. Other platforms keep the old
// picture themselves: nothing happens there.

class QQuickWindow;
class QSize;

namespace kept_frame {

// Starts keeping `window`'s frames. Call once its platform window exists;
// later calls do nothing.
void keep(QQuickWindow* window);

// On the thread that draws, for a frame drawn for another size than the
// window's `now` (device pixels), before it is shown: whether the kept frame
// will go over it at once when it is shown (false: nothing is kept, and the
// caller covers it).
bool cover_when_shown(const QSize& now);

}  // namespace kept_frame
