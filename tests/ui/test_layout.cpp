// The window's column (menu bar, toolbar, board area, status bar) under
// every combination of its conditions, the resize notifications, the board
// image and the drag layer.
#include "board_items.h"
#include "window_fixture.h"

#include <QTest>

namespace {

// Callers that fill the drag layer mostly pass the premultiplied format. For the opaque colours
// used here both formats hold the same bytes, so the choice does not alter the expected pixels.
QImage solid(int w, int h, QColor colour, QImage::Format format = QImage::Format_RGBA8888) {
    QImage image(w, h, format);
    image.fill(colour);
    return image;
}

// The colour of the window's frame at a point in logical pixels.
QColor pixel(const QImage& frame, int x, int y) {
    // The frame is stored in device pixels, so the logical point is scaled first: at a ratio of 2,
    // (5, 10) reads the pixel at (10, 20).
    const qreal dpr = frame.devicePixelRatio();
    return frame.pixelColor(int(x * dpr), int(y * dpr));
}

}  // namespace

// Each test builds its own WindowFixture, so no setting or recorded call carries over. Setters are
// followed by settle() before geometry, pixels or calls are checked, since layout runs later than
// the setter.
class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void strips_data() {
        QTest::addColumn<bool>("fullscreen");
        QTest::addColumn<bool>("show_toolbar");
        QTest::addColumn<bool>("show_statusbar");
        // Counts through all eight combinations, one bit per flag: bits = 5 gives fullscreen and
        // status bar on, toolbar off.
        for (int bits = 0; bits < 8; ++bits) {
            const bool fs = bits & 4, tb = bits & 2, sb = bits & 1;
            QTest::addRow("fullscreen=%d toolbar=%d statusbar=%d", fs, tb, sb) << fs << tb << sb;
        }
    }

    void strips() {
        QFETCH(bool, fullscreen);
        QFETCH(bool, show_toolbar);
        QFETCH(bool, show_statusbar);
        WindowFixture f;
        f.show(800, 600);
        f.app().set_fullscreen(fullscreen);
        f.app().set_show_toolbar(show_toolbar);
        f.app().set_show_statusbar(show_statusbar);
        f.settle();

        const float H = f.line_height();
        // Fullscreen overrides the two settings: it removes the menu bar and status bar and forces
        // the toolbar on. For bits = 5 only the toolbar and the board remain, although the status
        // bar was asked for and the toolbar was not.
        const bool menu_bar = !fullscreen;
        const bool toolbar = show_toolbar || fullscreen;
        const bool status_bar = show_statusbar && !fullscreen;
        const QRectF menu = f.scene_rect("menuBarRow");
        const QRectF tools = f.scene_rect("toolbarRow");
        const QRectF board = f.scene_rect("boardArea");
        const QRectF status = f.scene_rect("statusBarRow");

        // The row items themselves are looked up even when hidden, so they must stay in the scene
        // with an empty rectangle; only their contents come and go.
        QCOMPARE(!menu.isEmpty(), menu_bar);
        QCOMPARE(!tools.isEmpty(), toolbar);
        QCOMPARE(!status.isEmpty(), status_bar);
        // The conditional rows do not exist at all while hidden.
        QCOMPARE(f.item("menuBarRow")->childItems().isEmpty(), !menu_bar);
        QCOMPARE(f.item("statusBarRow")->childItems().isEmpty(), !status_bar);

        // Running top edge of the next strip. With H = 17 and everything shown, the menu bar ends
        // at 25 and the toolbar at 67, the status bar takes 29, and the board gets 600 - 67 - 29 =
        // 504.
        float y = 0;
        if (menu_bar) {
            QCOMPARE(menu, QRectF(0, 0, 800, H + 8));
            y += H + 8;
        }
        if (toolbar) {
            QCOMPARE(tools, QRectF(0, y, 800, 42));
            y += 42;
        }
        const float status_height = status_bar ? H + 12 : 0;
        QCOMPARE(board, QRectF(0, y, 800, 600 - y - status_height));
        if (status_bar)
            QCOMPARE(status, QRectF(0, 600 - status_height, 800, status_height));
        // The size published to the application must agree with the item actually laid out.
        QCOMPARE(f.app().board_width(), 800.0f);
        QCOMPARE(f.app().board_height(), float(board.height()));
        // Whole pixels everywhere: no blurred table.
        QCOMPARE(board.y(), std::floor(board.y()));
        QCOMPARE(board.height(), std::floor(board.height()));
    }

    void board_pointer_and_image_cover_the_area() {
        WindowFixture f;
        f.show(640, 480);
        const QRectF board = f.scene_rect("boardArea");
        QCOMPARE(f.scene_rect("boardImage"), board);
        QCOMPARE(f.scene_rect("boardPointer"), board);
    }

    void resize_notifications() {
        WindowFixture f;
        f.show(800, 600);
        f.resize(900, 600);
        // Only the width changed, so there is one call. The exact comparison also requires that
        // show() leaves nothing recorded.
        QCOMPARE(f.calls, QStringList{"board_resized"});
        f.calls.clear();
        f.resize(700, 500);
        // Width and height are reported separately, so changing both gives two calls.
        QCOMPARE(f.calls, (QStringList{"board_resized", "board_resized"}));
        f.calls.clear();
        f.app().set_show_statusbar(false);
        f.settle();
        QCOMPARE(f.calls, QStringList{"board_resized"});
        f.calls.clear();
        // The status bar is already hidden and the toolbar stays, so only the menu bar's height
        // goes to the board: one dimension, one call.
        f.app().set_fullscreen(true);  // the window's own size stays
        f.settle();
        QCOMPARE(f.calls, QStringList{"board_resized"});
        f.calls.clear();
        f.app().set_show_score(false);  // nothing that moves the board
        f.settle();
        QVERIFY(f.calls.isEmpty());
    }

    void first_layout_reports_the_size() {
        WindowFixture f;
        QStringList seen;
        // Registered before the window is shown so that the first layout cannot be missed. Each
        // entry records the size as it stood during the call.
        f.app().on_board_resized([&] {
            seen << QString("%1x%2").arg(f.app().board_width()).arg(f.app().board_height());
        });
        f.quick()->resize(800, 600);
        f.quick()->show();
        QTRY_VERIFY(seen.size() >= 1);
        f.settle();
        // One call per dimension at most. The first may still pair a new width with an old height,
        // which is why only the last entry is compared with the final size.
        QVERIFY(seen.size() <= 2);
        QCOMPARE(f.app().board_width(), 800.0f);
        QCOMPARE(seen.last(), QString("800x%1").arg(f.app().board_height()));
    }

    void a_change_undone_before_layout_reports_nothing() {
        WindowFixture f;
        f.show(800, 600);
        // There is no settle() between the two setters, so layout only ever sees the restored
        // state.
        f.app().set_show_toolbar(false);
        f.app().set_show_toolbar(true);
        f.settle();
        QVERIFY(f.calls.isEmpty());
    }

    void empty_board_is_green() {
        WindowFixture f;
        f.show(640, 480);
        const QRectF board = f.scene_rect("boardArea");
        const QImage frame = f.grab();
        QCOMPARE(pixel(frame, 5, int(board.y()) + 5), QColor("#004f0f"));
        QCOMPARE(pixel(frame, 600, int(board.bottom()) - 5), QColor("#004f0f"));
    }

    void board_image_is_stretched_to_the_area() {
        WindowFixture f;
        f.show(640, 480);
        // A 2 x 2 picture, a colour per quarter, fills the whole area.
        QImage image(2, 2, QImage::Format_RGBA8888);
        image.setPixelColor(0, 0, Qt::red);
        image.setPixelColor(1, 0, Qt::blue);
        image.setPixelColor(0, 1, Qt::yellow);
        image.setPixelColor(1, 1, Qt::white);
        f.app().set_board_image(image);
        f.settle();
        const QRect board = f.scene_rect("boardArea").toRect();
        const QImage frame = f.grab();
        // The samples sit near the corners, far from the seams in the middle where neighbouring
        // colours could blend. QRect's right() and bottom() are the last pixels inside, so
        // subtracting 2 stays within the area.
        QCOMPARE(pixel(frame, board.left() + 2, board.top() + 2), QColor(Qt::red));
        QCOMPARE(pixel(frame, board.right() - 2, board.top() + 2), QColor(Qt::blue));
        QCOMPARE(pixel(frame, board.left() + 2, board.bottom() - 2), QColor(Qt::yellow));
        QCOMPARE(pixel(frame, board.right() - 2, board.bottom() - 2), QColor(Qt::white));
    }

    void drag_layer_over_toolbar_and_under_status_bar() {
        WindowFixture f;
        f.show(640, 480);
        const QRectF board = f.scene_rect("boardArea");
        const QRectF status = f.scene_rect("statusBarRow");
        const QColor magenta("#ff00ff");
        // From 30 px above the board area to 30 px below its bottom edge.
        f.app().set_drag_layer_image(solid(10, 10, magenta, QImage::Format_RGBA8888_Premultiplied));
        f.app().set_drag_layer_x(100);
        // Relative to the board area's top, so the layer reaches into the 42 px toolbar.
        f.app().set_drag_layer_y(-30);
        f.app().set_drag_layer_width(50);
        f.app().set_drag_layer_height(float(board.height()) + 60);
        f.settle();
        QImage frame = f.grab();
        QVERIFY(pixel(frame, 120, int(board.y()) - 10) != magenta);  // not shown yet

        f.app().set_drag_layer_visible(true);
        f.settle();
        frame = f.grab();
        // x = 120 lies inside the layer's span of 100 to 150; 95 and 155 below fall just outside
        // it and must still show the table.
        QCOMPARE(pixel(frame, 120, int(board.y()) - 10), magenta);   // over the toolbar
        QCOMPARE(pixel(frame, 120, int(board.y()) + 10), magenta);   // over the table
        QVERIFY(pixel(frame, 120, int(status.y()) + 5) != magenta);  // under the status bar
        QCOMPARE(pixel(frame, 95, int(board.y()) + 10), QColor("#004f0f"));
        QCOMPARE(pixel(frame, 155, int(board.y()) + 10), QColor("#004f0f"));

        f.app().set_drag_layer_visible(false);
        f.settle();
        frame = f.grab();
        QCOMPARE(pixel(frame, 120, int(board.y()) + 10), QColor("#004f0f"));
    }

    void moving_the_drag_layer_keeps_its_texture() {
        WindowFixture f;
        f.show(640, 480);
        f.app().set_drag_layer_image(solid(40, 40, Qt::red, QImage::Format_RGBA8888_Premultiplied));
        f.app().set_drag_layer_width(40);
        f.app().set_drag_layer_height(40);
        f.app().set_drag_layer_visible(true);
        f.settle();
        auto* layer = qobject_cast<ImageItem*>(f.item("dragLayer"));
        QVERIFY(layer);
        const int uploads = layer->texture_uploads();
        QCOMPARE(uploads, 1);
        // Settling inside the loop lets every position be laid out; otherwise the five moves could
        // collapse into one.
        for (int i = 1; i <= 5; ++i) {
            f.app().set_drag_layer_x(float(10 * i));
            f.app().set_drag_layer_y(float(7 * i));
            f.settle();
        }
        QCOMPARE(layer->x(), 50.0);
        QCOMPARE(layer->texture_uploads(), uploads);
        // Same size, new content: the extra upload shows that the counter does react to a changed
        // picture.
        f.app().set_drag_layer_image(solid(40, 40, Qt::blue, QImage::Format_RGBA8888_Premultiplied));
        f.settle();
        QCOMPARE(layer->texture_uploads(), uploads + 1);
    }

    void zero_sized_drag_layer_shows_nothing() {
        WindowFixture f;
        f.show(640, 480);
        f.app().set_drag_layer_image(solid(10, 10, Qt::red));
        f.app().set_drag_layer_x(10);
        f.app().set_drag_layer_y(10);
        // The image is set and the layer visible, so only the size can hide it. A negative width
        // must draw nothing, not a mirrored picture.
        f.app().set_drag_layer_width(-5);
        f.app().set_drag_layer_height(0);
        f.app().set_drag_layer_visible(true);
        f.settle();
        const QRectF board = f.scene_rect("boardArea");
        QCOMPARE(pixel(f.grab(), 10, int(board.y()) + 10), QColor("#004f0f"));
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc code has to be included after it.
QTEST_MAIN(LayoutTest)
#include "test_layout.moc"
