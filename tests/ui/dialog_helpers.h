#pragma once
// Small helpers shared by the dialog tests: finding items by name inside a
// dialog host, their rectangles in window coordinates, and pixel colours.
#include "window_fixture.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QQuickItem>
#include <QRectF>
#include <cmath>
#include <cstdlib>

// Every item under `root` (itself included) whose objectName is `name`, in
// the order a depth-first walk over the visual children meets them.
inline QList<QQuickItem*> items_named(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> found;
    if (!root) return found;
    if (root->objectName() == name) found << root;
    for (QQuickItem* child : root->childItems()) found << items_named(child, name);
    return found;
}

inline QQuickItem* item_named(QQuickItem* root, const QString& name) {
    const QList<QQuickItem*> all = items_named(root, name);
    return all.isEmpty() ? nullptr : all.first();
}

inline QRectF scene_rect_of(const QQuickItem* it) {
    return it ? it->mapRectToScene(QRectF(0, 0, it->width(), it->height())) : QRectF();
}

inline QPoint centre_of(const QQuickItem* it) { return scene_rect_of(it).center().toPoint(); }

inline bool same_colour(const QColor& a, const QColor& b, int tolerance = 2) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The loaded dialog of a host ("chooserHost", "messageHost", "statsHost",
// "shortcutsHost"), or null while the host has none.
inline QQuickItem* dialog_of(WindowFixture& f, const char* host) {
    QQuickItem* loader = f.item(host);
    if (!loader) return nullptr;
    const QList<QQuickItem*> children = loader->childItems();
    return children.isEmpty() ? nullptr : children.first();
}

// Where the frame puts a box of `length` in a window of `window_length`:
// centred, rounded to a whole pixel.
inline qreal centred(qreal window_length, qreal length) { return std::floor((window_length - length) / 2 + 0.5); }
