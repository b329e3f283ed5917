// Every section and key of the settings file, with its default.
#pragma once

namespace zelkova::keys {

inline constexpr char kEnviron[] = "Environ.";
inline constexpr char kWindowInfo[] = "Window Info.";
inline constexpr char kRecentHorses[] = "Recent Horses";
inline constexpr char kSireLines[] = "Sire Lines";

// Section "Environ."
inline constexpr char kDir[] = "Dir";                // data directory
inline constexpr char kTxtDir[] = "TxtDir";          // text-output directory
inline constexpr char kSeisekiDir[] = "SeisekiDir";  // race-record directory
inline constexpr char kG1Dir[] = "G1Dir";            // graded-race directory
inline constexpr char kEngFont[] = "EngFont";        // face for English names
inline constexpr char kJpnFont[] = "JpnFont";        // face for Japanese names
inline constexpr char kDataMode[] = "DataMode";      // text-output generations - 3
inline constexpr char kFileName[] = "FileName";      // append-mode file name
inline constexpr char kAppend[] = "Append";          // 1 = append mode
inline constexpr char kChartGenerations[] = "ChartGenerations";  // the chart's generations, 5..9

inline constexpr int kDataModeDefault = 2;
inline constexpr char kFileNameDefault[] = "ped.txt";
inline constexpr int kAppendDefault = 0;
inline constexpr int kChartGenerationsDefault = 5;
inline constexpr char kEngFontDefault[] = "Arial";
// ＭＳ 明朝
inline constexpr char kJpnFontDefault[] = "\x82\x6C\x82\x72 \x96\xBE\x92\xA9";

// Section "Window Info."
inline constexpr char kCode[] = "Code";            // last HorseCategory chosen
inline constexpr char kSize[] = "size";            // placement, eight numbers
inline constexpr char kMode[] = "mode";            // show state
inline constexpr char kFlag[] = "flag";            // placement flags
inline constexpr char kToolbar[] = "toolbar";      // toolbar visible
inline constexpr char kStatusbar[] = "statusbar";  // status bar visible

inline constexpr int kCodeDefault = 0;
inline constexpr int kModeDefault = 1;
inline constexpr int kFlagDefault = 0;
inline constexpr int kToolbarDefault = 1;
inline constexpr int kStatusbarDefault = 1;

// Section "Recent Horses": the last subjects opened, newest first.
inline constexpr char kRecentCount[] = "Count";   // entries kept (0..kRecentMax)
inline constexpr char kRecentHorse[] = "Horse";   // "Horse1".."Horse10": "CATEGORY,POS,NAME"
inline constexpr char kRecentDam[] = "Dam";       // "Dam1".."Dam10": "POS,NAME" of a pair's mare
inline constexpr int kRecentMax = 10;

// Section "Sire Lines": the line sires whose lines tint the chart, in the
// order they are listed.
inline constexpr char kLineCount[] = "Count";  // entries kept (0..kLineMax)
inline constexpr char kLineSire[] = "Line";    // "Line1".."Line32": "POS,RRGGBB,NAME"
inline constexpr int kLineMax = 32;

}  // namespace zelkova::keys
