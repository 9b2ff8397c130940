#pragma once

// Prints "shown <nanoseconds>" on standard output, the wall clock once the
// first frame of a top-level window has been drawn whole (the window and all
// its children painted and handed to the platform), then, a second later,
// "resident <KiB>", the resident memory, and then ends every event loop, so
// the program winds down the way it does when its window closes.
void ReportFirstFrameAndQuit();
