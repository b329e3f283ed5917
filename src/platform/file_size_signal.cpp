/*
 * Sets a process-wide disposition, which programs started later through exec inherit.
 */
#include "platform/file_size_signal.h"

#include <signal.h>

namespace zelkova {

void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

}  // namespace zelkova
