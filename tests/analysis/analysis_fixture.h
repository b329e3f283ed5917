// A document on a temporary settings file and text directory, with a
// pedigree filled by hand: names "P<index>", years by generation.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "database/pedigree_doc.h"
#include "platform/notifier.h"
#include "settings/profile.h"

namespace zelkova {

// Answers MessageBox with IDOK at once, so code under test that reports a problem runs on without
// a user. The text is kept for the test to read; the two unnamed arguments are dropped.
class CRecordingNotifier : public INotifier {
 public:
  int MessageBox(const std::string& text, const std::string&, unsigned) override {
    m_aText.push_back(text);
    return IDOK;
  }
  void Beep() override { ++m_nBeeps; }
  std::vector<std::string> m_aText;
  int m_nBeeps = 0;
};

class AnalysisTest : public ::testing::Test {
 protected:
  AnalysisTest() {
    // mkdtemp replaces the XXXXXX inside tmpl itself, so the string must be writable, and it holds
    // the real path only after the call.
    std::string tmpl = ::testing::TempDir() + "zelkova_analysis_XXXXXX";
    if (::mkdtemp(tmpl.data()) != nullptr) m_strRoot = tmpl;
    EXPECT_FALSE(m_strRoot.empty()) << "mkdtemp failed";
    m_strTxtDir = m_strRoot + "/txt";
    std::filesystem::create_directory(m_strTxtDir);
    m_pProfile = std::make_unique<CProfile>(m_strRoot + "/ZELKOVA.INI");
    m_pDoc = std::make_unique<CPedigreeDoc>(*m_pProfile, m_notifier);
    m_pDoc->m_strTxtDir = m_strTxtDir;
  }
  ~AnalysisTest() override {
    // The document goes before the profile it was built on. The error_code overload keeps
    // remove_all from throwing out of a destructor.
    m_pDoc.reset();
    std::error_code ec;
    if (!m_strRoot.empty()) std::filesystem::remove_all(m_strRoot, ec);
  }

  // A pedigree of `generations` generations with distinct names P0, P1, ...
  // and years 1990 for the horse, 1985, 1980, ... down the generations.
  void Fill(int generations, int rootCategory = 0) {
    CPedigreeDoc& doc = *m_pDoc;
    // A full binary tree: index i has its sire at 2i+1 and its dam at 2i+2, so 5 generations take
    // 2^6 - 1 = 63 entries.
    const int n = (1 << (generations + 1)) - 1;
    doc.m_nGenerations = int16_t(generations);
    doc.m_nRootCategory = static_cast<HorseCategory>(rootCategory);
    doc.m_aName.clear();
    doc.m_aYear.clear();
    doc.m_aPos.clear();
    for (int i = 0; i < n; ++i) {
      doc.m_aName.push_back("P" + std::to_string(i));
      doc.m_aYear.push_back(uint16_t(1990 - 5 * Generation(i)));
      doc.m_aPos.push_back(uint32_t(83 * (i + 1)));
    }
    // Marks are derived from the names, so they are renewed once the arrays are full. A test that
    // edits names later and wants them to count as repeats must mark again.
    doc.MarkDuplicateAncestors();
  }
  // Gives `indexes` the name and year of the first of them and marks again.
  void Repeat(const std::vector<int>& indexes) {
    for (int i : indexes) {
      m_pDoc->m_aName[i] = m_pDoc->m_aName[indexes[0]];
      m_pDoc->m_aYear[i] = m_pDoc->m_aYear[indexes[0]];
    }
    m_pDoc->MarkDuplicateAncestors();
  }
  // Generation g ends before index 2^(g+1) - 1. Index 7 passes the bounds 1, 3 and 7 and stops at
  // 15, which gives 3.
  static int Generation(int index) {
    int g = 0;
    while (index >= (1 << (g + 1)) - 1) ++g;
    return g;
  }

  std::string TxtPath(const std::string& name) const { return m_strTxtDir + "/" + name; }
  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::vector<std::string> TxtFiles() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(m_strTxtDir))
      names.push_back(e.path().filename().string());
    return names;
  }

  std::string m_strRoot;
  std::string m_strTxtDir;
  CRecordingNotifier m_notifier;
  std::unique_ptr<CProfile> m_pProfile;
  std::unique_ptr<CPedigreeDoc> m_pDoc;
};

}  // namespace zelkova
