#pragma once
// Shared fixture of the window tests.
//
//   WindowFixture f;                 // builds an AppWindow, records callbacks
//   f.show(1024, 640);               // shows it at that size and waits for layout
//   f.click(f.item("boardPointer"), {10, 10});
//   QCOMPARE(f.calls, (QStringList{"board_press 10 10 1 false", ...}));
//
// Every one of the eleven callbacks gets a handler that appends one line to
// `calls`: the callback's name, then its arguments separated by spaces
// (numbers as QString::number prints them, booleans as true/false):
//   action ID | board_cancel | board_key KEY SHIFT CONTROL | board_motion X Y |
//   board_press X Y BUTTON TOUCH | board_release X Y | board_resized |
//   chooser_response ACCEPTED INDEX | dialog_response ID | shortcuts_close |
//   stats_response RESET
// `board_key_result` is what the board_key handler answers (default true).
// Geometry helpers work in window coordinates; H is line_height(), the
// measured line height, never a hard-coded font metric.
#include "app_window.h"

#include <QPoint>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <memory>

struct WindowFixture {
    WindowFixture();
    ~WindowFixture();

    AppWindow& app() { return *window; }
    QQuickWindow* quick() { return window->quick_window(); }
    // Shows the window at the given size and lets layout and the resize
    // notifications settle; then clears `calls`.
    void show(int width = 1024, int height = 640);
    // Resizes and waits until the window has been laid out again.
    void resize(int width, int height);
    // Runs the event loop until pending layout, rendering and queued calls are done.
    void settle();
    float line_height() const { return window->line_height(); }

    // The item with this objectName (fails the test when missing: null).
    QQuickItem* item(const QString& object_name) const;
    // The item's rectangle in window coordinates; empty when not visible.
    QRectF scene_rect(const QString& object_name) const;

    // Pointer input through the window, positions in window coordinates.
    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::MouseButtons held = {});
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::MouseButtons held = {});
    void move(QPoint to, Qt::MouseButtons held = {});
    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton);
    // A key press (and release) with the text the platform would type.
    void key(int qt_key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {});
    // Whether the last key() was accepted by the window.
    bool last_key_accepted = false;

    // A grab of the window's current frame.
    QImage grab();

    std::unique_ptr<AppWindow> window;
    QStringList calls;
    bool board_key_result = true;
};
