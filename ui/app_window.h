#pragma once
// The main window: a Qt Quick window built from the QML of this module. It
// holds no game state: the application writes what the window shows into its
// properties and learns what the player wants through eleven callbacks.
//
// QML reaches this object as the singleton `App` (import Vornelle): every
// property below is readable there under the same name, and the callbacks
// are invoked from QML through the Q_INVOKABLE methods of the same name.
#include "list_models.h"
#include "window_limits.h"
#include "window_records.h"

#include <QImage>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QQuickWindow;
class QQuickItem;

class ImageItem;
class BoardPointerArea;

class AppWindow : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON

    // Written by the application (in), or by both (chooser_index).
    Q_PROPERTY(bool can_deal READ can_deal WRITE set_can_deal NOTIFY can_deal_changed)
    Q_PROPERTY(bool can_redo READ can_redo WRITE set_can_redo NOTIFY can_redo_changed)
    Q_PROPERTY(bool can_restart READ can_restart WRITE set_can_restart NOTIFY can_restart_changed)
    Q_PROPERTY(bool can_undo READ can_undo WRITE set_can_undo NOTIFY can_undo_changed)
    Q_PROPERTY(QStringList game_names READ game_names WRITE set_game_names NOTIFY game_names_changed)
    Q_PROPERTY(int chooser_index READ chooser_index WRITE set_chooser_index NOTIFY chooser_index_changed)
    Q_PROPERTY(bool chooser_visible READ chooser_visible WRITE set_chooser_visible NOTIFY chooser_visible_changed)
    Q_PROPERTY(QString message_text READ message_text WRITE set_message_text NOTIFY message_text_changed)
    Q_PROPERTY(bool message_visible READ message_visible WRITE set_message_visible NOTIFY message_visible_changed)
    Q_PROPERTY(float drag_layer_height READ drag_layer_height WRITE set_drag_layer_height NOTIFY drag_layer_height_changed)
    Q_PROPERTY(QImage drag_layer_image READ drag_layer_image WRITE set_drag_layer_image NOTIFY drag_layer_image_changed)
    Q_PROPERTY(bool drag_layer_visible READ drag_layer_visible WRITE set_drag_layer_visible NOTIFY drag_layer_visible_changed)
    Q_PROPERTY(float drag_layer_width READ drag_layer_width WRITE set_drag_layer_width NOTIFY drag_layer_width_changed)
    Q_PROPERTY(float drag_layer_x READ drag_layer_x WRITE set_drag_layer_x NOTIFY drag_layer_x_changed)
    Q_PROPERTY(float drag_layer_y READ drag_layer_y WRITE set_drag_layer_y NOTIFY drag_layer_y_changed)
    Q_PROPERTY(QImage board_image READ board_image WRITE set_board_image NOTIFY board_image_changed)
    Q_PROPERTY(bool fullscreen READ fullscreen WRITE set_fullscreen NOTIFY fullscreen_changed)
    Q_PROPERTY(QString window_title READ window_title WRITE set_window_title NOTIFY window_title_changed)
    Q_PROPERTY(QString score_text READ score_text WRITE set_score_text NOTIFY score_text_changed)
    Q_PROPERTY(bool shortcuts_visible READ shortcuts_visible WRITE set_shortcuts_visible NOTIFY shortcuts_visible_changed)
    Q_PROPERTY(bool show_score READ show_score WRITE set_show_score NOTIFY show_score_changed)
    Q_PROPERTY(bool show_statusbar READ show_statusbar WRITE set_show_statusbar NOTIFY show_statusbar_changed)
    Q_PROPERTY(bool show_toolbar READ show_toolbar WRITE set_show_toolbar NOTIFY show_toolbar_changed)
    Q_PROPERTY(QString stats_best READ stats_best WRITE set_stats_best NOTIFY stats_best_changed)
    Q_PROPERTY(QString stats_game READ stats_game WRITE set_stats_game NOTIFY stats_game_changed)
    Q_PROPERTY(QString stats_percentage READ stats_percentage WRITE set_stats_percentage NOTIFY stats_percentage_changed)
    Q_PROPERTY(QString stats_total READ stats_total WRITE set_stats_total NOTIFY stats_total_changed)
    Q_PROPERTY(bool stats_visible READ stats_visible WRITE set_stats_visible NOTIFY stats_visible_changed)
    Q_PROPERTY(QString stats_wins READ stats_wins WRITE set_stats_wins NOTIFY stats_wins_changed)
    Q_PROPERTY(QString stats_worst READ stats_worst WRITE set_stats_worst NOTIFY stats_worst_changed)
    Q_PROPERTY(QString status_message READ status_message WRITE set_status_message NOTIFY status_message_changed)
    Q_PROPERTY(QString time_text READ time_text WRITE set_time_text NOTIFY time_text_changed)
    // The window's own view state (which menu is open, where its popups sit),
    // written only by the window's QML; the C++ accessors serve tests.
    Q_PROPERTY(int open_menu_index READ open_menu_index WRITE set_open_menu_index NOTIFY open_menu_index_changed)
    Q_PROPERTY(float menu_popup_x READ menu_popup_x WRITE set_menu_popup_x NOTIFY menu_popup_x_changed)
    Q_PROPERTY(QString submenu_id READ submenu_id WRITE set_submenu_id NOTIFY submenu_id_changed)
    Q_PROPERTY(bool submenu_visible READ submenu_visible WRITE set_submenu_visible NOTIFY submenu_visible_changed)
    Q_PROPERTY(float submenu_x READ submenu_x WRITE set_submenu_x NOTIFY submenu_x_changed)
    Q_PROPERTY(float submenu_y READ submenu_y WRITE set_submenu_y NOTIFY submenu_y_changed)
    // Pointer shape over the board (a BoardCursor value).
    Q_PROPERTY(int board_cursor READ board_cursor_value NOTIFY board_cursor_changed)
    // The board area's size, kept by the window's layout (out).
    Q_PROPERTY(float board_width READ board_width NOTIFY board_width_changed)
    Q_PROPERTY(float board_height READ board_height NOTIFY board_height_changed)
    // List properties: models the window keeps and updates in place.
    Q_PROPERTY(MenuListModel* menus READ menus_model CONSTANT)
    Q_PROPERTY(MenuItemListModel* recent_items READ recent_items_model CONSTANT)
    Q_PROPERTY(MenuItemListModel* card_style_items READ card_style_items_model CONSTANT)
    Q_PROPERTY(DialogButtonListModel* message_buttons READ message_buttons_model CONSTANT)
    // H: the height of one line of text in the default font, whole pixels.
    // Set from the window's hidden measuring text.
    Q_PROPERTY(float line_height READ line_height WRITE set_line_height NOTIFY line_height_changed)

public:
    using ActionHandler = std::function<void(const QString& id)>;
    using PointHandler = std::function<void(float x, float y)>;
    using PressHandler = std::function<void(float x, float y, int button, bool touch)>;
    using KeyHandler = std::function<bool(const QString& key, bool shift, bool control)>;
    using NotifyHandler = std::function<void()>;
    using ChooserHandler = std::function<void(bool accepted, int index)>;
    using StatsHandler = std::function<void(bool reset)>;

    // Builds the window (not yet shown). On failure returns null and sets
    // `error` to the platform's or the QML engine's message, or to why
    // nothing can be drawn on this display. Without usable OpenGL the
    // window draws with Qt Quick's software scene graph.
    static std::unique_ptr<AppWindow> make(std::string& error);
    // Adds the interface font to the application's fonts (once per process;
    // make() does it too).
    static void load_fonts();
    ~AppWindow() override;

    // QML's factory for the `App` singleton: the AppWindow that owns `engine`.
    static AppWindow* create(QQmlEngine* engine, QJSEngine*);

    // Shows the window and runs the event loop until the window closes or
    // quit() is called; then hides the window. Returns the loop's exit code.
    int run();
    // Shows the window; on X11 it is filled with the board's colour from the
    // moment it is mapped, before the first frame. From then on the window
    // is never larger than the screens and the graphics can hold, whatever
    // size it is asked for (-qwindowgeometry, a restore, another client).
    void show();
    void quit();
    void set_fullscreen_mode(bool on);  // the platform window's full-screen state
    float scale_factor() const;         // device pixels per logical pixel
    QQuickWindow* quick_window() const { return window_; }
    QQmlEngine* qml_engine() const { return engine_.get(); }

    bool can_deal() const { return can_deal_; }
    void set_can_deal(bool value);
    bool can_redo() const { return can_redo_; }
    void set_can_redo(bool value);
    bool can_restart() const { return can_restart_; }
    void set_can_restart(bool value);
    bool can_undo() const { return can_undo_; }
    void set_can_undo(bool value);
    const QStringList& game_names() const { return game_names_; }
    void set_game_names(const QStringList& value);
    int chooser_index() const { return chooser_index_; }
    void set_chooser_index(int value);
    bool chooser_visible() const { return chooser_visible_; }
    void set_chooser_visible(bool value);
    const QString& message_text() const { return message_text_; }
    void set_message_text(const QString& value);
    bool message_visible() const { return message_visible_; }
    void set_message_visible(bool value);
    float drag_layer_height() const { return drag_layer_height_; }
    void set_drag_layer_height(float value);
    const QImage& drag_layer_image() const { return drag_layer_image_; }
    void set_drag_layer_image(const QImage& value);
    bool drag_layer_visible() const { return drag_layer_visible_; }
    void set_drag_layer_visible(bool value);
    float drag_layer_width() const { return drag_layer_width_; }
    void set_drag_layer_width(float value);
    float drag_layer_x() const { return drag_layer_x_; }
    void set_drag_layer_x(float value);
    float drag_layer_y() const { return drag_layer_y_; }
    void set_drag_layer_y(float value);
    const QImage& board_image() const { return board_image_; }
    void set_board_image(const QImage& value);
    // The cacheKey of the board image the scene graph took last: once a frame
    // has been put on screen after that, the player sees it. 0 before any.
    qint64 board_image_on_screen() const;
    bool fullscreen() const { return fullscreen_; }
    void set_fullscreen(bool value);
    const QString& window_title() const { return window_title_; }
    void set_window_title(const QString& value);
    const QString& score_text() const { return score_text_; }
    void set_score_text(const QString& value);
    bool shortcuts_visible() const { return shortcuts_visible_; }
    void set_shortcuts_visible(bool value);
    bool show_score() const { return show_score_; }
    void set_show_score(bool value);
    bool show_statusbar() const { return show_statusbar_; }
    void set_show_statusbar(bool value);
    bool show_toolbar() const { return show_toolbar_; }
    void set_show_toolbar(bool value);
    const QString& stats_best() const { return stats_best_; }
    void set_stats_best(const QString& value);
    const QString& stats_game() const { return stats_game_; }
    void set_stats_game(const QString& value);
    const QString& stats_percentage() const { return stats_percentage_; }
    void set_stats_percentage(const QString& value);
    const QString& stats_total() const { return stats_total_; }
    void set_stats_total(const QString& value);
    bool stats_visible() const { return stats_visible_; }
    void set_stats_visible(bool value);
    const QString& stats_wins() const { return stats_wins_; }
    void set_stats_wins(const QString& value);
    const QString& stats_worst() const { return stats_worst_; }
    void set_stats_worst(const QString& value);
    const QString& status_message() const { return status_message_; }
    void set_status_message(const QString& value);
    const QString& time_text() const { return time_text_; }
    void set_time_text(const QString& value);
    int open_menu_index() const { return open_menu_index_; }
    void set_open_menu_index(int value);
    float menu_popup_x() const { return menu_popup_x_; }
    void set_menu_popup_x(float value);
    const QString& submenu_id() const { return submenu_id_; }
    void set_submenu_id(const QString& value);
    bool submenu_visible() const { return submenu_visible_; }
    void set_submenu_visible(bool value);
    float submenu_x() const { return submenu_x_; }
    void set_submenu_x(float value);
    float submenu_y() const { return submenu_y_; }
    void set_submenu_y(float value);

    BoardCursor board_cursor() const { return board_cursor_; }
    void set_board_cursor(BoardCursor value);
    int board_cursor_value() const { return static_cast<int>(board_cursor_); }
    float board_width() const;
    float board_height() const;
    const std::vector<MenuData>& menus() const { return menus_->menus(); }
    void set_menus(const std::vector<MenuData>& menus) { menus_->set_menus(menus); }
    const std::vector<MenuItemData>& recent_items() const { return recent_items_->items(); }
    void set_recent_items(const std::vector<MenuItemData>& items) { recent_items_->set_items(items); }
    const std::vector<MenuItemData>& card_style_items() const { return card_style_items_->items(); }
    void set_card_style_items(const std::vector<MenuItemData>& items) { card_style_items_->set_items(items); }
    const std::vector<DialogButton>& message_buttons() const { return message_buttons_->buttons(); }
    void set_message_buttons(const std::vector<DialogButton>& b) { message_buttons_->set_buttons(b); }
    MenuListModel* menus_model() const { return menus_; }
    MenuItemListModel* recent_items_model() const { return recent_items_; }
    MenuItemListModel* card_style_items_model() const { return card_style_items_; }
    DialogButtonListModel* message_buttons_model() const { return message_buttons_; }
    float line_height() const { return line_height_; }
    void set_line_height(float value);

    // Handler installers; each replaces the earlier handler.
    void on_action(ActionHandler h) { action_ = std::move(h); }
    void on_board_cancel(NotifyHandler h) { board_cancel_ = std::move(h); }
    void on_board_key(KeyHandler h) { board_key_ = std::move(h); }
    void on_board_motion(PointHandler h) { board_motion_ = std::move(h); }
    void on_board_press(PressHandler h) { board_press_ = std::move(h); }
    void on_board_release(PointHandler h) { board_release_ = std::move(h); }
    void on_board_resized(NotifyHandler h) { board_resized_ = std::move(h); }
    void on_chooser_response(ChooserHandler h) { chooser_response_ = std::move(h); }
    void on_dialog_response(ActionHandler h) { dialog_response_ = std::move(h); }
    void on_shortcuts_close(NotifyHandler h) { shortcuts_close_ = std::move(h); }
    void on_stats_response(StatsHandler h) { stats_response_ = std::move(h); }

    // Invokers, used by the window's QML. A callback without a handler does
    // nothing; board_key then answers false.
    Q_INVOKABLE void action(const QString& id);
    Q_INVOKABLE void board_cancel();
    Q_INVOKABLE bool board_key(const QString& key, bool shift, bool control);
    Q_INVOKABLE void board_motion(float x, float y);
    Q_INVOKABLE void board_press(float x, float y, int button, bool touch);
    Q_INVOKABLE void board_release(float x, float y);
    Q_INVOKABLE void board_resized();
    Q_INVOKABLE void chooser_response(bool accepted, int index);
    Q_INVOKABLE void dialog_response(const QString& id);
    Q_INVOKABLE void shortcuts_close();
    Q_INVOKABLE void stats_response(bool reset);

    // Closes the open menu and submenu and gives the focus back to the key scope.
    Q_INVOKABLE void close_menus();
    // The key scope's key-press handler: true when the key was consumed.
    Q_INVOKABLE bool key_pressed(int key, const QString& text, int modifiers);

signals:
    void can_deal_changed();
    void can_redo_changed();
    void can_restart_changed();
    void can_undo_changed();
    void game_names_changed();
    void chooser_index_changed();
    void chooser_visible_changed();
    void message_text_changed();
    void message_visible_changed();
    void drag_layer_height_changed();
    void drag_layer_image_changed();
    void drag_layer_visible_changed();
    void drag_layer_width_changed();
    void drag_layer_x_changed();
    void drag_layer_y_changed();
    void board_image_changed();
    void fullscreen_changed();
    void window_title_changed();
    void score_text_changed();
    void shortcuts_visible_changed();
    void show_score_changed();
    void show_statusbar_changed();
    void show_toolbar_changed();
    void stats_best_changed();
    void stats_game_changed();
    void stats_percentage_changed();
    void stats_total_changed();
    void stats_visible_changed();
    void stats_wins_changed();
    void stats_worst_changed();
    void status_message_changed();
    void time_text_changed();
    void open_menu_index_changed();
    void menu_popup_x_changed();
    void submenu_id_changed();
    void submenu_visible_changed();
    void submenu_x_changed();
    void submenu_y_changed();
    void board_cursor_changed();
    void board_width_changed();
    void board_height_changed();
    void line_height_changed();

private:
    AppWindow();
    bool build(std::string& error);
    void watch_board_area();
    void check_board_size();
    void report_board_size();
    QColor table_colour() const;  // the board area's colour, shown while no board is drawn
    void keep_size_limited();
    void limit_size();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void follow_window_size();

    template <typename T>
    void assign(T& field, const T& value, void (AppWindow::*changed)());

    std::unique_ptr<QQmlEngine> engine_;
    QQuickWindow* window_ = nullptr;     // owned by this object
    QQuickItem* key_scope_ = nullptr;
    QQuickItem* board_area_ = nullptr;
    ImageItem* board_image_item_ = nullptr;  // shows board_image_
    ImageItem* drag_layer_item_ = nullptr;   // shows drag_layer_image_
    BoardPointerArea* board_pointer_ = nullptr;
    // Board size last reported through board_resized.
    float seen_board_width_ = 0;
    float seen_board_height_ = 0;
    bool size_check_pending_ = false;
    // What the graphics can draw, found before the window was made.
    window_limits::Graphics graphics_;
    bool size_limited_ = false;  // keep_size_limited() has run

    bool can_deal_ = false;
    bool can_redo_ = false;
    bool can_restart_ = false;
    bool can_undo_ = false;
    QStringList game_names_;
    int chooser_index_ = 0;
    bool chooser_visible_ = false;
    QString message_text_;
    bool message_visible_ = false;
    float drag_layer_height_ = 0;
    QImage drag_layer_image_;
    bool drag_layer_visible_ = false;
    float drag_layer_width_ = 0;
    float drag_layer_x_ = 0;
    float drag_layer_y_ = 0;
    QImage board_image_;
    bool fullscreen_ = false;
    QString window_title_ = QStringLiteral("Vornelle Solitaire");
    QString score_text_ = QStringLiteral("0");
    bool shortcuts_visible_ = false;
    bool show_score_ = true;
    bool show_statusbar_ = true;
    bool show_toolbar_ = true;
    QString stats_best_;
    QString stats_game_;
    QString stats_percentage_;
    QString stats_total_;
    bool stats_visible_ = false;
    QString stats_wins_;
    QString stats_worst_;
    QString status_message_;
    QString time_text_ = QStringLiteral("00:00:00");
    int open_menu_index_ = -1;
    float menu_popup_x_ = 0;
    QString submenu_id_;
    bool submenu_visible_ = false;
    float submenu_x_ = 0;
    float submenu_y_ = 0;
    BoardCursor board_cursor_ = BoardCursor::Default;
    float line_height_ = 0;
    MenuListModel* menus_;
    MenuItemListModel* recent_items_;
    MenuItemListModel* card_style_items_;
    DialogButtonListModel* message_buttons_;

    ActionHandler action_;
    NotifyHandler board_cancel_;
    KeyHandler board_key_;
    PointHandler board_motion_;
    PressHandler board_press_;
    PointHandler board_release_;
    NotifyHandler board_resized_;
    ChooserHandler chooser_response_;
    ActionHandler dialog_response_;
    NotifyHandler shortcuts_close_;
    StatsHandler stats_response_;
};
