/*
 * Supplies the About message as one fixed string: the adjacent literals join at compile time, so
 * only the written "\n" marks break lines, and a paragraph split over several literals stays
 * whole.
 */
#include "dialogs.h"

namespace dialogs {

QString about_text() {
    return QStringLiteral(
        "Vornelle Solitaire 0.5.0\n"
        "\n"
        "Ninety-one games of patience on one green table: pick one from Select Game, "
        "play it with the mouse, a touch screen or the keyboard, and undo as far back as you like.\n"
        "\n"
        "The rules of every game are a short script that the program reads when the game is chosen. "
        "Hints, statistics and the options of each game are kept between sessions.\n"
        "\n"
        "The help pages describe each game; Credits names the people and the fonts behind the program.");
}

}  // namespace dialogs
