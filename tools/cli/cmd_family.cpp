// zelkova-cli offspring, siblings and family: a horse's family with the
// race figures of each horse, read from the record files, the race-record
// files and the graded-race files as the viewer's family lists read them.
#include <cstdio>
#include <memory>
#include <string>

#include "cli_commands.h"
#include "cli_common.h"
#include "cli_output.h"
#include "common/command_line.h"
#include "common/locale_text.h"
#include "database/db_format.h"
#include "format_family.h"
#include "platform/codec.h"
#include "records/family_records.h"

namespace zelkova::cli {
namespace {

// Registers three subcommands that share one options struct and one run function; the listing
// value stored at registration picks the reader and the formatters. A run chooses the output
// format, refuses impossible categories, opens the session, selects the horse, reads the list,
// checks its status and prints it, and a step that fails ends the run with its exit status. The
// three readers return different types, but each carries a status and the names of unopened files,
// so one status check and one print template serve them all. Unopened files are reported ahead of
// the list and leave the exit status alone.
constexpr int kDefaultDepth = 3;

// Kept apart from the three descriptions because AddListing joins it to each of them; a change
// here shows in the help of all three subcommands.
const char kFiguresText[] = N_(
    "Each horse comes with its race record's career starts and wins and its\n"
    "wins in graded races (ＧⅠ, ＧⅡ, ＧⅢ, 地方), from the race-record and\n"
    "graded-race directories ('-' when no race record holds the horse).\n"
    "Names are escaped: TAB \\t, CR \\r, LF \\n, another control byte or a\n"
    "byte that is no Shift-JIS character \\xNN, \\ \\\\.");
const char kFamilyFooter[] = N_(
    "Exit status 0 on success (a race-record or graded-race file that cannot\n"
    "be opened is named on standard error, its horses without figures), 1\n"
    "when the horse is not found or the data directory is wrong, 2 for bad\n"
    "arguments.");

const char kOffspringDescription[] = N_(
    "Lists the offspring of the stallion or broodmare at record position N,\n"
    "or of the one named TEXT: every record of the three record files whose\n"
    "sire or dam it is, by year. One line per horse:\n"
    "CATEGORY<TAB>POSITION<TAB>NAME<TAB>YEAR<TAB>OTHER<TAB>OTHER_POSITION\n"
    "<TAB>STARTS<TAB>WINS<TAB>GRADED_WINS (OTHER: the dam of a stallion's\n"
    "foal, the sire of a mare's), then 'offspring N starters M winners K'.");
const char kSiblingsDescription[] = N_(
    "Lists the siblings of the horse at record position N, or of the horse\n"
    "named TEXT, in CATEGORY: the other records out of its dam, by year.\n"
    "Lines as offspring prints them (OTHER: the sire), then FULL ('full'\n"
    "for the same sire, 'half'); then 'siblings N full F'.");
const char kFamilyDescription[] = N_(
    "Lists the female family of the broodmare at record position N, or of\n"
    "the one named TEXT: her offspring, and below each daughter with a\n"
    "broodmare record that daughter's offspring, D generations deep (1 to\n"
    "4, default 3). One line per horse, each mare followed by her offspring:\n"
    "GENERATION<TAB> and the fields of offspring (OTHER: the sire), then\n"
    "MARK ('repeated' for the mare named again by a descendant, in damaged\n"
    "files; '-' otherwise); then 'family N generations D'.");

// Besides picking the reader in RunFamily, the value decides which categories are refused there
// and whether AddListing offers --depth.
enum class Listing { kOffspring, kSiblings, kFamily };

// The parser writes into these fields through the pointers AddListing hands out, so the object
// must stay at its address until the command has run. The shared pointer captured by the returned
// lambda keeps it alive.
struct FamilyOptions {
  Listing listing = Listing::kOffspring;
  int category = 0;
  // Only the family listing offers an option for it and reads it; the other two leave the default
  // untouched.
  int depth = kDefaultDepth;
  std::string format;
  CommonOptions common;
};

// Says which files gave no figures, each kind with its directory, or in
// one line that the directory is not set or is none; the list itself is
// still printed.
void ReportUnopened(const std::vector<std::string>& files, const CCliSession& session) {
  std::string names[2];  // race-record files, graded-race files
  for (const std::string& f : files) {
    // The test is case-sensitive, and a name with any other ending counts as a race-record file.
    // The files A.GRD, B.GRD and C give "A.GRD, B.GRD" in names[1] and "C" in names[0].
    std::string& list = names[f.ends_with(".GRD") ? 1 : 0];
    list += (list.empty() ? "" : ", ") + SjisToUtf8(f);
  }
  // The arrays dirs, paths, kinds and names share one index, 0 for race records and 1 for graded
  // races, so their entries must keep the same order.
  const CCliSession::Directory dirs[2] = {CCliSession::Directory::kRaceRecords,
                                          CCliSession::Directory::kGradedRaces};
  const std::string* paths[2] = {&session.Doc().Directories().m_strSeisekiDir,
                                 &session.Doc().Directories().m_strG1Dir};
  const char* kinds[2] = {N_("race-record directory"), N_("graded-race directory")};
  for (int k = 0; k < 2; ++k) {
    // The order of the two tests matters: a kind without unopened files is passed over before its
    // directory is looked at, so nothing is said about a directory no horse needed. When the
    // directory itself is reported, the message naming the files is left out.
    if (names[k].empty() || session.ReportUnusableRaceDirectory(dirs[k])) continue;
    // The returned status is dropped on purpose: missing figures do not make the command fail.
    Fail(Subst(_("cannot open %1 in the %2 '%3': the race figures it holds are not shown"),
               {names[k], _(kinds[k]), SjisToUtf8(*paths[k])}),
         kExitOk);
  }
}

// kOk, or the message for the caller's status.
int Refused(FamilyStatus status, CCliSession& session, int category, uint32_t pos) {
  // Callers test the result as a condition, so kExitOk has to stay zero. Only kNoRecord leaves the
  // switch and reaches the message below it.
  switch (status) {
    case FamilyStatus::kOk: return kExitOk;
    case FamilyStatus::kBadDirectory:
      session.Doc().ReportBadDirectory();  // the notifier names the directory
      return kExitFailed;
    case FamilyStatus::kNoRecord: break;
  }
  // The category indexes the table of record file names, so it must be a valid HorseCategory
  // value.
  return Fail(Subst(_("there is no record at position %1 of %2"),
                    {std::to_string(pos), dbformat::kRecordFile[category]}),
              kExitFailed);
}

// Prints the text, csv or json form of `list` and finishes the output.
template <class List>
int PrintList(CCliSession& session, OutputFormat format, const List& list,
              std::string (*text)(const List&), std::string (*csv)(const List&),
              std::string (*json)(const List&)) {
  // Needs a member unopenedFiles in every List type. The three function pointers take that same
  // type, so a formatter of another listing does not compile here.
  ReportUnopened(list.unopenedFiles, session);
  // Only the formatter of the chosen format is called; the other two pointers are not used.
  if (format == OutputFormat::kJson)
    PrintJson(json(list));
  else
    session.Print(format == OutputFormat::kCsv ? csv(list) : text(list));
  // The exit status comes from the output alone, even when ReportUnopened has named files.
  return FinishOutput();
}

// Format and category are checked before the session is opened, so a wrong argument gives status 2
// whatever the state of the data directory.
int RunFamily(const FamilyOptions& o) {
  OutputFormat format;
  if (!ChooseOutputFormat(o.format, o.common.sjis, &format)) return kExitUsage;
  // Checked here and not in the parser, because the category argument is registered the same way
  // for siblings, which does accept a horse in training.
  if (o.listing == Listing::kOffspring && o.category == kInTraining)
    return Fail(_("a horse in training has no offspring: sires are stallions and dams broodmares"),
                kExitUsage);
  // ReadFemaleFamily takes a position but no category, so this check is what ties the position to
  // the broodmare file.
  if (o.listing == Listing::kFamily && o.category != kBroodmare)
    return Fail(_("a female family is a broodmare's: give CATEGORY broodmare"), kExitUsage);
  CCliSession session(o.common);
  if (!session.Ok()) return kExitUsage;
  uint32_t pos = 0;
  if (int status = SelectHorse(session, o.category, o.common, &pos); status != kExitOk)
    return status;
  const FamilyDirectories dirs = DirectoriesOf(session.Doc());
  const HorseCategory category = static_cast<HorseCategory>(o.category);
  // Two cases return from inside the switch; the family listing breaks out and is handled after
  // it.
  switch (o.listing) {
    case Listing::kOffspring: {
      const OffspringList list = ReadOffspring(dirs, category, pos);
      if (int status = Refused(list.status, session, o.category, pos)) return status;
      return PrintList(session, format, list, OffspringText, OffspringCsv, OffspringJson);
    }
    case Listing::kSiblings: {
      const SiblingList list = ReadSiblings(dirs, category, pos);
      if (int status = Refused(list.status, session, o.category, pos)) return status;
      return PrintList(session, format, list, SiblingsText, SiblingsCsv, SiblingsJson);
    }
    case Listing::kFamily: break;
  }
  // The depth is not checked again: the parser has held it between kMinFamilyDepth and
  // kMaxFamilyDepth, and the default is 3.
  const FemaleFamily family = ReadFemaleFamily(dirs, pos, o.depth);
  if (int status = Refused(family.status, session, o.category, pos)) return status;
  return PrintList(session, format, family, FamilyText, FamilyCsv, FamilyJson);
}

// The subcommand of `listing` with the options all three share.
std::shared_ptr<FamilyOptions> AddListing(CLI::App& app, Listing listing, const char* name,
                                          const char* summary, const char* description,
                                          const char* columns) {
  // Shared, because both the parser's pointers and the lambda returned by the caller refer to the
  // object after this function has ended.
  auto o = std::make_shared<FamilyOptions>();
  o->listing = listing;
  // The joined description is a temporary that lives until the end of this statement, so its
  // c_str() must not be kept beyond it.
  CLI::App* command = AddCommand(app, name, summary,
                                 (std::string(_(description)) + "\n" + _(kFiguresText)).c_str(),
                                 _(kFamilyFooter));
  tools::AddCategoryArgument(*command, &o->category);
  AddHorseOptions(*command, &o->common);
  if (listing == Listing::kFamily)
    command->add_option("--depth", o->depth, _("generations below the mare, 1 to 4 (default 3)"))
        ->type_name("D")
        ->check(tools::NumberIn(kMinFamilyDepth, kMaxFamilyDepth));
  AddFormatOption(*command, &o->format, columns);
  AddCommonOptions(*command, &o->common);
  return o;
}

// The nine columns common to the three listings. Siblings adds one at the end, which makes ten;
// family puts one in front and two at the end, which makes twelve.
constexpr char kColumns[] =
    "category,position,name,year,other_name,other_position,starts,wins,graded_wins";

}  // namespace

// The lambda captures the shared pointer by value, so the options are read when the command runs,
// after parsing has filled them.
RunCommand AddOffspring(CLI::App& app) {
  auto o = AddListing(app, Listing::kOffspring, "offspring",
                      _("list a stallion's or a broodmare's offspring"), kOffspringDescription,
                      kColumns);
  return [o] { return RunFamily(*o); };
}

RunCommand AddSiblings(CLI::App& app) {
  auto o = AddListing(app, Listing::kSiblings, "siblings", _("list a horse's siblings"),
                      kSiblingsDescription, (std::string(kColumns) + ",full").c_str());
  return [o] { return RunFamily(*o); };
}

RunCommand AddFamily(CLI::App& app) {
  // The column text is built for this call only; it begins with generation and ends with
  // dam_position and repeated.
  auto o = AddListing(app, Listing::kFamily, "family", _("list a broodmare's female family"),
                      kFamilyDescription,
                      ("generation," + std::string(kColumns) + ",dam_position,repeated").c_str());
  return [o] { return RunFamily(*o); };
}

}  // namespace zelkova::cli
