// Fixtures for the database tests: a temporary directory with its own
// settings file, a document with a recording notifier, and the builder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/text_output.h"
#include "database/candidate_sink.h"
#include "database/pedigree_doc.h"
#include "dbbuild/db_builder.h"
#include "platform/notifier.h"
#include "settings/profile.h"
#include "support/counting_opener.h"
#include "support/doc_access.h"

namespace zelkova::test {

// A fresh directory under the test temporary directory.
inline std::string MakeTempDir() {
  std::string pattern = ::testing::TempDir() + "zelkova_db_XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  const char* dir = ::mkdtemp(buf.data());
  EXPECT_NE(dir, nullptr);
  return dir ? std::string(dir) : std::string();
}

class CRecordingNotifier : public INotifier {
 public:
  int MessageBox(const std::string& text, const std::string& caption, unsigned) override {
    m_texts.push_back(text);
    m_captions.push_back(caption);
    return IDOK;
  }
  void Beep() override { ++m_nBeeps; }

  std::vector<std::string> m_texts;
  std::vector<std::string> m_captions;
  int m_nBeeps = 0;
};

// A document whose data directory is an empty folder `data` of a
// temporary directory; tests fill it with the builder or raw files. The
// document opens its files through m_files, which counts them.
class DocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_strRoot = MakeTempDir();
    m_strData = m_strRoot + "/data";
    std::filesystem::create_directory(m_strData);
    m_pProfile = std::make_unique<CProfile>(m_strRoot + "/ZELKOVA.INI");
    m_pDoc = std::make_unique<CPedigreeDoc>(*m_pProfile, m_notifier, &m_files);
    testing::SetDirectory(*m_pDoc, &zelkova::DocDirectories::m_strDataDir, m_strData);
  }
  void TearDown() override {
    m_pDoc.reset();
    m_pProfile.reset();
    std::error_code ec;
    std::filesystem::remove_all(m_strRoot, ec);
  }

  // Writes the builder's database into the data directory.
  void WriteDatabase() {
    std::string error;
    ASSERT_TRUE(m_builder.Write(m_strData, &error)) << error;
  }
  std::string DataFile(const char* name) const { return m_strData + "/" + name; }

  uint32_t Pos(int category, const std::string& name) const {
    return m_builder.PositionOf(category, name);
  }

  // Looks `text` up; the candidate lines in the order the walk met them.
  uint32_t Find(int category, const std::string& text) {
    m_candidates = CCandidateVector();
    return Doc().FindHorse(static_cast<HorseCategory>(category), text, m_candidates);
  }
  std::vector<std::string> CandidateLines() const {
    std::vector<std::string> lines;
    for (const auto& line : m_candidates.m_lines) lines.push_back(line.first);
    return lines;
  }

  // Shows the pedigree of the horse at `pos` as a new subject (any
  // position, also one no record holds): the history starts again with it.
  void Build(int category, uint32_t pos, int generations) {
    ASSERT_TRUE(Doc().OpenSubject({static_cast<HorseCategory>(category), pos}, generations));
  }

  // The text output of the shown pedigree into the document's text
  // directory, as the text output dialog makes it.
  int WriteText(int append) {
    return WritePedigreeText(Doc().Shown(), *m_pProfile, Doc().Directories().m_strTxtDir,
                             append != 0);
  }

  CPedigreeDoc& Doc() { return *m_pDoc; }

  std::string m_strRoot;
  std::string m_strData;
  CRecordingNotifier m_notifier;
  testing::CCountingOpener m_files{FileReads::kScattered};
  std::unique_ptr<CProfile> m_pProfile;
  std::unique_ptr<CPedigreeDoc> m_pDoc;
  build::CDatabaseBuilder m_builder;
  CCandidateVector m_candidates;
};

}  // namespace zelkova::test
