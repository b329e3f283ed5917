// Shared pieces of the fuzz targets: a scratch directory per process, file
// writing, a notifier that records nothing, and the splitting of one input
// into the several files a target needs.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/notifier.h"

namespace zelkova::fuzz {

// Inputs hold their files one after another, separated by this marker.
// The seed generator writes it; the fuzzer keeps or breaks it at will.
inline constexpr std::string_view kPartSeparator = "|ZPART|";

inline std::vector<std::string_view> SplitParts(const uint8_t* data, size_t size,
                                                size_t maxParts) {
  std::vector<std::string_view> parts;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (parts.size() + 1 < maxParts) {
    size_t at = rest.find(kPartSeparator);
    if (at == std::string_view::npos) break;
    parts.push_back(rest.substr(0, at));
    rest.remove_prefix(at + kPartSeparator.size());
  }
  parts.push_back(rest);
  parts.resize(maxParts);  // missing parts are empty
  return parts;
}

inline std::string JoinParts(const std::vector<std::string>& parts) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += kPartSeparator;
    out += parts[i];
  }
  return out;
}

// A directory made once per process and removed at exit.
inline const std::string& ScratchDir() {
  static const std::string dir = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zelkova_fuzz_XXXXXX";
    if (!::mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    static std::string removeAtExit;
    removeAtExit = pattern;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(removeAtExit, ec);
    });
    return pattern;
  }();
  return dir;
}

// A subdirectory of the scratch directory, created on first use.
inline std::string ScratchSubdir(const char* name) {
  std::string dir = ScratchDir() + "/" + name;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

// Empties a directory without removing it.
inline void ClearDir(const std::string& dir) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    std::filesystem::remove_all(entry.path(), ec);
}

inline bool WriteFile(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += size_t(n);
  }
  ::close(fd);
  return done == bytes.size();
}

class CSilentNotifier : public INotifier {
 public:
  int MessageBox(const std::string&, const std::string&, unsigned) override {
    ++m_nMessages;
    return IDOK;
  }
  void Beep() override {}
  int m_nMessages = 0;
};

}  // namespace zelkova::fuzz
