// The support of every GUI test: small databases built in a temporary
// directory, each with its own settings file, one for each purpose; a
// recording notifier and view host; the state of the chart and history to
// compare around a command; helpers that drive the next modal dialog and
// read a rendered chart.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGui/qrgb.h>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/pedigree_doc.h"
#include "support/doc_access.h"
#include "platform/notifier.h"
#include "settings/profile.h"
#include "view/chart_geometry.h"
#include "view/view_host.h"

class CPedigreeView;
class QMenu;
class QWidget;

namespace guitest {

// UTF-8 text to the Shift-JIS bytes the core holds.
std::string Sjis(const char* utf8);

// Records every message box and beep. A message box answers from
// `m_answers` (front first); when that is empty, IDOK for an OK box and
// IDNO for any other, so a question is declined unless a test says yes.
class CRecordingNotifier : public zelkova::INotifier {
 public:
  struct Message {
    std::string text;     // Shift-JIS
    std::string caption;  // Shift-JIS
    unsigned type;
  };
  int MessageBox(const std::string& text, const std::string& caption, unsigned type) override;
  void Beep() override { ++m_nBeeps; }
  // The text of the last message box, or a null string when there was none.
  QString LastText() const;

  std::vector<Message> m_aMessages;
  std::deque<int> m_answers;
  int m_nBeeps = 0;
};

// Records the status-bar panes and the enabling nudges of the view.
class CRecordingHost : public IViewHost {
 public:
  void SetStatusPane(int pane, const QString& text) override;
  void ShowMessage(const QString& text) override { m_aMessages << text; }
  void CommandStateChanged() override { ++m_nStateChanges; }

  QString m_pane[3];
  QStringList m_aMessages;  // of pane 0, in order
  int m_nPaneWrites = 0;
  int m_nStateChanges = 0;
};

// What the chart shows and how it got there, read through the document's
// const view: compared before and after a command or a dialog.
struct ChartState {
  std::vector<std::string> names;
  std::vector<uint32_t> positions;
  std::vector<uint8_t> dupGroups;
  zelkova::HorseCategory rootCategory;
  int16_t generations;
  std::vector<uint8_t> histCategory;
  std::vector<uint32_t> histPos;
  std::vector<std::string> histName;
  bool operator==(const ChartState&) const = default;
};

// One stored horse: category, name, year and parents' names (UTF-8).
struct TestHorse {
  int category;
  std::string name;
  uint16_t year = 0;
  std::string sire;
  std::string dam;
};

// The databases of the GUI tests, one for each purpose.
enum class TestDatabase {
  // The chart, its moves, the name dialog, the sharing commands and the
  // breeders' tools; a data directory only. Stored names:
  //   stallions: galaxy 2010 (sirius x ﾊﾅｺ), sirius 1995 (polaris x vega),
  //              summer 1990, sunny day 1992, polaris 1980 (ｱｶﾂｷ x -),
  //              ｱｶﾂｷ 1970, ｱｹﾎﾞﾉ 1972, ﾀｲｾｲ 2000 (sirius x ﾊﾅｺ), 青葉 1985
  //   broodmares: ﾊﾅｺ 1990 (ｱｹﾎﾞﾉ x -), vega 1985,
  //              moonlight 2003 (sirius x ﾊﾅｺ), ｱｻﾋ 1999
  //   in training: ｱｵｿﾞﾗ 2020 (ﾀｲｾｲ x moonlight)
  // So galaxy has no repeated ancestor in generations 1 and 2, and ｱｵｿﾞﾗ
  // has sirius and ﾊﾅｺ twice each.
  kChart,
  // The cross table, the text output, the race records and the directory
  // dialog; data, text, race-record and graded-race directories, all four
  // in the settings. Stored names (the chain a1 -> a2 -> a3 is sire to son):
  //   stallions: alpha 1980 (a1 x -), a1 1975 (a2 x -), a2 1970 (a3 x -),
  //              a3 1965, bravo 1990 (alpha x ﾊﾅ), charlie 1992 (alpha x ﾕｷ),
  //              echo 1996 (golf x ﾕｷ), golf 1985, hotel 1986
  //   broodmares: ﾊﾅ 1982, ﾕｷ 1984, delta 1995 (charlie x ﾊﾅ),
  //              foxtrot 1997 (hotel x ﾕｷ)
  //   in training: mixed 2005 (bravo x delta), fonly 2006 (echo x foxtrot)
  // So "mixed" has the male crosses alpha 2X3, a1 3X4, a2 4X5 and the
  // female cross ﾊﾅ 2X2 over five generations, and a3 5X6 only over six;
  // "fonly" has the one female cross ﾕｷ 2X2. "mixed" has a race record with
  // graded races (ARI, LOC); "fonly" has none, though its race-record file
  // exists.
  kCrosses,
};

// A deep pedigree: the horse in training "deep" 2020 whose every ancestor
// of `generations` generations is a stored horse of its own, named in
// Latin letters or in kana, of many lengths, with the year 2020 - 4 x its
// generation; the last generation's parents are unknown. Two stallions of
// the last generation, its first sire and the first sire of the dam's
// side, are one horse ("twice seen", a cross of the deepest generation),
// and the last generation's last sire has a 25-byte name
// ("sadlers wells great north"), too long for a box of the deepest column.
std::vector<TestHorse> DeepHorses(int generations);
// The ancestor indexes of the two places of "twice seen".
std::pair<int, int> TwiceSeenIndexes(int generations);

class CGuiFixture;
// A view of `size` (not shown) over `fx`'s document, its data directory
// replaced by the deep pedigree's of nine generations and the settings'
// depth set to `generations` before the view was made, with "deep" opened
// as the name dialog opens a horse; null when the database cannot be
// written.
std::unique_ptr<CPedigreeView> DeepView(CGuiFixture& fx, int generations, QSize size);

// A database of one purpose in a temporary directory, its settings file
// (also found as the default one, through XDG_CONFIG_HOME) and a document
// over them that reports to a recording notifier.
class CGuiFixture {
 public:
  explicit CGuiFixture(TestDatabase database);
  ~CGuiFixture();
  CGuiFixture(const CGuiFixture&) = delete;
  CGuiFixture& operator=(const CGuiFixture&) = delete;

  bool IsValid() const { return m_bValid; }
  const std::string& Error() const { return m_strError; }

  // Record position of a stored name (UTF-8) in a category; 0 for none.
  uint32_t PositionOf(int category, const char* utf8) const;
  // Shows a stored horse as the open command does (OpenSubject).
  bool Open(int category, const char* utf8);
  // Shows a stored horse as a move does, the history growing by it, also
  // when it is no ancestor of the horse shown (MoveToHorse, as a horse
  // chosen from a family list is shown).
  bool AppendToHistory(int category, const char* utf8);

  // Replaces the document's data directory by a fresh one that holds only
  // `horses`; PositionOf then answers for them. False, with Error() set,
  // when it cannot be written.
  bool UseDatabase(const std::vector<TestHorse>& horses);
  // Points the document at a directory without database files, and back.
  void BreakDataDir();
  void RestoreDataDir();

  ChartState State() const;
  // The bytes of a file in the text directory, or a null array.
  QByteArray TextFile(const QString& name) const;

  QString Dir() const { return m_dir.path(); }
  QString Path(const char* sub) const;
  const std::string& DataDir() const { return m_strDataDir; }
  zelkova::CProfile& Profile() { return *m_profile; }
  zelkova::CPedigreeDoc& Doc() { return *m_doc; }
  const zelkova::CPedigreeDoc& Doc() const { return *m_doc; }
  // The document's pedigree and history, for reading.
  const zelkova::Pedigree& Pedigree() const { return m_doc->Shown(); }
  CRecordingNotifier& Notifier() { return m_notifier; }
  CRecordingHost& Host() { return m_host; }

 private:
  bool WriteDatabase(const std::vector<TestHorse>& horses, const std::string& dir);
  bool WriteRaceFiles();
  bool WriteDirectorySettings(TestDatabase database);

  QTemporaryDir m_dir;
  std::string m_strDataDir;
  bool m_bValid = false;
  int m_nDatabases = 0;
  std::string m_strError;
  std::vector<std::pair<int, std::pair<std::string, uint32_t>>> m_positions;
  std::unique_ptr<zelkova::CProfile> m_profile;
  CRecordingNotifier m_notifier;
  CRecordingHost m_host;
  std::unique_ptr<zelkova::CPedigreeDoc> m_doc;
};

// Runs `action` with the active modal widget as soon as a new one is
// visible and holds the keyboard focus (checked every few milliseconds, for
// at most `timeoutMs`; then with the new one if it is visible, else with
// nullptr). Call it before the code that runs the modal loop.
void OnNextModal(std::function<void(QWidget*)> action, int timeoutMs = 5000);

// Runs `action` with the popup menu as soon as one is visible (checked
// every few milliseconds, for at most `timeoutMs`; then with nullptr). Call
// it before the code that opens the menu.
void OnNextPopup(std::function<void(QMenu*)> action, int timeoutMs = 5000);

// Chooses the item `text` (its text with the access letter) of `menu` as
// a user does, moving to it and pressing Return; false, with the menu
// closed, when the menu has no such item.
bool ChooseMenuItem(QMenu* menu, const QString& text);

// Runs 印刷プレビュー on `view` and gives the number of pages its preview
// shows and whether they are portrait; -1 pages when no preview opened.
std::pair<int, bool> PreviewPages(CPedigreeView& view);

// The text of a standard message box, or empty when `w` is none.
QString MessageBoxText(QWidget* w);

// A rendered dialog shows the raised frame along its edges: white at 1,
// dark grey at size - 2, black at size - 1, checked across the middle
// (x at w / 2, y at h / 2) and at the column `x` along the top and bottom.
// Positions are in the dialog's own pixels; in an image grabbed at a device
// pixel ratio r, each covers the image pixels from p x r to before
// (p + 1) x r, both rounded (r x r pixels at a whole ratio, one or two each
// way at 1.25 or 1.5), and every one of them must show the colour.
bool HasRaisedFrame(const QImage& image, int x);

// The name box of ancestor `index` in device pixels, as the chart of
// `generations` lays it out on a view of the logical `size` at the pixel
// ratio `ratio` (right and bottom one past the box).
chart::Rect DeviceNameBox(int index, QSize size, qreal ratio,
                          int generations = chart::kFewestGenerations);

// The colours of the chart.
namespace colour {
inline const QRgb kSire = qRgb(166, 202, 240);  // the sire's band
inline const QRgb kDam = qRgb(255, 251, 240);   // the dam's band
inline const QRgb kBlue = qRgb(0, 0, 255);      // the lines
inline const QRgb kDarkRed = qRgb(128, 0, 0);   // a repeated ancestor's name
inline const QRgb kBlack = qRgb(0, 0, 0);
inline const QRgb kWhite = qRgb(255, 255, 255);
}  // namespace colour

}  // namespace guitest
