// zelkova-cli find: the lookup of the horse name dialog without a window.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cli_commands.h"
#include "cli_common.h"
#include "cli_output.h"
#include "format_text.h"
#include "common/command_line.h"
#include "common/locale_text.h"
#include "common/typed_name.h"
#include "database/candidate_sink.h"
#include "database/lookup.h"
#include "database/typed_lookup.h"
#include "platform/codec.h"

namespace zelkova::cli {

namespace {

// Converts the typed text to its stored form, collects candidate lines from one of two lookups and
// prints them, followed by the exact position. LookUp hides the difference between the lookups,
// RunFind filters and judges the lines, and PrintLines writes them in blocks. A name counts as
// found when there is an exact position or a line begins with the text; only when neither holds
// does --suggest start a second lookup for similar names. The exit status follows that finding,
// not the number of lines printed.
const char kFindDescription[] = N_(
    "Looks TEXT up in CATEGORY. TEXT is the beginning of a name, typed as\n"
    "in the name dialog: English in lower case (a capital first letter is\n"
    "taken as lower case), Japanese in katakana or hiragana, full or half\n"
    "width, '*' for the names written in kanji. Prints the candidates sorted\n"
    "by their Shift-JIS bytes, as the name dialog lists them, each as\n"
    "POSITION<TAB>NAME, then 'exact: POSITION' or 'exact: none'. The lookup\n"
    "stops at an exact name, as OK in the name dialog does, so longer names\n"
    "that begin with it may be missing. For a TEXT in kanji, digits or signs\n"
    "it lists, as OK does, every such name it meets up to the exact one or\n"
    "未登録, and after 未登録 those that begin with TEXT.\n"
    "\n"
    "--all lists every name that begins with TEXT, as the list shows them\n"
    "while typing: the exact name first, then the others sorted.\n"
    "--suggest lists only the names that begin with TEXT and adds, when none\n"
    "does, the names like it as POSITION<TAB>NAME<TAB>similar, nearest first\n"
    "(at most 20), compared with small and large kana taken as the same,\n"
    "ｰ, ･ and blanks left out and ｳﾞ read as ﾌﾞ (ｳﾞｧ ﾊﾞ, ｳﾞｨ ﾋﾞ, ｳﾞｪ ﾍﾞ, ｳﾞｫ ﾎﾞ):\n"
    "the names, or the beginnings of names, a few letters away from TEXT (1\n"
    "for a text of 2 to 5 characters, 2 up to 10, 3 beyond; two neighbours\n"
    "swapped count as one), whole names before beginnings.");
const char kFindFooter[] = N_(
    "Exit status 0 when a name begins with TEXT, 1 when none does (similar\n"
    "names or not) or the data directory is wrong, 2 for bad arguments.");

// The two flags are independent and can be given together: all chooses the lookup, suggest filters
// its lines and adds the similar names when nothing is left.
struct FindOptions {
  int category = 0;
  std::string typed;
  bool all = false;
  bool suggest = false;
  CommonOptions common;
};

using Lines = std::vector<std::pair<std::string, uint32_t>>;

// Prints candidate lines as POSITION<TAB>NAME, each followed by `tail`,
// in blocks of whole lines, so that a long list costs a few conversions,
// not one per line, and little memory.
void PrintLines(const CCliSession& session, const Lines& lines, const std::string& tail) {
  // The size is tested after a whole line has been added, so a block can pass the limit by part of
  // a line, but no line is split between two conversions.
  constexpr size_t kBlockBytes = 64 * 1024;
  std::string out;
  // A line " ABC" at position 12 is printed as 12, TAB, ABC and the tail. The test for an empty
  // line is needed because substr(1) on an empty string throws.
  for (const auto& [line, pos] : lines) {
    // Each line is a blank followed by the name.
    out += std::to_string(pos) + "\t" + EscapeText(line.substr(line.empty() ? 0 : 1)) + tail +
           "\n";
    if (out.size() >= kBlockBytes) {
      session.Print(out);
      out.clear();
    }
  }
  // Prints what is left below the block size; for an empty list that is an empty string.
  session.Print(out);
}

// The lines of the lookup; false when the data directory is wrong (the
// message printed).
bool LookUp(CCliSession& session, const FindOptions& o, const std::string& text, Lines* lines,
            uint32_t* exact) {
  CPedigreeDoc& doc = session.Doc();
  const auto category = static_cast<HorseCategory>(o.category);
  CCandidateVector candidates;
  if (!o.all) {
    *exact = doc.FindHorse(category, text, candidates);
    // FindHorse hands back only a position, so the notifier's flag is what tells a wrong directory
    // from a name that was not found.
    if (session.Notifier().m_bShown) return false;  // wrong directory, already said
    // Sorted on this path only. The other lookup delivers the exact name first and the rest in
    // order, which sorting here would undo.
    SortCandidateLines(candidates.m_lines);
  } else {
    // Unlike FindHorse, this lookup reports a wrong directory through its status, so the message
    // has to be requested here.
    const LookupResult result =
        ListNamesBeginningWith(TypedLookup{doc.Directories().m_strDataDir, category, text}, candidates);
    if (result.m_status == LookupStatus::kBadDirectory) {
      doc.ReportBadDirectory();
      return false;
    }
    *exact = result.m_nExact;
  }
  *lines = std::move(candidates.m_lines);
  return true;
}

int RunFind(const FindOptions& o) {
  const std::string& typed = o.typed;
  std::string text;
  if (typed.empty()) return Fail(_("TEXT must not be empty"), kExitUsage);
  // From here on text, the stored form, is used for lookups and comparisons, while typed is kept
  // for the messages.
  if (!tools::TypedNameToStored(typed, &text))
    return Fail(Subst(_("'%1' cannot be written in Shift-JIS"), {typed}), kExitUsage);

  CCliSession session(o.common);
  if (!session.Ok()) return kExitUsage;
  Lines lines;
  uint32_t exact = 0;
  if (!LookUp(session, o, text, &lines, &exact)) return kExitFailed;
  // Among the other names the lookup of OK lists every name it meets;
  // the suggestions begin with those that begin with the text, as the
  // list does.
  const auto beginsWith = [&](const auto& line) { return LineBeginsWith(text, line.first); };
  // Dropping these lines cannot change the result of the next line, which applies the same test,
  // and the exact position is held separately.
  if (o.suggest) std::erase_if(lines, [&](const auto& line) { return !beginsWith(line); });
  // Position 0 means that there is no exact name. The lookup may list names that do not begin with
  // the text, so a list with lines in it can still count as not found.
  const bool found = exact || std::any_of(lines.begin(), lines.end(), beginsWith);
  PrintLines(session, lines, "");
  // With --suggest and nothing found, the filter above has emptied the first list, so the similar
  // names are the only lines printed.
  if (!found && o.suggest) {
    CCandidateVector similar;
    const LookupResult result = ListSimilarNames(
        TypedLookup{session.Doc().Directories().m_strDataDir, static_cast<HorseCategory>(o.category),
                    text},
        similar);
    // This lookup reads the directory anew, so its status is checked even though the first lookup
    // succeeded.
    if (result.m_status == LookupStatus::kBadDirectory) {
      session.Doc().ReportBadDirectory();
      return kExitFailed;
    }
    PrintLines(session, similar.m_lines, "\tsimilar");
  }
  session.Print(exact ? "exact: " + std::to_string(exact) + "\n" : "exact: none\n");
  // A lost output is said first: the list was not seen either way.
  if (int status = FinishOutput(); status != kExitOk || found) return status;
  return Fail(Subst(_("no %1 name begins with '%2'"), {CategoryNoun(o.category), typed}),
              kExitFailed);
}

}  // namespace

RunCommand AddFind(CLI::App& app) {
  // Shared with the lambda returned below, because the parser fills the fields only after this
  // function has ended.
  auto o = std::make_shared<FindOptions>();
  CLI::App* command = AddCommand(app, "find", _("list the candidates for a typed name"),
                                 _(kFindDescription), _(kFindFooter));
  tools::AddCategoryArgument(*command, &o->category);
  // A required argument can still be given as an empty string, which is why RunFind tests for that
  // itself.
  tools::Required(command->add_option("TEXT", o->typed, _("the beginning of a name")));
  command->add_flag("--all", o->all, _("every name that begins with TEXT, the exact one first"));
  command->add_flag("--suggest", o->suggest, _("the names like TEXT when none begins with it"));
  AddCommonOptions(*command, &o->common);
  return [o] { return RunFind(*o); };
}

}  // namespace zelkova::cli
