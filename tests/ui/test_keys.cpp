// Key routing: the key normaliser, the routing order as a table, and the
// same keys sent through the real window (X11-style control characters too).
#include "keys.h"
#include "window_fixture.h"

#include <QTest>

using keys::KeyContext;
using keys::KeyOutcome;
using keys::KeyPress;

// Lets QVariant hold these types, which addColumn and QFETCH need for the routing table. The macro
// has to stand at global scope and before its first use, so it cannot move into the namespace
// below.
Q_DECLARE_METATYPE(KeyPress)
Q_DECLARE_METATYPE(KeyContext)

namespace {

// Plain unsigned values, so that ctrl | shift is again an unsigned. The Qt enumerators would
// combine into a flags object, which is not the type of the modifiers column.
constexpr unsigned shift = Qt::ShiftModifier;
constexpr unsigned ctrl = Qt::ControlModifier;
constexpr unsigned alt = Qt::AltModifier;
constexpr unsigned meta = Qt::MetaModifier;

// Passes the length along, so a text holding a NUL character is compared in full instead of ending
// at it.
QString show_text(const std::u16string& text) {
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// What route_key decided, and the board keys it offered, in one line:
//   "action new-game", "board left false true | board", "reject", ...
QString route(const KeyPress& key, const KeyContext& context, bool board_answer = true) {
    QStringList out;
    const keys::KeyDecision d = keys::route_key(key, context, [&](std::string_view name, bool s, bool c) {
        out << QString("board %1 %2 %3")
                   .arg(QString::fromUtf8(name.data(), qsizetype(name.size())))
                   .arg(s ? "true" : "false")
                   .arg(c ? "true" : "false");
        return board_answer;
    });
    const QString id = QString::fromStdString(d.id);
    switch (d.outcome) {
        case KeyOutcome::Reject: out << "reject"; break;
        case KeyOutcome::Action: out << "action " + id; break;
        // The flag prints as 0 or 1, so "stats 0" carries false and "chooser 1 90" carries true
        // with row 90.
        case KeyOutcome::StatsResponse: out << QString("stats %1").arg(d.flag); break;
        case KeyOutcome::ShortcutsClose: out << "shortcuts_close"; break;
        case KeyOutcome::ChooserResponse: out << QString("chooser %1 %2").arg(d.flag).arg(d.index); break;
        case KeyOutcome::ChooserMove: out << QString("move %1").arg(d.index); break;
        case KeyOutcome::DialogResponse: out << "dialog " + id; break;
        case KeyOutcome::CloseMenus: out << "close_menus"; break;
        case KeyOutcome::BoardKey: out << "board"; break;
    }
    return out.join(" | ");
}

// Key code 0 leaves the normaliser with the text alone. Letter case and Shift can so be set
// independently, which the undo and redo rows need.
KeyPress k(char16_t c, unsigned modifiers = 0) {
    return keys::normalize_key(0, std::u16string(1, c), modifiers);
}

// The opposite of k: a key code without text, as arrows and function keys arrive.
KeyPress special(int qt_key, unsigned modifiers = 0) {
    return keys::normalize_key(qt_key, u"", modifiers);
}

}  // namespace

// The tests go up in layers: normalize_key alone, then route_key on normalised keys, then both
// behind a real window. The first two are tables, where Qt Test runs a slot once per row of the
// function with the same name plus _data. The window tests repeat a few of the same keys to show
// that properties and handlers are wired to the decisions.
class KeysTest : public QObject {
    Q_OBJECT

private slots:
    // Column names must match the QFETCH names in normalise(), and each row must fill the columns
    // in the order they are added here.
    void normalise_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<unsigned>("modifiers");
        QTest::addColumn<QString>("expected");
        // The typed parameters turn each cell into the type of its column. Qt Test checks the two
        // against each other when a row is filled.
        auto row = [](const char* name, int key, QString text, unsigned mods, QString expected) {
            QTest::newRow(name) << key << text << mods << expected;
        };
        row("return", Qt::Key_Return, "\r", 0, "\n");
        // Return and keypad Enter both become "\n", so the router needs no separate case for the
        // keypad.
        row("keypad enter", Qt::Key_Enter, "\r", Qt::KeypadModifier, "\n");
        row("escape", Qt::Key_Escape, "\x1b", 0, "\x1b");
        row("space", Qt::Key_Space, " ", 0, " ");
        // The NUL is built from a QChar because a string literal would end at it. The expected
        // space can come from the key code alone, as the text no longer says which key it was.
        row("ctrl space (X11 gives NUL)", Qt::Key_Space, QString(QChar(0)), ctrl, " ");
        // Keys without a character of their own get one from Unicode's private use range, which no
        // ordinary typed text contains. One text field can then stand for every key. Function keys
        // count upwards: F1 is 0xF704, so F11 is ten further, 0xF70E.
        row("up", Qt::Key_Up, "", 0, QString(QChar(0xF700)));
        row("down", Qt::Key_Down, "", 0, QString(QChar(0xF701)));
        row("left", Qt::Key_Left, "", ctrl, QString(QChar(0xF702)));
        row("right", Qt::Key_Right, "", 0, QString(QChar(0xF703)));
        row("f1", Qt::Key_F1, "", 0, QString(QChar(0xF704)));
        row("f11", Qt::Key_F11, "", 0, QString(QChar(0xF70E)));
        row("home", Qt::Key_Home, "", 0, QString(QChar(0xF729)));
        row("end", Qt::Key_End, "", 0, QString(QChar(0xF72B)));
        row("page up", Qt::Key_PageUp, "", 0, QString(QChar(0xF72C)));
        row("page down", Qt::Key_PageDown, "", 0, QString(QChar(0xF72D)));
        row("plain letter", Qt::Key_N, "n", 0, "n");
        row("shifted letter", Qt::Key_N, "N", shift, "N");
        // With Ctrl held, X11 sends a letter's place in the alphabet: n is the 14th, so 0x0e. It
        // must come back as "n", or as "N" when Shift is held too.
        row("X11 ctrl+n", Qt::Key_N, "\x0e", ctrl, "n");
        row("X11 ctrl+shift+n", Qt::Key_N, "\x0e", ctrl | shift, "N");
        row("X11 ctrl+z", Qt::Key_Z, "\x1a", ctrl, "z");
        row("X11 ctrl+shift+z", Qt::Key_Z, "\x1a", ctrl | shift, "Z");
        row("X11 ctrl+a", Qt::Key_A, "\x01", ctrl, "a");
        // These two do not follow the alphabet rule: adding 0x60 to 0x1f would give 0x7f, not a
        // slash. The expected character matches the key code instead.
        row("X11 ctrl+/", Qt::Key_Slash, "\x1f", ctrl, "/");
        row("X11 ctrl+?", Qt::Key_Question, "\x7f", ctrl | shift, "?");
        row("ctrl+letter without text", Qt::Key_D, "", ctrl, "d");
        row("ctrl+letter with its text", Qt::Key_H, "h", ctrl, "h");
        // Ctrl+[ carries the same character as Escape. If the text were trusted, this key would
        // close menus and dismiss dialogs.
        row("X11 ctrl+[ is not escape", Qt::Key_BracketLeft, "\x1b", ctrl, "[");
        // A key with neither text nor an entry of its own yields an empty text, not an error.
        row("unknown key", Qt::Key_F5, "", 0, "");
        row("accented letter", Qt::Key_Eacute, "é", 0, "é");
    }

    void normalise() {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(unsigned, modifiers);
        QFETCH(QString, expected);
        // The view points into text, which outlives the call. Its explicit size keeps the NUL of
        // the Ctrl+Space row, where a length found by searching for the end would be 0.
        const KeyPress press =
            keys::normalize_key(key, std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                         size_t(text.size())),
                                modifiers);
        QCOMPARE(show_text(press.text), expected);
        // The flags stay set even where the modifier has already shaped the text: Ctrl+Shift+N
        // gives "N" with shift and control both true.
        QCOMPARE(press.shift, bool(modifiers & shift));
        QCOMPARE(press.control, bool(modifiers & ctrl));
    }

    void modifiers_are_kept() {
        const KeyPress p = keys::normalize_key(Qt::Key_Left, u"", alt | meta);
        QVERIFY(p.alt && p.meta && !p.shift && !p.control);
    }

    void routing_data() {
        QTest::addColumn<KeyPress>("key");
        QTest::addColumn<KeyContext>("context");
        QTest::addColumn<QString>("expected");
        // The default context has no dialog, no open menu and no full screen. The others change
        // just the fields they are named for, so a row shows the effect of that one state.
        KeyContext plain;
        KeyContext stats;
        stats.stats_visible = true;
        KeyContext stats_and_chooser = stats;
        stats_and_chooser.chooser_visible = true;
        KeyContext shortcuts;
        shortcuts.shortcuts_visible = true;
        KeyContext chooser;
        chooser.chooser_visible = true;
        chooser.game_count = 91;
        KeyContext chooser_last = chooser;
        // 91 games are numbered 0 to 90, so 90 is the last row.
        chooser_last.chooser_index = 90;
        KeyContext chooser_empty;
        chooser_empty.chooser_visible = true;
        KeyContext message;
        message.message_visible = true;
        KeyContext menu;
        menu.open_menu_index = 2;
        KeyContext full;
        full.fullscreen = true;
        KeyContext full_menu = full;
        full_menu.open_menu_index = 0;
        const KeyPress esc = special(Qt::Key_Escape), ret = special(Qt::Key_Return);
        auto row = [](const char* name, KeyPress key, KeyContext context, QString expected) {
            QTest::newRow(name) << key << context << expected;
        };
        // Dialogs answer their own keys and nothing else.
        row("stats escape", esc, stats, "stats 0");
        row("stats return", ret, stats, "stats 0");
        row("stats f11", special(Qt::Key_F11), stats, "reject");
        row("stats ctrl+n", k(u'n', ctrl), stats, "reject");
        // With both flags up the statistics dialog answers, which agrees with its host lying above
        // the chooser's.
        row("stats before chooser", esc, stats_and_chooser, "stats 0");
        row("shortcuts escape", esc, shortcuts, "shortcuts_close");
        row("shortcuts return", ret, shortcuts, "shortcuts_close");
        row("shortcuts left", special(Qt::Key_Left), shortcuts, "reject");
        row("chooser escape", esc, chooser, "chooser 0 0");
        row("chooser return", ret, chooser_last, "chooser 1 90");
        // Moves stop at the ends instead of wrapping: up from 0 stays 0, and down from 90 would be
        // 91 but is held at 90.
        row("chooser up at 0", special(Qt::Key_Up), chooser, "move 0");
        row("chooser down", special(Qt::Key_Down), chooser, "move 1");
        row("chooser down at the last row", special(Qt::Key_Down), chooser_last, "move 90");
        row("chooser up", special(Qt::Key_Up), chooser_last, "move 89");
        // With no games the last row is 0 - 1 = -1, so the limit turns the move into -1, no row at
        // all.
        row("chooser down with no games", special(Qt::Key_Down), chooser_empty, "move -1");
        row("chooser ctrl+n", k(u'n', ctrl), chooser, "reject");
        row("message return", ret, message, "dialog default");
        row("message escape", esc, message, "dialog dismiss");
        row("message space", special(Qt::Key_Space), message, "reject");
        row("message f1", special(Qt::Key_F1), message, "reject");
        // Window-wide keys.
        row("f11", special(Qt::Key_F11), plain, "action fullscreen");
        // F11 pays no heed to modifiers. F1 does, and Ctrl outranks Shift: Ctrl+Shift+F1 opens the
        // shortcuts, not the help for the game.
        row("ctrl+alt+f11", special(Qt::Key_F11, ctrl | alt), plain, "action fullscreen");
        row("f1", special(Qt::Key_F1), plain, "action help");
        row("shift+f1", special(Qt::Key_F1, shift), plain, "action help-game");
        row("ctrl+f1", special(Qt::Key_F1, ctrl), plain, "action shortcuts");
        row("ctrl+shift+f1", special(Qt::Key_F1, ctrl | shift), plain, "action shortcuts");
        row("escape", esc, plain, "reject");
        // Escape undoes one layer at a time: an open menu first, then full screen, and with
        // neither it is rejected.
        row("escape with a menu open", esc, menu, "close_menus");
        row("escape in full screen", esc, full, "action fullscreen");
        row("escape in full screen with a menu", esc, full_menu, "close_menus");
        row("f11 with a menu open", special(Qt::Key_F11), menu, "action fullscreen");
        // Board keys.
        row("left", special(Qt::Key_Left), plain, "board left false false | board");
        row("ctrl+left", special(Qt::Key_Left, ctrl), plain, "board left false true | board");
        row("shift+up", special(Qt::Key_Up, shift), plain, "board up true false | board");
        row("right", special(Qt::Key_Right), plain, "board right false false | board");
        row("down", special(Qt::Key_Down), plain, "board down false false | board");
        row("home", special(Qt::Key_Home), plain, "board home false false | board");
        row("end", special(Qt::Key_End), plain, "board end false false | board");
        row("page up", special(Qt::Key_PageUp), plain, "board page-up false false | board");
        row("page down", special(Qt::Key_PageDown), plain, "board page-down false false | board");
        row("space", special(Qt::Key_Space), plain, "board space false false | board");
        // Unlike Ctrl+Return, Ctrl+Space is not even offered to the board: a bare "reject" means
        // that the callback did not run.
        row("ctrl+space", special(Qt::Key_Space, ctrl), plain, "reject");
        row("return", ret, plain, "board activate false false | board");
        row("ctrl+return", special(Qt::Key_Return, ctrl), plain, "board activate false true | board");
        row("enter", special(Qt::Key_Enter, Qt::KeypadModifier), plain, "board activate false false | board");
        row("ctrl+a", k(u'a', ctrl), plain, "board select-all false true | board");
        // Goes through the control character, so it covers both steps: 0x01 becomes "A", and with
        // Shift the board is asked for deselect-all instead of select-all.
        row("ctrl+shift+a", keys::normalize_key(Qt::Key_A, u"\x01", ctrl | shift), plain,
            "board deselect-all true true | board");
        row("a", k(u'a'), plain, "reject");
        // Alt or Meta keeps an arrow from the board. Alt does not stop the Ctrl shortcuts, as the
        // ctrl+alt+n row shows.
        row("alt+left", special(Qt::Key_Left, alt), plain, "reject");
        row("meta+left", special(Qt::Key_Left, meta), plain, "reject");
        // An open menu blocks the board keys but not F11 or the Ctrl shortcuts, which have rows of
        // their own with a menu open.
        row("arrows with a menu open", special(Qt::Key_Left), menu, "reject");
        // Ctrl shortcuts.
        row("ctrl+n", k(u'n', ctrl), plain, "action new-game");
        row("n", k(u'n'), plain, "reject");
        // A capital N without Shift is no match, so here the case of the text counts. For z it
        // does not: the Shift flag alone picks redo, and either case without Shift is undo.
        row("ctrl+N", k(u'N', ctrl), plain, "reject");
        row("ctrl+z", k(u'z', ctrl), plain, "action undo");
        row("ctrl+shift+z", k(u'z', ctrl | shift), plain, "action redo");
        row("ctrl+shift+Z", k(u'Z', ctrl | shift), plain, "action redo");
        row("ctrl+Z without shift", k(u'Z', ctrl), plain, "action undo");
        row("ctrl+o", k(u'o', ctrl), plain, "action select-game");
        row("ctrl+w", k(u'w', ctrl), plain, "action close");
        row("ctrl+q", k(u'q', ctrl), plain, "action close");
        row("ctrl+d", k(u'd', ctrl), plain, "action deal");
        row("ctrl+h", k(u'h', ctrl), plain, "action hint");
        row("ctrl+?", k(u'?', ctrl | shift), plain, "action shortcuts");
        row("ctrl+/", k(u'/', ctrl), plain, "action shortcuts");
        row("ctrl+alt+n", k(u'n', ctrl | alt), plain, "action new-game");
        row("ctrl+x", k(u'x', ctrl), plain, "reject");
        row("ctrl+n with a menu open", k(u'n', ctrl), menu, "action new-game");
        row("X11 ctrl+n", keys::normalize_key(Qt::Key_N, u"\x0e", ctrl), plain, "action new-game");
        row("X11 ctrl+shift+z", keys::normalize_key(Qt::Key_Z, u"\x1a", ctrl | shift), plain, "action redo");
    }

    void routing() {
        QFETCH(KeyPress, key);
        QFETCH(KeyContext, context);
        QFETCH(QString, expected);
        QCOMPARE(route(key, context), expected);
    }

    // Refusing is not the same as rejecting: the key moves on to the next step, and the outcome is
    // a reject because nothing later wants it.
    void board_refusal_falls_through_to_shortcuts() {
        // Ctrl+A that the board does not take goes on to the Ctrl shortcuts,
        // which have no "a": rejected.
        QCOMPARE(route(k(u'a', ctrl), {}, false), QString("board select-all false true | reject"));
        QCOMPARE(route(special(Qt::Key_Left), {}, false), QString("board left false false | reject"));
        // Without any board callback routing must not try to call it, and the result is the same
        // as a refusal.
        QCOMPARE(keys::route_key(k(u'a', ctrl), {}, nullptr).outcome, KeyOutcome::Reject);
    }

    // The same routing through the real window.
    void window_keys() {
        WindowFixture f;
        f.show();
        f.key(Qt::Key_N, Qt::ControlModifier, QString(QChar(0x0e)));
        QVERIFY(f.last_key_accepted);
        f.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, QString(QChar(0x1a)));
        f.key(Qt::Key_Left, Qt::ControlModifier);
        f.key(Qt::Key_Enter, Qt::KeypadModifier, "\r");
        f.key(Qt::Key_X, Qt::ControlModifier, QString(QChar(0x18)));
        // last_key_accepted tells about the latest key alone, so each check has to follow its key
        // directly. Ctrl+X has no shortcut and leaves no entry in the log either.
        QVERIFY(!f.last_key_accepted);
        QCOMPARE(f.calls, (QStringList{"action new-game", "action redo", "board_key left false true",
                                       "board_key activate false false"}));
    }

    void window_without_board_handler() {
        WindowFixture f;
        f.show();
        // Takes away the board handler. Keys meant for the board then count as not accepted, just
        // as route_key behaves with a null callback.
        f.app().on_board_key(nullptr);
        f.key(Qt::Key_A, Qt::ControlModifier, QString(QChar(0x01)));
        QVERIFY(!f.last_key_accepted);
        f.key(Qt::Key_Left);
        QVERIFY(!f.last_key_accepted);
        QVERIFY(f.calls.isEmpty());
    }

    void escape_sequence_with_menu_and_full_screen() {
        WindowFixture f;
        f.show();
        f.app().set_open_menu_index(1);
        // This handler really switches full screen as well as logging, because the later Escapes
        // depend on the window's current state.
        f.app().on_action([&](const QString& id) {
            f.calls << "action " + id;
            if (id == "fullscreen")
                f.app().set_fullscreen(!f.app().fullscreen());
        });
        f.key(Qt::Key_F11);
        QCOMPARE(f.app().fullscreen(), true);
        QCOMPARE(f.app().open_menu_index(), 1);  // the menu stays open
        f.key(Qt::Key_Escape, {}, "\x1b");
        // The first Escape closes the menu and leaves full screen on; the second sends the action,
        // and the third finds nothing to undo. The log therefore holds two actions, one from F11
        // and one from the second Escape.
        QCOMPARE(f.app().open_menu_index(), -1);
        QCOMPARE(f.app().fullscreen(), true);
        f.key(Qt::Key_Escape, {}, "\x1b");
        QCOMPARE(f.app().fullscreen(), false);
        f.key(Qt::Key_Escape, {}, "\x1b");
        QVERIFY(!f.last_key_accepted);
        QCOMPARE(f.calls, (QStringList{"action fullscreen", "action fullscreen"}));
    }

    void window_dialog_keys() {
        WindowFixture f;
        f.show();
        f.app().set_game_names(QStringList(91, "game"));
        // One row above the last, so three presses of Down test the stop: 90, 90, 90. The moves
        // change the property directly and leave no entry in the log.
        f.app().set_chooser_index(89);
        f.app().set_chooser_visible(true);
        f.key(Qt::Key_Down);
        f.key(Qt::Key_Down);
        f.key(Qt::Key_Down);
        QCOMPARE(f.app().chooser_index(), 90);
        f.key(Qt::Key_Return, {}, "\r");
        // Each flag is lowered before the next goes up, so one dialog at a time decides about the
        // keys.
        f.app().set_chooser_visible(false);
        f.app().set_message_visible(true);
        f.key(Qt::Key_Space, {}, " ");
        // Space would be a board key in the plain window. The message dialog turns it away, and
        // the log shows that the board was not asked.
        QVERIFY(!f.last_key_accepted);
        f.key(Qt::Key_Escape, {}, "\x1b");
        f.app().set_message_visible(false);
        f.app().set_stats_visible(true);
        f.key(Qt::Key_N, Qt::ControlModifier, QString(QChar(0x0e)));
        QVERIFY(!f.last_key_accepted);
        // Return answers the statistics dialog with false, the same as Escape would, so it merely
        // closes and confirms nothing.
        f.key(Qt::Key_Return, {}, "\r");
        f.app().set_stats_visible(false);
        f.app().set_shortcuts_visible(true);
        f.key(Qt::Key_Escape, {}, "\x1b");
        QCOMPARE(f.calls, (QStringList{"chooser_response true 90", "dialog_response dismiss",
                                       "stats_response false", "shortcuts_close"}));
    }

    void close_menus_gives_the_focus_back() {
        WindowFixture f;
        f.show();
        f.app().set_open_menu_index(0);
        f.app().set_submenu_visible(true);
        // Moves the focus away first. Otherwise keyScope might hold it already, and the last check
        // would pass even if close_menus did nothing about focus.
        f.item("boardArea")->forceActiveFocus();
        f.app().close_menus();
        QCOMPARE(f.app().open_menu_index(), -1);
        QCOMPARE(f.app().submenu_visible(), false);
        QCOMPARE(f.quick()->activeFocusItem(), f.item("keyScope"));
    }
};

QTEST_MAIN(KeysTest)
#include "test_keys.moc"
