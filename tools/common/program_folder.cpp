/*
 * Finds the running executable's folder from the /proc/self/exe link, or an empty path on failure.
 */
#include "common/program_folder.h"

namespace zelkova::tools {

std::filesystem::path ProgramFolder() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self.parent_path();
}

}  // namespace zelkova::tools
