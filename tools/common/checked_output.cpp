#include "common/checked_output.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "common/locale_text.h"

namespace zelkova::tools {
namespace {

constexpr size_t kBufferBytes = 64 * 1024;

std::string g_buffer;
int g_error = 0;        // errno of the first failed write, 0 while none failed
bool g_reported = false;

// Ends the program by the signal a closed pipe sends, with its default
// action even where it was ignored or blocked.
[[noreturn]] void EndByBrokenPipe() {
  UseDefaultBrokenPipeSignal();
  ::raise(SIGPIPE);
  ::_exit(128 + SIGPIPE);  // not reached: the default action ends the program
}

// Writes the buffer to descriptor 1 and empties it; keeps the first error.
void WriteBuffer() {
  size_t done = 0;
  while (g_error == 0 && done < g_buffer.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, g_buffer.data() + done, g_buffer.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      g_error = n < 0 ? errno : EIO;
      if (g_error == EPIPE) EndByBrokenPipe();
    }
  }
  g_buffer.clear();
}

}  // namespace

void UseDefaultBrokenPipeSignal() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  ::sigemptyset(&action.sa_mask);
  ::sigaction(SIGPIPE, &action, nullptr);
  sigset_t pipe;
  ::sigemptyset(&pipe);
  ::sigaddset(&pipe, SIGPIPE);
  ::sigprocmask(SIG_UNBLOCK, &pipe, nullptr);
}

void WriteOutput(std::string_view bytes) {
  if (g_error != 0) return;  // the rest is lost anyway; the first reason stands
  g_buffer.append(bytes);
  if (g_buffer.size() >= kBufferBytes) WriteBuffer();
}

bool FlushOutput() {
  WriteBuffer();
  return g_error == 0;
}

int FinishOutput(int status) {
  if (FlushOutput()) return status;
  if (!g_reported)
    PrintMessage(Subst(_("cannot write the output: %1"), {ErrorText(g_error)}));
  g_reported = true;
  return 1;
}

}  // namespace zelkova::tools
