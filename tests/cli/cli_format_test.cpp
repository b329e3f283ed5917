// The output formats of zelkova-cli as plain functions: the escaping of the
// text output and what every format shows of a text, csv fields and rows,
// json strings.
#include <gtest/gtest.h>

#include <string>

#include "format_records.h"
#include "format_text.h"

namespace zelkova::cli {
namespace {

struct Case {
  const char* what;
  std::string in;
  std::string out;
};

TEST(CliFormatTest, EscapeTextKeepsOneFieldOnOneLine) {
  const Case cases[] = {
      {"plain", "deep impact", "deep impact"},
      {"tab", "a\tb", "a\\tb"},
      {"line breaks", "a\r\nb", "a\\r\\nb"},
      {"other control bytes", std::string("a\x01\x7F", 3), "a\\x01\\x7F"},
      {"backslash", "a\\b", "a\\\\b"},
      // ソ is 0x83 0x5C: its second byte is not a backslash.
      {"double-byte with 0x5C", "\x83\x5C\t", "\x83\x5C\\t"},
      // A lead byte without its trail byte is no character: escaped, so that
      // the control byte after it is escaped too and no reader joins it
      // with the escape's backslash (0x8A 0x5C would be a character).
      {"lead byte at the end", "a\x83", "a\\x83"},
      {"lead byte before a line feed", "\x8A\x0A", "\\x8A\\n"},
      {"lead byte before a TAB", "\x8A\tb", "\\x8A\\tb"},
      {"lead byte before DEL", "\x8A\x7F", "\\x8A\\x7F"},
      {"lead byte before a blank", "\xE0 ", "\\xE0 "},
      {"bytes that are no character", "\x80\xA0\xFD\xFF", "\\x80\\xA0\\xFD\\xFF"},
      {"a whole character after a lone lead byte", "\x8A\x0A\x83\x5C", "\\x8A\\n\x83\x5C"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeText(c.in), c.out) << c.what;
}

TEST(CliFormatTest, CsvFieldQuotesOnlyWhatNeedsIt) {
  const Case cases[] = {
      {"plain", "Sea High", "Sea High"},
      {"comma", "a,b", "\"a,b\""},
      {"quote doubled", "say \"hi\"", "\"say \"\"hi\"\"\""},
      {"line break", "a\nb", "\"a\nb\""},
      {"tab", "a\tb", "\"a\tb\""},
      {"double-byte with 0x5C", "\x83\x5C", "\x83\x5C"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CsvField(c.in), c.out) << c.what;
  EXPECT_EQ(CsvRow({"1", "a,b", ""}), "1,\"a,b\",\r\n");
}

// A name's json string holds the text output's escapes, written by the
// JSON library: its quote and its backslashes escaped once more.
TEST(CliFormatTest, JsonTextIsTheShownTextAsAJsonString) {
  const Case cases[] = {
      {"plain", "\xC3\xDE\xA8\xB0\xCC\xDF", "\"ﾃﾞｨｰﾌﾟ\""},
      {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\\\\\c\""},
      {"line breaks and tab", "a\n\r\t", "\"a\\\\n\\\\r\\\\t\""},
      {"other control bytes", std::string("\x01\x7F", 2), "\"\\\\x01\\\\x7F\""},
      {"no Shift-JIS text", "\x90", "\"\\\\x90\""},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonText(c.in).dump(), c.out) << c.what;
  EXPECT_EQ(JsonLine({{"b", 1}, {"a", JsonYear(0)}, {"share", JsonHundredths(937)}}),
            "{\"b\":1,\"a\":null,\"share\":9.37}\n");
}

// What the three formats show of a Shift-JIS text once it is UTF-8: the
// escapes of the text output, and every byte code page 932 gives no
// character as "\xNN", both bytes of an unassigned pair too.
TEST(CliFormatTest, ShownTextLosesNoByte) {
  const Case cases[] = {
      {"plain", "\x96\xA2\x93\x6F\x98\x5E", "未登録"},
      {"lone lead byte", "ab\x90", "ab\\x90"},
      {"never a character", "\x80\xA0\xFD\xFE\xFF", "\\x80\\xA0\\xFD\\xFE\\xFF"},
      {"unassigned pair", "\x85\x40z", "\\x85\\x40z"},
      // 0x85 0x5C is no character: its 0x5C is no backslash of the name.
      {"unassigned pair ending in 0x5C", "\x85\x5Ct", "\\x85\\x5Ct"},
      {"control bytes", "a\tb\x01", "a\\tb\\x01"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownText(c.in), c.out) << c.what;
}

TEST(CliFormatTest, EscapeLinesKeepsTheLineEnds) {
  EXPECT_EQ(EscapeLines("a\tb\r\nc\x90\r\n"), "a\\tb\r\nc\\x90\r\n");
  EXPECT_EQ(EscapeLines("x\ny\\"), "x\ny\\\\");
  EXPECT_EQ(EscapeLines(""), "");
}

TEST(CliFormatTest, OutputFormatWords) {
  OutputFormat f = OutputFormat::kText;
  EXPECT_TRUE(ParseOutputFormat("csv", &f));
  EXPECT_EQ(f, OutputFormat::kCsv);
  EXPECT_TRUE(ParseOutputFormat("json", &f));
  EXPECT_EQ(f, OutputFormat::kJson);
  EXPECT_TRUE(ParseOutputFormat("text", &f));
  EXPECT_EQ(f, OutputFormat::kText);
  EXPECT_FALSE(ParseOutputFormat("xml", &f));
  // The option's words are made lower case before they get here.
  EXPECT_FALSE(ParseOutputFormat("CSV", &f));
}

}  // namespace
}  // namespace zelkova::cli
