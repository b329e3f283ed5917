// The document's four directories: read from the settings file at
// construction, written back at destruction, and the wrong-directory message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/pedigree_doc.h"
#include "platform/notifier.h"
#include "settings/profile.h"
#include "settings/temp_dir.h"
#include "support/doc_access.h"

namespace zelkova {
namespace {

// Stands in for the message box and the bell: it keeps what it is given and answers IDOK at once,
// so no test waits for a user.
class CRecordingNotifier : public INotifier {
 public:
  struct Box {
    std::string text;
    std::string caption;
    unsigned type;
  };
  int MessageBox(const std::string& text, const std::string& caption, unsigned type) override {
    m_aBox.push_back({text, caption, type});
    return IDOK;
  }
  void Beep() override { ++m_nBeeps; }

  std::vector<Box> m_aBox;
  int m_nBeeps = 0;
};

// The notifier and the temporary directory belong to the fixture because the document writes its
// settings when it is destroyed: both must outlive the profile and document local to a test body.
class DocDirectoriesTest : public ::testing::Test {
 protected:
  // Nothing in these tests makes the cfg directory, so the first write through the profile has to
  // create it.
  std::string Path() const { return m_dir.Path() + "/cfg/ZELKOVA.INI"; }

  CTempDir m_dir;
  CRecordingNotifier m_notifier;
};

TEST_F(DocDirectoriesTest, ReadsTheFourDirectoriesAtConstruction) {
  CProfile profile(Path());
  profile.WriteProfileString("Environ.", "Dir", "/data");
  profile.WriteProfileString("Environ.", "TxtDir", "/txt");
  profile.WriteProfileString("Environ.", "SeisekiDir", "/seiseki");
  profile.WriteProfileString("Environ.", "G1Dir", "/g1");
  // The keys must be in the file before this line, since the document reads them while it is
  // constructed.
  CPedigreeDoc doc(profile, m_notifier);
  EXPECT_EQ(doc.Directories().m_strDataDir, "/data");
  EXPECT_EQ(doc.Directories().m_strTxtDir, "/txt");
  EXPECT_EQ(doc.Directories().m_strSeisekiDir, "/seiseki");
  EXPECT_EQ(doc.Directories().m_strG1Dir, "/g1");
  EXPECT_TRUE(m_notifier.m_aBox.empty());
}

TEST_F(DocDirectoriesTest, FirstStartWritesEmptyDirectoriesInOrder) {
  CProfile profile(Path());
  {
    // The inner block ends the document's life, and only then are the four keys in the file for
    // the byte comparison below.
    CPedigreeDoc doc(profile, m_notifier);
    EXPECT_EQ(doc.Directories().m_strDataDir, "");
    EXPECT_EQ(doc.Directories().m_strG1Dir, "");
  }
  EXPECT_EQ(ReadBytes(Path()),
            "[Environ.]\r\nDir=\r\nTxtDir=\r\nSeisekiDir=\r\nG1Dir=\r\n");
}

TEST_F(DocDirectoriesTest, ChangedDirectoriesRoundTrip) {
  CProfile profile(Path());
  profile.WriteProfileString("Window Info.", "mode", "3");
  profile.WriteProfileString("Environ.", "Dir", "/old");
  profile.WriteProfileString("Environ.", "TxtDir", "/cleared");
  {
    CPedigreeDoc doc(profile, m_notifier);
    EXPECT_EQ(doc.Directories().m_strDataDir, "/old");
    // A copy is edited and handed back whole, so a member left alone would keep the value read at
    // construction.
    DocDirectories dirs = doc.Directories();
    dirs.m_strDataDir = "/new";
    dirs.m_strTxtDir.clear();
    // The second byte is also the ASCII letter m, so the value survives only if it is handled as
    // plain bytes.
    dirs.m_strSeisekiDir = "\x83\x6D";  // ノ
    // 300 bytes go in and 259 come back below, the longest value the profile returns.
    dirs.m_strG1Dir = std::string(300, 'g');
    doc.SetDirectories(dirs);
  }
  // The values written are what the next start reads.
  CPedigreeDoc again(profile, m_notifier);
  EXPECT_EQ(again.Directories().m_strDataDir, "/new");
  EXPECT_EQ(again.Directories().m_strTxtDir, "");
  EXPECT_EQ(again.Directories().m_strSeisekiDir, "\x83\x6D");
  EXPECT_EQ(again.Directories().m_strG1Dir, std::string(259, 'g'));
  // The document's write must leave a key of another section as it was.
  EXPECT_EQ(profile.GetProfileInt("Window Info.", "mode", 1), 3);
  // The default tells the cases apart: a cleared directory is stored as an empty value, while an
  // absent key would give "missing".
  EXPECT_EQ(profile.GetProfileString("Environ.", "TxtDir", "missing"), "");
}

TEST_F(DocDirectoriesTest, ReportBadDirectoryShowsTheOneMessage) {
  CProfile profile(Path());
  CPedigreeDoc doc(profile, m_notifier);
  doc.ReportBadDirectory();
  // This must stop the test on failure, as the next line takes the first element.
  ASSERT_EQ(m_notifier.m_aBox.size(), 1u);
  const auto& box = m_notifier.m_aBox[0];
  // " ディレクトリの指定が間違っています \n [ﾌｧｲﾙ(F)]-[環境(E)] で指定してください "
  EXPECT_EQ(box.text,
            " \x83\x66\x83\x42\x83\x8C\x83\x4E\x83\x67\x83\x8A\x82\xCC\x8E\x77\x92\xE8"
            "\x82\xAA\x8A\xD4\x88\xE1\x82\xC1\x82\xC4\x82\xA2\x82\xDC\x82\xB7 "
            "\n [\xCC\xA7\xB2\xD9(F)]-[\x8A\xC2\x8B\xAB(E)] "
            "\x82\xC5\x8E\x77\x92\xE8\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2 ");
  EXPECT_EQ(box.caption, "\x83\x50\x83\x58\x83\x67\x83\x8C\x83\x8B");  // ケストレル
  EXPECT_EQ(box.type, static_cast<unsigned>(MB_OK | MB_ICONEXCLAMATION));
  EXPECT_EQ(m_notifier.m_nBeeps, 0);
}

}  // namespace
}  // namespace zelkova
