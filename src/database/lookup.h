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
// Among the other names (digits, signs, kanji) the walk lists every name
// it meets up to the exact one or 未登録, whatever it begins with; when it
// ends at 未登録, the names after it that begin with the text (for "*",
// the key 漢, all of them) follow, and the result is 0 even if one of
// them is the exact name.
uint32_t FindHorseIn(CCategoryFiles& files, const std::string& text, ICandidateSink& list);

// Whether a candidate line that FindHorseIn listed for `text` (a blank and
// the name) is of a name that begins with the text: every line of a walk
// of a sorted section is; among the other names those that begin with it,
// and for "*" all.
bool LineBeginsWith(const std::string& text, const std::string& line);

}  // namespace zelkova
