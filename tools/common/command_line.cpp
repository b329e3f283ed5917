#include "common/command_line.h"

#include <cstdio>
#include <memory>

#include "common/category_words.h"

namespace zelkova::tools {

const char* ProjectVersion() { return ZELKOVA_VERSION; }

namespace {

// CLI11's help lines, except that two blanks at least part an option from
// its text: an option whose column would leave one blank gets its text on
// the next line, as a longer one does (help2man and readers see the
// columns by the two blanks).
class CHelpFormatter : public CLI::Formatter {
 public:
  std::string make_option(const CLI::Option* opt, bool is_positional) const override {
    const std::string name = make_option_name(opt, is_positional) + make_option_opts(opt);
    const std::string text = make_option_desc(opt);
    const std::size_t width = get_column_width();
    std::string line = "  " + name;
    if (!text.empty()) {
      if (line.size() + 2 > width) line += "\n" + std::string(width, ' ');
      else line.append(width - line.size(), ' ');
      for (char c : text) {
        line += c;
        if (c == '\n') line.append(width, ' ');
      }
    }
    return line + "\n";
  }
};

}  // namespace

void SetUpProgram(CLI::App& app, const std::string& program) {
  app.name(program);
  app.set_version_flag("--version", program + " " + ProjectVersion(),
                       "print the version and exit");
  app.set_help_flag("-h,--help", "print this help and exit");
  auto formatter = std::make_shared<CHelpFormatter>();
  formatter->column_width(24);
  app.formatter(formatter);
}

CLI::Option* AddCategoryArgument(CLI::App& app, int* category) {
  CLI::Validator words(
      [category](std::string& text) -> std::string {
        if (ParseCategoryWord(text, category)) return {};
        return "'" + text + "' is not a category (" + CategoryWordList() + ")";
      },
      "", "category");
  return app
      .add_option_function<std::string>(
          "CATEGORY", [](const std::string&) {},
          std::string("horse category: ") + CategoryWordList())
      ->required()
      ->type_name("")
      ->check(words);
}

int ParseCommandLine(CLI::App& app, int argc, char** argv) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    std::fputs(app.help("", CLI::AppFormatMode::All).c_str(), stdout);
    return 0;
  } catch (const CLI::CallForVersion& e) {
    std::printf("%s\n", e.what());
    return 0;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "%s: %s\nRun '%s --help' for the usage.\n", app.get_name().c_str(),
                 e.what(), app.get_name().c_str());
    return kExitUsage;
  }
  return -1;
}

}  // namespace zelkova::tools
