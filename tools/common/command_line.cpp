/*
 * Turns a tool's arguments into parsed options and a command, or into one error message and an
 * exit status. The arguments pass three stages: a scan for missing or surplus values, the CLI11
 * parse with its validators, and a check for left-over words, repeated options and missing ones.
 * The parse is set to let extras and repeats through, so that the last stage can name them. Marks
 * for required and repeatable options sit in process-wide lists, which must be filled before the
 * parse.
 */
#include "common/command_line.h"

#include <algorithm>
#include <memory>

#include "common/category_words.h"
#include "common/checked_output.h"
#include "common/locale_text.h"
#include "common/text_columns.h"
#include "database/name_fold.h"

namespace zelkova::tools {

const char* ProjectVersion() { return ZELKOVA_VERSION; }

namespace {

// The width of the name column of the help entries.
constexpr size_t kNameColumn = 24;

// The arguments and options given a mark: by Required, by Repeatable.
enum class Mark { kRequired, kRepeatable };
// One list per mark, indexed by the enum's value, so a third mark needs a larger array. The lists
// hold addresses and live as long as the process; nothing takes an entry out.
std::vector<const CLI::Option*>& Marked(Mark mark) {
  static std::vector<const CLI::Option*> options[2];
  return options[static_cast<int>(mark)];
}

bool IsMarked(const CLI::Option* option, Mark mark) {
  const auto& all = Marked(mark);
  return std::find(all.begin(), all.end(), option) != all.end();
}

bool IsRequired(const CLI::Option* option) { return IsMarked(option, Mark::kRequired); }
bool IsRepeatable(const CLI::Option* option) { return IsMarked(option, Mark::kRepeatable); }

std::string Joined(const std::vector<std::string>& items, const char* separator) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : separator) + item;
  return out;
}

// The help text of a program or command in the tools' layout.
class CHelpFormatter : public CLI::Formatter {
 public:
  // An option or argument whose group is empty is left out of the entries, and a heading is
  // printed only when it has entries.
  std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode) const override {
    std::string out;
    if (!app->get_description().empty()) out += WrapText(app->get_description(), kHelpColumns) + "\n";
    out += Usage(app, name) + "\n";
    const auto positionals = app->get_options([](const CLI::Option* o) {
      return o->get_positional() && !o->get_group().empty();
    });
    const auto options = app->get_options([](const CLI::Option* o) {
      return o->nonpositional() && !o->get_group().empty();
    });
    const auto commands = app->get_subcommands([](const CLI::App* c) {
      return !c->get_name().empty() && !c->get_disabled();
    });
    if (!positionals.empty()) {
      out += std::string("\n") + _("Positionals:") + "\n";
      for (const CLI::Option* o : positionals) out += Entry(o->get_name(true, false), o->get_description());
    }
    if (!options.empty()) {
      out += std::string("\n") + _("Options:") + "\n";
      for (const CLI::Option* o : options) out += Entry(OptionName(o), o->get_description());
    }
    if (!commands.empty()) {
      out += std::string("\n") + _("Subcommands:") + "\n";
      for (const CLI::App* c : commands) out += Entry(c->get_name(), c->get_description());
    }
    if (!app->get_footer().empty()) out += "\n" + WrapText(app->get_footer(), kHelpColumns) + "\n";
    return out;
  }

 private:
  static std::string OptionName(const CLI::Option* o) {
    std::string name = o->get_name(false, true);
    if (o->get_expected_max() != 0 && !o->get_type_name().empty()) name += " " + o->get_type_name();
    return name;
  }
  static std::string Usage(const CLI::App* app, const std::string& name) {
    std::string usage = std::string(_("Usage:")) + " " + name;
    if (!app->get_options([](const CLI::Option* o) { return o->nonpositional(); }).empty())
      usage += " [OPTIONS]";
    for (const CLI::Option* o : app->get_options([](const CLI::Option* o) {
           return o->get_positional();
         })) {
      const std::string argument = o->get_name(true, false);
      usage += IsRequired(o) ? " " + argument : " [" + argument + "]";
    }
    if (!app->get_subcommands({}).empty()) usage += " COMMAND";
    return usage;
  }
  // "  NAME  TEXT", the text wrapped into the column after the names; a
  // name that leaves less than two blanks before it puts it on a line of
  // its own.
  static std::string Entry(const std::string& name, const std::string& text) {
    std::string line = "  " + name;
    if (text.empty()) return line + "\n";
    // With the two leading blanks a name of 20 characters makes 22, and 22 + 2 fills the 24
    // columns exactly, so it shares the line with its text. A name of 21 gets its own line.
    if (line.size() + 2 > kNameColumn)
      line += "\n" + std::string(kNameColumn, ' ');
    else
      line.append(kNameColumn - line.size(), ' ');
    std::string body;
    for (const std::string& part : WrapLine(text, kHelpColumns - kNameColumn))
      body += (body.empty() ? "" : "\n" + std::string(kNameColumn, ' ')) + part;
    return line + body + "\n";
  }
};

bool LooksLikeNumber(const std::string& text) {
  return text.size() > 1 && text[0] == '-' && text[1] >= '0' && text[1] <= '9';
}
// "--" counts as an option word, so the loops below test for it first; a lone "-" and "-5" do not
// count and can be values.
bool IsOptionWord(const std::string& text) {
  return text.size() > 1 && text[0] == '-' && !LooksLikeNumber(text);
}

// The command the arguments give, if any: the first of them that is a
// command's name, the values of the program's own options left out.
const CLI::App* CommandApp(const CLI::App& app, const std::vector<std::string>& args) {
  for (size_t i = 1; i < args.size() && args[i] != "--"; ++i) {
    if (IsOptionWord(args[i])) continue;
    for (const CLI::App* c : app.get_subcommands({}))
      if (c->get_name() == args[i]) return c;
    return nullptr;
  }
  return nullptr;
}

// The faults of the arguments that CLI11 would report in its own words,
// found before it parses: a value missing after an option that takes one,
// a value given to a flag. "" when there is none.
std::string MissingOrExtraValue(const CLI::App& app, const std::vector<std::string>& args) {
  // Options are looked up in the program until a command's name comes by, then in that command,
  // since one name may take a value in the first and be a flag in the second.
  const CLI::App* current = &app;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") break;
    if (!IsOptionWord(arg)) {
      if (current == &app)
        for (const CLI::App* c : app.get_subcommands({}))
          if (c->get_name() == arg) current = c;
      continue;
    }
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const CLI::Option* option = current->get_option_no_throw(name);
    if (!option) continue;  // an unknown option: named after the parse
    const bool flag = option->get_expected_max() == 0;
    if (flag && equals != std::string::npos) return Subst(_("%1 takes no value"), {name});
    if (flag || equals != std::string::npos) continue;
    // If --out takes a value, "--out --help" is refused here while "--out -5" passes;
    // "--out=--help" has already been let through above.
    if (i + 1 >= args.size() || IsOptionWord(args[i + 1]))
      return Subst(_("%1 needs a value (%1 %2)"), {name, option->get_type_name()});
    // Steps over the value, so that one spelled like a command does not switch the lookup to that
    // command.
    ++i;
  }
  return {};
}

// The names of what `app` takes: its long options, or its commands.
std::vector<std::string> OptionNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::Option* o : app.get_options())
    for (const std::string& name : o->get_lnames()) names.push_back("--" + name);
  return names;
}
std::vector<std::string> CommandNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* c : app.get_subcommands({})) names.push_back(c->get_name());
  return names;
}

// The name of `names` nearest to `typed`, within the edits the name
// lookup allows for its length; "" when none is near.
std::string Nearest(const std::string& typed, const std::vector<std::string>& names) {
  const int allowed = NearEdits(typed.size());
  std::string best;
  // Starting one above the limit means that only a distance within it can win; the strict
  // comparison keeps the first of equally near names.
  int bestDistance = allowed + 1;
  for (const std::string& name : names) {
    const int d = NameDistance(typed, name, allowed);
    if (d < bestDistance) best = name, bestDistance = d;
  }
  return best;
}

std::string WithNearest(std::string message, const std::string& nearest) {
  if (!nearest.empty()) message += Subst(_("; did you mean '%1'?"), {nearest});
  return message;
}

// What is left over after the parse of `app` (the program or its
// command), said in the program's words; "" when nothing is.
std::string LeftOver(const CLI::App& program, const CLI::App& app,
                     const std::vector<std::string>& args) {
  std::vector<std::string> left = app.remaining();
  // "--" itself is kept among them.
  std::erase(left, "--");
  if (left.empty()) return {};
  // The first of them on the command line.
  const auto end = std::find(args.begin(), args.end(), "--");
  // The position on the command line decides, not the order in which CLI11 kept the words. A word
  // that is not found gets args.size() and cannot win.
  size_t first = args.size();
  std::string word = left.front();
  for (const std::string& l : left) {
    const size_t at = size_t(std::find(args.begin() + 1, args.end(), l) - args.begin());
    if (at < first) first = at, word = l;
  }
  // Behind "--" a word with a dash is a plain argument: in "-- -x" the -x is not reported as an
  // unknown option.
  const bool option = IsOptionWord(word) && args.begin() + first < end;
  const bool top = &app == &program;
  if (option) {
    const std::string name = word.substr(0, word.find('='));
    // An option that some command knows was given too early rather than misspelled, so this hint
    // comes before any suggestion of a similar name.
    if (top)
      for (const CLI::App* c : program.get_subcommands({}))
        if (c->get_option_no_throw(name))
          return Subst(_("%1 is an option of the commands: give it after the command"), {name});
    return WithNearest(Subst(_("unknown option '%1'"), {name}), Nearest(name, OptionNames(app)));
  }
  if (top) return WithNearest(Subst(_("'%1' is not a command"), {word}),
                              Nearest(word, CommandNames(program)));
  return Subst(_("unexpected argument '%1'"), {word});
}

// An option given more than once, or a required one not given.
std::string Counted(const CLI::App& app) {
  for (const CLI::Option* o : app.get_options()) {
    const std::string name = o->get_positional() ? o->get_name(true, false) : o->get_name();
    // The parse lets repeats through with the last value winning, so the count is what still shows
    // them. Positionals are exempt from this test.
    if (o->count() > 1 && !o->get_positional() && !IsRepeatable(o))
      return Subst(_("%1 is given more than once"), {name});
    if (o->count() == 0 && IsRequired(o)) return Subst(_("%1 is missing"), {name});
  }
  return {};
}

int UsageError(const std::string& message, const std::string& command) {
  PrintMessage(message);
  PointToHelp(command);
  return kExitUsage;
}

}  // namespace

void SetUpProgram(CLI::App& app, const std::string& program) {
  app.name(program);
  app.set_version_flag("--version", program + " " + ProjectVersion(),
                       _("print the version and exit"));
  app.set_help_flag("-h,--help", _("print this help and exit"));
  app.formatter(std::make_shared<CHelpFormatter>());
  // Left-over arguments and repeated options are named after the parse.
  app.allow_extras();
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

// CLI11's own required() would make the parse throw and end in the general message of
// ParseCommandLine; with the mark, Counted can say which one is missing.
CLI::Option* Required(CLI::Option* option) {
  Marked(Mark::kRequired).push_back(option);
  return option;
}

// TakeAll replaces the default TakeLast of SetUpProgram, which would drop the earlier values.
CLI::Option* Repeatable(CLI::Option* option) {
  Marked(Mark::kRepeatable).push_back(option);
  return option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

// Messages list the first names only, though every alias is accepted. Both lists are copied into
// the validator because it runs after this call has returned.
CLI::Validator OneOf(const std::vector<std::string>& words) {
  std::vector<std::string> shown;
  for (const std::string& w : words) shown.push_back(w.substr(0, w.find('=')));
  return CLI::Validator(
      [words, shown](std::string& value) -> std::string {
        const std::string typed = AsciiLowerCase(value);
        for (const std::string& w : words) {
          // "word=alias=alias": any of the names, the word kept.
          size_t from = 0;
          // For "cp932=sjis=shift_jis" the rounds compare characters 0-4, 6-9 and 11-19. In the
          // last one find gives npos, which min turns into the length 20, and the loop ends.
          // "SJIS" matches in the second round and the value becomes "cp932".
          for (;;) {
            const size_t end = std::min(w.find('=', from), w.size());
            if (typed == AsciiLowerCase(w.substr(from, end - from))) {
              value = w.substr(0, w.find('='));
              return {};
            }
            if (end == w.size()) break;
            from = end + 1;
          }
        }
        return Subst(_("'%1' is not one of %2"), {value, Joined(shown, ", ")});
      },
      "", "one of");
}

CLI::Validator NumberIn(unsigned long long lo, unsigned long long hi) {
  return CLI::Validator(
      [lo, hi](std::string& value) -> std::string {
        unsigned long long v = 0;
        // The largest value, 18446744073709551615, has 20 digits, so longer text is refused
        // outright, even when it only has leading zeros.
        bool ok = !value.empty() && value.size() <= 20;
        for (char c : value) {
          if (!ok) break;
          // Tested before the multiplication, so that v cannot wrap unnoticed: with v at
          // 1844674407370955161 a further 5 gives exactly the maximum and passes, while a 6 lowers
          // the bound to 1844674407370955160 and fails. A sign or a blank fails too.
          ok = c >= '0' && c <= '9' && v <= (~0ULL - unsigned(c - '0')) / 10;
          v = v * 10 + unsigned(c - '0');
        }
        if (ok && v >= lo && v <= hi) return {};
        return Subst(_("'%1' is not a number from %2 to %3"),
                     {value, std::to_string(lo), std::to_string(hi)});
      },
      "", "number");
}

CLI::Option* AddCategoryArgument(CLI::App& app, int* category) {
  CLI::Validator words(
      [category](std::string& text) -> std::string {
        // The check does the storing: ParseCategoryWord gets the caller's pointer here, and the
        // option's callback stays empty. The pointer must therefore remain valid until the parse
        // is over.
        if (ParseCategoryWord(text, category)) return {};
        return Subst(_("'%1' is not a category (%2)"), {text, CategoryWordList()});
      },
      "", "category");
  return Required(app.add_option_function<std::string>(
                         "CATEGORY", [](const std::string&) {},
                         Subst(_("horse category: %1"), {CategoryWordList()}))
                      ->type_name("")
                      ->check(words));
}

std::string CommandOf(const CLI::App& app, const std::vector<std::string>& args) {
  const CLI::App* command = CommandApp(app, args);
  return command ? command->get_name() : std::string();
}

void PointToHelp(const std::string& command) {
  const std::string program = ProgramName();
  const std::string help = command.empty() ? program + " --help" : program + " " + command + " --help";
  PrintErrorText(Subst(_("Run '%1' for the usage."), {help}) + "\n");
}

int ParseCommandLine(CLI::App& app, const std::vector<std::string>& args) {
  const std::string command = CommandOf(app, args);
  // This scan runs before the parse acts on --help, so an option lacking its value is reported
  // even when --help is also given.
  if (std::string fault = MissingOrExtraValue(app, args); !fault.empty())
    return UsageError(fault, command);
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend() - 1);
  // The help, version and validation exceptions derive from ParseError, so its handler has to stay
  // last. The reversed copy leaves out the program's name, which args must therefore contain.
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // help() hands over to the command that was parsed, if any, so --help after a command prints
    // that command's text.
    WriteOutput(app.help());
    return FinishOutput(0);
  } catch (const CLI::CallForAllHelp&) {
    WriteOutput(app.help("", CLI::AppFormatMode::All));
    return FinishOutput(0);
  } catch (const CLI::CallForVersion& e) {
    WriteOutput(std::string(e.what()) + "\n");
    return FinishOutput(0);
  } catch (const CLI::ValidationError& e) {
    // "NAME: " and the validator's own message.
    return UsageError(e.what(), command);
  } catch (const CLI::ParseError&) {
    return UsageError(_("the arguments cannot be read"), command);
  }
  const CLI::App* selected = CommandApp(app, args);
  // The program is checked before its command, and left-over words before counts, so a misspelled
  // option is named rather than the required one that is missing because of it.
  for (const CLI::App* part : {static_cast<const CLI::App*>(&app), selected}) {
    if (!part) continue;
    for (const std::string& fault : {LeftOver(app, *part, args), Counted(*part)})
      if (!fault.empty()) return UsageError(fault, command);
  }
  return -1;
}

}  // namespace zelkova::tools
