import QtQuick
import Vornelle

// Host of the message dialog: covers the whole window and swallows every pointer
// event and hover, so nothing below reacts while it is shown. It never
// takes the keyboard focus; the window's key routing answers its keys.
DialogBlocker {
}
