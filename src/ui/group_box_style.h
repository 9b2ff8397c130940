#pragma once

class QWidget;

namespace ui {

// Draws the group boxes of `dialog` as its form places its items around them:
// the frame's top line through the middle of the title, which interrupts it,
// and the frame's other edges on the group's rectangle, in the look of the
// application's style. Styles such as Fusion draw the title above the frame
// instead, which puts the top line where the form puts the first control.
void PutGroupTitlesOnFrames(QWidget& dialog);

}  // namespace ui
