/*
 * Drives an AppWindow from a test and records what it reports back. The constructor builds the
 * window and hooks up handlers that append to `calls`; the input methods send made-up events
 * straight to the Quick window, and whatever handlers these set off leave their lines there.
 * show() comes before input that depends on layout or focus, and it empties the record. Resizing
 * and input leave earlier lines in place, so a test compares everything since the last clear.
 */
#include "window_fixture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>

namespace {

// Takes a double so that ints and floats print alike: 10 gives "10", but only six significant
// digits are kept.
QString num(double v) { return QString::number(v); }
QString flag(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace

WindowFixture::WindowFixture() {
    std::string error;
    window = AppWindow::make(error);
    // qFatal ends the process, so the other methods can use window without a null check.
    if (!window)
        qFatal("the window could not be built: %s", error.c_str());
    AppWindow& w = *window;
    // The handlers hold this, so the fixture must stay at its address; the unique_ptr member and
    // the declared destructor rule out copying and moving it.
    w.on_action([this](const QString& id) { calls << "action " + id; });
    w.on_board_cancel([this] { calls << "board_cancel"; });
    // board_key_result is read at each call, so a test can change the answer between two keys.
    w.on_board_key([this](const QString& key, bool shift, bool control) {
        calls << "board_key " + key + " " + flag(shift) + " " + flag(control);
        return board_key_result;
    });
    w.on_board_motion([this](float x, float y) { calls << "board_motion " + num(x) + " " + num(y); });
    w.on_board_press([this](float x, float y, int button, bool touch) {
        calls << "board_press " + num(x) + " " + num(y) + " " + num(button) + " " + flag(touch);
    });
    w.on_board_release([this](float x, float y) { calls << "board_release " + num(x) + " " + num(y); });
    w.on_board_resized([this] { calls << "board_resized"; });
    w.on_chooser_response([this](bool accepted, int index) {
        calls << "chooser_response " + flag(accepted) + " " + num(index);
    });
    w.on_dialog_response([this](const QString& id) { calls << "dialog_response " + id; });
    w.on_shortcuts_close([this] { calls << "shortcuts_close"; });
    w.on_stats_response([this](bool reset) { calls << "stats_response " + flag(reset); });
}

WindowFixture::~WindowFixture() = default;

void WindowFixture::show(int width, int height) {
    quick()->resize(width, height);
    quick()->show();
    quick()->requestActivate();
    // A failed wait only warns and the test goes on; when exposure fails, activation is not waited
    // for.
    if (!QTest::qWaitForWindowExposed(quick()) || !QTest::qWaitForWindowActive(quick()))
        qWarning("the window was not exposed and active");
    // Settling first lets the lines caused by opening the window arrive, so that clear() removes
    // them too.
    settle();
    calls.clear();
}

void WindowFixture::resize(int width, int height) {
    quick()->resize(width, height);
    settle();
}

void WindowFixture::settle() {
    // Polish (layout) runs before a frame; the resize notification is queued
    // behind it. A few turns of the loop let both happen.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        // A hidden window would never be exposed, and the wait would run to its timeout in each
        // turn.
        if (quick()->isVisible())
            QTest::qWaitForWindowExposed(quick());
        QQuickItem* root = quick()->contentItem();
        if (root)
            root->polish();
        QTest::qWait(5);
    }
}

QQuickItem* WindowFixture::item(const QString& object_name) const {
    auto* found = window->quick_window()->findChild<QQuickItem*>(object_name);
    if (!found)
        qWarning("no item named %s", qPrintable(object_name));
    return found;
}

QRectF WindowFixture::scene_rect(const QString& object_name) const {
    QQuickItem* it = item(object_name);
    // A missing item and a hidden one both give an empty rectangle; only the missing one warns.
    if (!it || !it->isVisible())
        return {};
    return it->mapRectToScene(QRectF(0, 0, it->width(), it->height()));
}

void WindowFixture::press(QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    // The button state includes the button going down; release() takes it out again. With the
    // right button held, a left press reports both and its release only the right.
    QMouseEvent event(QEvent::MouseButtonPress, at, quick()->mapToGlobal(at), button, held | button, {});
    QCoreApplication::sendEvent(quick(), &event);
}

void WindowFixture::release(QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(QEvent::MouseButtonRelease, at, quick()->mapToGlobal(at), button, held & ~button, {});
    QCoreApplication::sendEvent(quick(), &event);
}

void WindowFixture::move(QPoint to, Qt::MouseButtons held) {
    // No button changes in a move. The fixture does not remember presses, so a drag must pass the
    // pressed button in held.
    QMouseEvent event(QEvent::MouseMove, to, quick()->mapToGlobal(to), Qt::NoButton, held, {});
    QCoreApplication::sendEvent(quick(), &event);
}

void WindowFixture::click(QPoint at, Qt::MouseButton button) {
    press(at, button);
    release(at, button);
}

void WindowFixture::key(int qt_key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent press_event(QEvent::KeyPress, qt_key, modifiers, text);
    QCoreApplication::sendEvent(quick(), &press_event);
    // Read before the release is sent, so only the press decides it.
    last_key_accepted = press_event.isAccepted();
    QKeyEvent release_event(QEvent::KeyRelease, qt_key, modifiers, text);
    QCoreApplication::sendEvent(quick(), &release_event);
}

QImage WindowFixture::grab() {
    // The image is in device pixels: at a ratio of 2, a 1024x640 window gives 2048x1280.
    return quick()->grabWindow();
}
