// The lookup of OK: the exact name the user typed, with the candidate lines
// of the names that begin with it met on the way, over the files of one
// category (CCategoryFiles). The walk and its bounds on damaged files are
// in chain_walk.h; the lookups while typing (typed_lookup.h) go on past the
// exact name.
#pragma once

#include <cstdint>
#include <string>

#include "database/candidate_sink.h"

namespace zelkova {

class CCategoryFiles;

// Jumps through the index to the first byte's section of the name chain
// and walks it: the position of the record named `text` (stored form),
// or 0 when none is found. Each name met before it that begins with the
// text goes into `list` as " " + its display name with its position.
uint32_t FindHorseIn(CCategoryFiles& files, const std::string& text, ICandidateSink& list);

}  // namespace zelkova
