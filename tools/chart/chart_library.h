// The drawing of `zelkova-cli chart`, in a private library of its own
// (lib/TRIPLET/zelkova/zelkova-chart.so beside the program's bin/, the
// folder the build names in ZELKOVA_CHART_LIBRARY), which only that
// command loads: the other commands start without Qt and its window
// libraries. The library holds the viewer's renderer and exports one
// function, which hands over the table below.
//
// Both sides are built from one tree by one compiler: the library works on
// the program's document as the program does, and the strings and
// functions of the table cross as they are. A library of another build
// does not match kEntrySymbol's version.
#pragma once

#include <functional>
#include <string>

namespace zelkova {
class CPedigreeDoc;
}

namespace zelkova::chartlib {

// What the library exports.
inline constexpr char kEntrySymbol[] = "zelkova_chart_library_v1";

// How --format and the extension of --out decide the format.
enum class Choice {
  kOk,                // *format holds it
  kUnknownExtension,  // the extension names no format that can be written
  kMismatch,          // the extension names another format than --format
};

// One chart to draw.
struct CChartJob {
  CPedigreeDoc* doc = nullptr;  // its pedigree built; its settings name the fonts
  std::string out;              // the file to write, or "-" for `bytes`
  std::string format;           // a word chooseFormat gave: "png", "jpg", "svg", "pdf"
  int width = 0;                // the chart's size in pixels (PNG, JPEG, SVG)
  int height = 0;
  std::function<void(const std::string&)> report;  // says an error of Qt's (UTF-8)
  std::string bytes;  // the file's bytes when `out` is "-"
  std::string error;  // why the chart could not be made or written (UTF-8)
};

struct CChartLibrary {
  // The format of --format `word` (empty when not given) and of the
  // extension of `out` ("-": none), PNG when neither names one; the
  // extension (without its dot) in *extension.
  Choice (*chooseFormat)(const std::string& out, const std::string& word, std::string* format,
                         std::string* extension);
  // Draws the chart of `job` with Qt (on the offscreen platform when there
  // is no display) and writes it: true, or false with job.error set. A
  // file is written whole or not at all.
  bool (*writeChart)(CChartJob& job);
};

// The type of the exported function.
using EntryFunction = const CChartLibrary* (*)();

}  // namespace zelkova::chartlib
