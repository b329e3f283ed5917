// A document on a temporary settings file and text directory, and a
// pedigree filled by hand: names "P<index>", years by generation.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/cross_analysis.h"
#include "analysis/text_output.h"
#include "database/pedigree.h"
#include "database/pedigree_doc.h"
#include "platform/notifier.h"
#include "settings/profile.h"
#include "support/doc_access.h"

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
    std::string tmpl = ::testing::TempDir() + "zelkova_analysis_XXXXXX";
    if (::mkdtemp(tmpl.data()) != nullptr) m_strRoot = tmpl;
    EXPECT_FALSE(m_strRoot.empty()) << "mkdtemp failed";
    m_strTxtDir = m_strRoot + "/txt";
    std::filesystem::create_directory(m_strTxtDir);
    m_pProfile = std::make_unique<CProfile>(m_strRoot + "/ZELKOVA.INI");
    m_pDoc = std::make_unique<CPedigreeDoc>(*m_pProfile, m_notifier);
    testing::SetDirectory(*m_pDoc, &DocDirectories::m_strTxtDir, m_strTxtDir);
  }
  ~AnalysisTest() override {
    m_pDoc.reset();
    std::error_code ec;
    if (!m_strRoot.empty()) std::filesystem::remove_all(m_strRoot, ec);
  }

  // A pedigree of `generations` generations with distinct names P0, P1, ...
  // and years 1990 for the horse, 1985, 1980, ... down the generations.
  void Fill(int generations, int rootCategory = 0) {
    const int n = (1 << (generations + 1)) - 1;
    m_pedigree = Pedigree();
    m_pedigree.m_nGenerations = generations;
    m_pedigree.m_nRootCategory = static_cast<HorseCategory>(rootCategory);
    m_pedigree.m_subject = {static_cast<HorseCategory>(rootCategory), 83};
    for (int i = 0; i < n; ++i) {
      Ancestor ancestor;
      ancestor.m_strName = "P" + std::to_string(i);
      ancestor.m_nYear = uint16_t(1990 - 5 * Generation(i));
      ancestor.m_nPos = uint32_t(83 * (i + 1));
      m_pedigree.m_aAncestor.push_back(ancestor);
    }
    MarkDuplicateAncestors(m_pedigree);
  }
  // Gives `indexes` the name and year of the first of them and marks again.
  void Repeat(const std::vector<int>& indexes) {
    for (int i : indexes) {
      At(i).m_strName = At(indexes[0]).m_strName;
      At(i).m_nYear = At(indexes[0]).m_nYear;
    }
    MarkDuplicateAncestors(m_pedigree);
  }
  Ancestor& At(int index) { return m_pedigree.m_aAncestor[size_t(index)]; }
  // The text output of the pedigree into the document's text directory.
  int WriteText(int append) {
    return WritePedigreeText(m_pedigree, *m_pProfile, m_pDoc->Directories().m_strTxtDir,
                             append != 0);
  }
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
  Pedigree m_pedigree;  // filled by Fill and Repeat
  CrossList m_crosses;
};

}  // namespace zelkova
