#pragma once

// Prints "shown <nanoseconds>" on standard output, the wall clock at the
// first paint of a top-level window, and then ends every event loop, so the
// program winds down the way it does when its window closes.
void ReportFirstPaintAndQuit();
