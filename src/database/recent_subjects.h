// The text of a recent horse as the viewer's menu shows it; the document's
// RememberSubject and OpenRecentHorse keep and open them.
#pragma once

#include <string>

namespace zelkova {

struct RecentHorse;

// The display name, or the planned foal's name of a pair.
std::string RecentHorseText(const RecentHorse& horse);

}  // namespace zelkova
