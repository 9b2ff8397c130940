#pragma once

#include <chrono>

namespace app {

// Ends the process with status 0 unless it has ended by itself within `limit`.
// zel arms it once the dialog has closed and saved its settings, when only
// the desktop connection is left to take down. Qt 6.4's Wayland platform can
// hang there for good: when its default-queue event thread is told to stop
// just as it wakes for a read that the main thread prepared for it, it leaves
// without cancelling that read, and the frame-queue event thread then waits
// in wl_display_read_events for it while the main thread waits for that
// thread. The user's window is long gone by then, so the process just ends.
void EndWithin(std::chrono::seconds limit) noexcept;

}  // namespace app
