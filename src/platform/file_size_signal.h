// Called first thing by every program: a write past the file-size limit
// (ulimit -f) then fails with EFBIG and takes the write's own error path
// (a message, nothing partial, an earlier file intact) instead of the
// SIGXFSZ signal ending the program silently with a cut file.
#pragma once

namespace zelkova {

void IgnoreFileSizeSignal();

}  // namespace zelkova
