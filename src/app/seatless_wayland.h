#pragma once

namespace app {

// Qt's Wayland input method asks the compositor's first seat for the text input of an
// empty focused field, and dereferences a null seat where the compositor offers text
// input but no seat at all, as a headless weston does: zel's dialog, which gives its
// empty Database field the focus, ended with SIGSEGV there. The fault is Qt's
// (QWaylandInputDevice::textInput() on a null device, Qt 6.4). Where Qt would connect to
// such a compositor and no input method is chosen, this chooses Qt's compose input
// context, which needs no seat; with no seat there is no keyboard to lose anything to.
// To be called before the application object exists; children started later, on the
// same compositor, inherit the choice.
void AvoidQtsSeatlessTextInput(int argc, char** argv);

}  // namespace app
