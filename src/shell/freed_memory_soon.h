// The one timer that hands the memory of a closed dialog back to the
// system (platform/freed_memory.h): a dialog with a long list (the name
// search, the family lists) frees its lines and the view's layout of them
// when it goes, and the freed pages go back kReleaseDelay ms after the
// last such dialog, once the window has shown what follows it.
#pragma once

// From the last call to the freed memory handed back.
inline constexpr int kReleaseDelay = 100;  // ms

// Starts the timer again (or for the first time): ReleaseFreedMemory runs
// kReleaseDelay ms after the last call. Does nothing without an application.
void ReleaseFreedMemorySoon();
