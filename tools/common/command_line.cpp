#include "common/command_line.h"

#include <cstdio>

#include "common/category_words.h"

namespace zelkova::tools {

const char* ProjectVersion() { return ZELKOVA_VERSION; }

void SetUpProgram(CLI::App& app, const std::string& program) {
  app.name(program);
  app.set_version_flag("--version", program + " " + ProjectVersion(),
                       "print the version and exit");
  app.set_help_flag("-h,--help", "print this help and exit");
  app.get_formatter()->column_width(24);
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
