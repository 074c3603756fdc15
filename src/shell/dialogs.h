#pragma once
// Fixed texts of the message dialogs that are not built from the game:
// the About message.
#include <QString>

namespace dialogs {

// The About message: the product name and version on the first line, then
// three paragraphs, separated by blank lines.
QString about_text();

}  // namespace dialogs
