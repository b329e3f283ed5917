// Standard output of a tool, every write checked.
//
// All the output goes through one buffer written to file descriptor 1
// with write(2), so that the first failure is kept with its errno and
// nothing else writes around it. At the end (FinishOutput) the buffer is
// written out; a failure anywhere is reported once as "PROGRAM: cannot
// write the output: REASON" with exit status 1, whatever the command and
// the format.
//
// A closed pipe ends the program quietly by SIGPIPE (status 141 in a
// shell), as a reader such as `head` expects, also when the parent had
// the signal ignored or blocked: UseDefaultBrokenPipeSignal restores the
// default at the start, and a write that still gets EPIPE raises it.
#pragma once

#include <string_view>

namespace zelkova::tools {

// SIGPIPE to its default action and unblocked; called first thing.
void UseDefaultBrokenPipeSignal();

// Appends `bytes` to the output (written when the buffer is full).
void WriteOutput(std::string_view bytes);

// Writes out what the buffer holds; false when any write so far failed.
bool FlushOutput();

// FlushOutput at the end of a command: `status` when everything reached
// standard output; otherwise the message (once) on standard error and 1.
int FinishOutput(int status);

}  // namespace zelkova::tools
