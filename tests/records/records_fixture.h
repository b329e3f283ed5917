// Shared setup of the race-record tests: a temporary directory with a
// settings file, a document on it with a recording notifier, and writers
// for race-record and graded-race files.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/pedigree_doc.h"
#include "platform/notifier.h"
#include "records/race_block.h"
#include "settings/profile.h"
#include "support/doc_access.h"

namespace zelkova::testing {

class RecordingNotifier : public INotifier {
 public:
  int MessageBox(const std::string& text, const std::string& caption, unsigned type) override {
    messages.push_back({text, caption, type});
    return IDOK;
  }
  void Beep() override { ++beeps; }

  struct Message {
    std::string text;
    std::string caption;
    unsigned type;
  };
  std::vector<Message> messages;
  int beeps = 0;
};

// One 128-byte race-record: length byte, name, results block at 52.
inline std::string RaceRecord(const std::string& name, const RaceResultBlock& block,
                              int lengthByte = -1) {
  std::string record(kRaceRecordSize, '\0');
  record[kRaceOffNameLength] =
      static_cast<char>(lengthByte < 0 ? static_cast<int>(name.size()) : lengthByte);
  record.replace(kRaceOffName, name.size(), name);
  record.replace(kRaceOffBlock, block.size(), reinterpret_cast<const char*>(block.data()),
                 block.size());
  return record;
}

// A block whose every byte is `fill`, with a 6-byte slot pattern left free.
inline RaceResultBlock FilledBlock(uint8_t fill) {
  RaceResultBlock block;
  block.fill(fill);
  return block;
}

class RecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "records_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    m_profile = std::make_unique<CProfile>(m_dir + "/ZELKOVA.INI");
    m_doc = std::make_unique<CPedigreeDoc>(*m_profile, m_notifier);
    testing::SetDirectory(*m_doc, &zelkova::DocDirectories::m_strSeisekiDir, m_dir + "/seiseki");
    testing::SetDirectory(*m_doc, &zelkova::DocDirectories::m_strG1Dir, m_dir + "/g1");
    std::filesystem::create_directory(m_doc->Directories().m_strSeisekiDir);
    std::filesystem::create_directory(m_doc->Directories().m_strG1Dir);
  }
  void TearDown() override {
    m_doc.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }

  // Writes `bytes` to `fileName` (a file-system name) in `dir`.
  static void WriteFile(const std::string& dir, const std::string& fileName,
                        const std::string& bytes) {
    std::FILE* f = std::fopen((dir + "/" + fileName).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
  }
  void WriteRaceFile(const std::string& fileName, const std::string& bytes) {
    WriteFile(m_doc->Directories().m_strSeisekiDir, fileName, bytes);
  }
  void WriteGradedFile(const std::string& fileName, const std::string& bytes) {
    WriteFile(m_doc->Directories().m_strG1Dir, fileName, bytes);
  }
  void ShowHorse(const std::string& displayName) { m_strShownName = displayName; }

  std::string m_dir;
  std::string m_strShownName;  // the horse the results are looked up for
  RecordingNotifier m_notifier;
  std::unique_ptr<CProfile> m_profile;
  std::unique_ptr<CPedigreeDoc> m_doc;
};

}  // namespace zelkova::testing
