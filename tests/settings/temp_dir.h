// A temporary directory for one test, removed with everything in it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zelkova {

// Owns a uniquely named directory from construction to destruction, uncopyable because two owners
// would both remove the same tree, while the free functions beside it write and read whole files
// as raw bytes.
class CTempDir {
 public:
  CTempDir() {
    std::string tmpl = ::testing::TempDir() + "zelkova_settings_XXXXXX";
    // mkdtemp fills in the X characters in place. The path is kept only on success, so an empty
    // one tells the destructor there is nothing to remove.
    if (::mkdtemp(tmpl.data()) != nullptr) m_strPath = tmpl;
    EXPECT_FALSE(m_strPath.empty()) << "mkdtemp failed";
  }
  ~CTempDir() {
    // Takes a failed removal's error, which would otherwise be thrown out of the destructor.
    std::error_code ec;
    if (!m_strPath.empty()) std::filesystem::remove_all(m_strPath, ec);
  }
  CTempDir(const CTempDir&) = delete;
  CTempDir& operator=(const CTempDir&) = delete;
  const std::string& Path() const { return m_strPath; }

 private:
  std::string m_strPath;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace zelkova
