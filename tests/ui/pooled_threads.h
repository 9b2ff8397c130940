#pragma once

// Painting a group box scales its frame on worker threads of Qt's global
// thread pool. The application object stops those workers as it goes, but
// they are detached threads that may still be ending when main() returns, and
// a worker's thread data, which it frees last, then looks leaked to
// LeakSanitizer. A test program calls this after its application object is
// gone, so that the leak check sees only what is truly left.
void AwaitPooledThreadsEnd();
