#pragma once

#include <thread>

namespace app {

// Two slow loads stand between the start of the process and the first frame
// of the main dialog, and neither needs the window toolkit: mapping the Oracle
// client library, and fontconfig reading its configuration and font caches,
// which the toolkit does on the first text it lays out. Each runs on a thread
// of its own from construction on, while the toolkit connects to the display.
// Only the loading moves: OCIInitialize and every other client call stay on
// the user-interface thread, after WaitForClient.
//
// Where a thread cannot be started, that load simply happens later, where it
// always did, on first use.
class StartupPreload {
public:
    StartupPreload() noexcept;
    ~StartupPreload();

    StartupPreload(const StartupPreload&) = delete;
    StartupPreload& operator=(const StartupPreload&) = delete;

    // Returns once the client library has been looked for, loaded or not.
    void WaitForClient() noexcept;
    // Returns once the font configuration has been read; to be called before
    // the first text is laid out, so that the toolkit does not read it a
    // second time beside the preload.
    void WaitForFonts() noexcept;

private:
    std::thread client_;
    std::thread fonts_;
};

}  // namespace app
