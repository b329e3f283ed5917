// The folder of the running program, from which a tool finds the files it
// was installed or built with (../share/locale, ../lib/zelkova): no path is
// built into a program, so it works where it was built, installed or
// unpacked.
#pragma once

#include <filesystem>

namespace zelkova::tools {

// The folder the running program is in, or an empty path when the system
// does not say.
std::filesystem::path ProgramFolder();

}  // namespace zelkova::tools
