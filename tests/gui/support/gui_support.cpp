/*
 * Builds throwaway horse databases in a temporary directory, puts a document over them, and
 * records or drives what the program shows. The fixture's constructor writes the horse files, then
 * race files for the crosses, then the settings, and makes the document last. The positions kept
 * while writing later turn a stored name into a record to open. UseDatabase swaps in another set
 * of horses, which is how DeepView gets its generated pedigree. The modal and popup helpers start
 * a polling timer and return at once; the timer fires inside the event loop that the dialog or
 * menu then runs.
 */
#include "support/gui_support.h"

#include "support/doc_access.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <QtTest>

#include "dbbuild/db_builder.h"
#include "dbbuild/race_files.h"
#include "settings/keys.h"
#include "shell/command_ids.h"
#include "shell/sjis.h"
#include "support/doc_access.h"
#include "view/pedigree_view.h"

namespace guitest {

std::string Sjis(const char* utf8) { return ToSjis(QString::fromUtf8(utf8)); }

int CRecordingNotifier::MessageBox(const std::string& text, const std::string& caption,
                                   unsigned type) {
  m_aMessages.push_back(Message{text, caption, type});
  if (!m_answers.empty()) {
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
  }
  // The low four bits carry the button set, so icon or default-button flags above them do not
  // change the answer: a type of 0x24 is compared as 4.
  return (type & 0x0F) == zelkova::MB_OK ? zelkova::IDOK : zelkova::IDNO;
}

QString CRecordingNotifier::LastText() const {
  return m_aMessages.empty() ? QString() : FromSjis(m_aMessages.back().text, SjisText::kProgram);
}

void CRecordingHost::SetStatusPane(int pane, const QString& text) {
  if (pane >= 0 && pane < 3) m_pane[pane] = text;
  // Counts the call even when the pane number is out of range and no text was kept.
  ++m_nPaneWrites;
}

namespace {

const std::vector<TestHorse>& ChartHorses() {
  static const std::vector<TestHorse> horses = {
      {0, "galaxy", 2010, "sirius", "ﾊﾅｺ"},
      {0, "sirius", 1995, "polaris", "vega"},
      {0, "summer", 1990, "", ""},
      {0, "sunny day", 1992, "", ""},
      {0, "polaris", 1980, "ｱｶﾂｷ", ""},
      {0, "ｱｶﾂｷ", 1970, "", ""},
      {0, "ｱｹﾎﾞﾉ", 1972, "", ""},
      {0, "ﾀｲｾｲ", 2000, "sirius", "ﾊﾅｺ"},
      {0, "青葉", 1985, "", ""},
      {1, "ﾊﾅｺ", 1990, "ｱｹﾎﾞﾉ", ""},
      {1, "vega", 1985, "", ""},
      {1, "moonlight", 2003, "sirius", "ﾊﾅｺ"},
      {1, "ｱｻﾋ", 1999, "", ""},
      {2, "ｱｵｿﾞﾗ", 2020, "ﾀｲｾｲ", "moonlight"},
  };
  return horses;
}

// Parents are linked by name. "mixed" shows how the crosses arise: its sire bravo is by alpha, and
// its dam delta is by charlie, himself by alpha, so alpha stands in generation 2 on one side and 3
// on the other. Changing one parent here shifts the crosses listed in the header.
const std::vector<TestHorse>& CrossHorses() {
  static const std::vector<TestHorse> horses = {
      {0, "alpha", 1980, "a1", ""},        {0, "a1", 1975, "a2", ""},
      {0, "a2", 1970, "a3", ""},           {0, "a3", 1965, "", ""},
      {0, "bravo", 1990, "alpha", "ﾊﾅ"},   {0, "charlie", 1992, "alpha", "ﾕｷ"},
      {0, "echo", 1996, "golf", "ﾕｷ"},     {0, "golf", 1985, "", ""},
      {0, "hotel", 1986, "", ""},          {1, "ﾊﾅ", 1982, "", ""},
      {1, "ﾕｷ", 1984, "", ""},             {1, "delta", 1995, "charlie", "ﾊﾅ"},
      {1, "foxtrot", 1997, "hotel", "ﾕｷ"}, {2, "mixed", 2005, "bravo", "delta"},
      {2, "fonly", 2006, "echo", "foxtrot"},
  };
  return horses;
}

}  // namespace

// An early return leaves m_bValid false and m_doc null, so a test has to check IsValid() before it
// calls Doc(), Pedigree() or State().
CGuiFixture::CGuiFixture(TestDatabase database) {
  if (!m_dir.isValid()) {
    m_strError = "no temporary directory";
    return;
  }
  // Anything that asks for the default settings file finds one here.
  qputenv("XDG_CONFIG_HOME", Path("config").toUtf8());
  m_strDataDir = Path("data").toStdString();
  const bool crosses = database == TestDatabase::kCrosses;
  if (!WriteDatabase(crosses ? CrossHorses() : ChartHorses(), m_strDataDir)) return;
  if (crosses && !WriteRaceFiles()) return;
  m_profile = std::make_unique<zelkova::CProfile>(Path("ZELKOVA.INI").toStdString());
  if (!WriteDirectorySettings(database)) return;
  m_doc = std::make_unique<zelkova::CPedigreeDoc>(*m_profile, m_notifier);
  m_bValid = true;
}

// Members go in reverse order of declaration: the document first, then the notifier and profile it
// was given, and the temporary directory with its files last. Keep that order when adding members.
CGuiFixture::~CGuiFixture() = default;

// Joins the path and creates nothing, so code that writes into a subdirectory calls mkpath first.
QString CGuiFixture::Path(const char* sub) const { return QDir(m_dir.path()).filePath(sub); }

bool CGuiFixture::WriteDatabase(const std::vector<TestHorse>& horses, const std::string& dir) {
  QDir().mkpath(QString::fromStdString(dir));
  zelkova::build::CDatabaseBuilder builder;
  for (const TestHorse& h : horses) {
    builder.AddHorse(h.category, Sjis(h.name.c_str()), h.year, Sjis(h.sire.c_str()),
                     Sjis(h.dam.c_str()));
  }
  if (!builder.Write(dir, &m_strError)) return false;
  // Replaced only after a successful write, so a failed UseDatabase leaves the earlier names and
  // positions usable. Names are kept in UTF-8 so that PositionOf can compare them with a test's
  // literals directly.
  m_positions.clear();
  for (const TestHorse& h : horses) {
    m_positions.push_back({h.category, {h.name, builder.PositionOf(h.category, Sjis(h.name.c_str()))}});
  }
  return true;
}

bool CGuiFixture::WriteRaceFiles() {
  namespace b = zelkova::build;
  QDir(m_dir.path()).mkpath("seiseki");
  QDir(m_dir.path()).mkpath("g1");
  b::CRaceRecordWriter records;
  b::RaceRecordInput mixed;
  mixed.name = "mixed";
  mixed.careerStarts = 12;
  mixed.careerWins = 3;
  // The two ages add up to the career figures above: 5 + 7 = 12 starts and 2 + 1 = 3 wins.
  mixed.ageStarts[0] = 5;
  mixed.ageWins[0] = 2;
  mixed.ageStarts[1] = 7;
  mixed.ageWins[1] = 1;
  mixed.graded = {{'J', "ARI", '1'}, {'J', "LOC", 'b'}};
  b::RaceRecordInput other;  // puts F.DAS in place, without "fonly"
  other.name = "foxtrot";
  other.careerStarts = 1;
  if (!records.Add(mixed, &m_strError) || !records.Add(other, &m_strError) ||
      !records.Write(Path("seiseki").toStdString(), &m_strError)) {
    return false;
  }
  // The codes ARI and LOC tie these races to the graded entries of "mixed"; TEN has no entry
  // there, so one listed race is not among its own.
  const std::vector<b::GradedRaceInput> races = {
      {'J', "Arima Kinen", "2500T", 1, "ARI"},
      {'J', "Tenno Sho", "3200T", 1, "TEN"},
      {'J', "Local Cup", "1800", 4, "LOC"},
  };
  return b::WriteGradedRaceFiles(Path("g1").toStdString(), races, &m_strError);
}

bool CGuiFixture::WriteDirectorySettings(TestDatabase database) {
  namespace keys = zelkova::keys;
  std::vector<std::pair<const char*, std::string>> dirs = {{keys::kDir, m_strDataDir}};
  if (database == TestDatabase::kCrosses) {
    // The text directory starts out empty; the other two were made by WriteRaceFiles, which the
    // constructor runs before this.
    QDir(m_dir.path()).mkpath("text");
    dirs.push_back({keys::kTxtDir, Path("text").toStdString()});
    dirs.push_back({keys::kSeisekiDir, Path("seiseki").toStdString()});
    dirs.push_back({keys::kG1Dir, Path("g1").toStdString()});
  }
  for (const auto& [key, value] : dirs) {
    if (!m_profile->WriteProfileString(keys::kEnviron, key, value)) {
      m_strError = std::string("cannot write the setting ") + key;
      return false;
    }
  }
  return true;
}

uint32_t CGuiFixture::PositionOf(int category, const char* utf8) const {
  for (const auto& [cat, entry] : m_positions) {
    if (cat == category && entry.first == utf8) return entry.second;
  }
  return 0;
}

bool CGuiFixture::Open(int category, const char* utf8) {
  const uint32_t pos = PositionOf(category, utf8);
  // 0 is PositionOf's answer for a name not in the table; UINT32_MAX can only have come from the
  // builder when the table was filled. Neither is passed on as a record.
  if (pos == 0 || pos == UINT32_MAX) return false;
  return m_doc->OpenSubject({static_cast<zelkova::HorseCategory>(category), pos});
}

bool CGuiFixture::AppendToHistory(int category, const char* utf8) {
  const uint32_t pos = PositionOf(category, utf8);
  if (pos == 0 || pos == UINT32_MAX) return false;
  return m_doc->MoveToHorse({static_cast<zelkova::HorseCategory>(category), pos});
}

bool CGuiFixture::UseDatabase(const std::vector<TestHorse>& horses) {
  // The counter gives data1, data2 and so on, beside the constructor's "data", so a new database
  // does not overwrite files of an earlier one.
  const std::string dir = Path(("data" + std::to_string(++m_nDatabases)).c_str()).toStdString();
  if (!WriteDatabase(horses, dir)) return false;
  m_strDataDir = dir;
  // Only the document is switched; the settings file keeps naming the constructor's directory.
  zelkova::testing::SetDirectory(*m_doc, &zelkova::DocDirectories::m_strDataDir, dir);
  return true;
}

void CGuiFixture::BreakDataDir() {
  // "missing" is not created by the fixture, and m_strDataDir stays as it was so that
  // RestoreDataDir can return to the latest database.
  zelkova::testing::SetDirectory(*m_doc, &zelkova::DocDirectories::m_strDataDir,
                                 Path("missing").toStdString());
}

void CGuiFixture::RestoreDataDir() {
  zelkova::testing::SetDirectory(*m_doc, &zelkova::DocDirectories::m_strDataDir, m_strDataDir);
}

ChartState CGuiFixture::State() const {
  namespace t = zelkova::testing;
  const zelkova::Pedigree& p = Pedigree();
  return ChartState{t::Names(p),          t::Positions(p),
                    t::Groups(p),         p.m_nRootCategory,
                    int16_t(p.m_nGenerations), t::HistoryCategories(*m_doc),
                    t::HistoryPositions(*m_doc), t::HistoryNames(*m_doc)};
}

QByteArray CGuiFixture::TextFile(const QString& name) const {
  QFile file(QDir(Path("text")).filePath(name));
  // Opened without the Text flag, so line ends arrive exactly as they were written.
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  return file.readAll();
}

void OnNextModal(std::function<void(QWidget*)> action, int timeoutMs) {
  // Remembers a dialog that is already open, so a helper armed from inside it waits for the next
  // one. The QPointer turns null if that dialog is destroyed, so a new dialog at the same address
  // still counts as new.
  QPointer<QWidget> before = QApplication::activeModalWidget();
  auto* timer = new QTimer(qApp);
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, timer, [=]() {
    QWidget* modal = QApplication::activeModalWidget();
    const bool fresh = modal && modal != before.data() && modal->isVisible();
    // Keys an action sends to the focus widget must reach the dialog: on a
    // busy machine the focus can follow the dialog's showing a moment late.
    QWidget* focus = QApplication::focusWidget();
    const bool focused = fresh && focus && (focus == modal || modal->isAncestorOf(focus));
    if (!focused && clock->elapsed() < timeoutMs) return;
    // Stopped before the action, because the action may run an event loop of its own in which the
    // timer would fire again and repeat it. The deletion is deferred since this lambda belongs to
    // the timer's connection and is still running.
    timer->stop();
    timer->deleteLater();
    action(fresh ? modal : nullptr);
  });
  timer->start();
}

void OnNextPopup(std::function<void(QMenu*)> action, int timeoutMs) {
  auto* timer = new QTimer(qApp);
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, timer, [=]() {
    // A popup that is not a QMenu, such as a combo box list, casts to null and the wait goes on.
    // Unlike OnNextModal, a menu already open is accepted.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    const bool shown = menu && menu->isVisible();
    if (!shown && clock->elapsed() < timeoutMs) return;
    timer->stop();
    timer->deleteLater();
    action(shown ? menu : nullptr);
  });
  timer->start();
}

bool ChooseMenuItem(QMenu* menu, const QString& text) {
  if (!menu) return false;
  for (QAction* item : menu->actions()) {
    if (item->text() != text) continue;
    menu->setActiveAction(item);
    QTest::keyClick(menu, Qt::Key_Return);
    return true;
  }
  // Without this the menu would stay open and the code that runs it would not return.
  menu->close();
  return false;
}

QString MessageBoxText(QWidget* w) {
  auto* box = qobject_cast<QMessageBox*>(w);
  return box ? box->text() : QString();
}

bool HasRaisedFrame(const QImage& image, int x) {
  const qreal ratio = image.devicePixelRatio();
  const int w = qRound(image.width() / ratio), h = qRound(image.height() / ratio);
  // Position p covers the image pixels from p times the ratio, rounded, to
  // before p + 1 times the ratio, rounded, as a filled rectangle does.
  auto first = [ratio](int p) { return qRound(p * ratio); };
  // At a ratio of 1.25, position 1 runs from round(1.25) = 1 to before round(2.5) = 3, so pixels 1
  // and 2 must both match, while position 0 is pixel 0 alone. A pixel outside the image counts as
  // a mismatch.
  auto is = [&](int px, int py, const QColor& c) {
    for (int iy = first(py); iy < first(py + 1); ++iy)
      for (int ix = first(px); ix < first(px + 1); ++ix)
        if (!image.valid(ix, iy) || QColor(image.pixel(ix, iy)) != c) return false;
    return true;
  };
  const QColor white(255, 255, 255), grey(128, 128, 128), black(0, 0, 0);
  return is(1, h / 2, white) && is(w - 2, h / 2, grey) && is(w - 1, h / 2, black) &&
         is(x, 1, white) && is(x, h - 2, grey) && is(x, h - 1, black);
}

chart::Rect DeviceNameBox(int index, QSize size, qreal ratio, int generations) {
  return chart::ToDevice(chart::NameBox(index, generations), qRound(size.width() * ratio),
                         qRound(size.height() * ratio), generations);
}

namespace {

// The stored name of ancestor `index` of the deep pedigree: a word and a
// code of the index, in Latin letters or in half-width kana.
std::string DeepName(int index) {
  static const char* const kWords[] = {"north", "star", "royal", "golden", "silver", "dancer", "wind"};
  static const char* const kKanaWords[] = {"", "ｽﾀｰ", "ｺﾞｰﾙﾄﾞ", "ｻｸﾗ"};
  // Held as a QString so that one index is one kana; in UTF-8 each takes three bytes.
  static const QString kKana = QString::fromUtf8("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜ");
  QString code;
  const bool kana = index % 3 == 1;
  const int base = kana ? int(kKana.size()) : 26;
  // Writes the index in base 26 or in the base of the kana count, padded to two digits, so
  // different indexes of one script get different codes even where the word repeats. Index 30 is
  // Latin: 30 % 7 picks "royal", 30 = 1 x 26 + 4 gives "be", and the name is "royal be".
  for (int n = index, digits = 0; n > 0 || digits < 2; n /= base, ++digits)
    code.prepend(kana ? kKana[n % base] : QChar(u'a' + n % base));
  if (kana) return (QString::fromUtf8(kKanaWords[index % 4]) + code).toStdString();
  return std::string(kWords[index % 7]) + " " + code.toStdString();
}

}  // namespace

std::pair<int, bool> PreviewPages(CPedigreeView& view) {
  int pages = -1;
  bool portrait = false;
  OnNextModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QPrintPreviewDialog*>(w);
    auto* preview = dialog ? dialog->findChild<QPrintPreviewWidget*>() : nullptr;
    if (preview) {
      // Generates the pages now, so that the count does not depend on whether the preview has
      // already drawn itself.
      preview->updatePreview();
      pages = preview->pageCount();
      portrait = preview->orientation() == QPageLayout::Portrait;
    }
    // Closes whatever modal came up, also one that is no preview, so that the command can return;
    // pages then stays -1.
    if (w) w->close();
  });
  view.OnCommand(cmd::kPrintPreview);
  return {pages, portrait};
}

std::unique_ptr<CPedigreeView> DeepView(CGuiFixture& fx, int generations, QSize size) {
  if (!fx.IsValid() || !fx.UseDatabase(DeepHorses(9))) return nullptr;
  fx.Profile().WriteProfileInt(zelkova::keys::kEnviron, zelkova::keys::kChartGenerations,
                               generations);
  auto view = std::make_unique<CPedigreeView>(fx.Doc(), fx.Profile(), fx.Host());
  view->resize(size);
  view->OpenChosen({zelkova::kInTraining, fx.PositionOf(2, "deep")});
  return view;
}

std::pair<int, int> TwiceSeenIndexes(int generations) {
  // Ancestors are numbered like a binary heap, with the parents of i at 2i + 1 and 2i + 2, so
  // generation g starts at 2^g - 1 and its second half is the dam's side. For nine generations
  // this gives 511 and 511 + 256 = 767.
  const int first = (1 << generations) - 1;
  return {first, first + (1 << (generations - 1))};
}

std::vector<TestHorse> DeepHorses(int generations) {
  // The last index of the deepest generation: 1022 for nine generations.
  const int last = (2 << generations) - 2;
  const auto [twice, again] = TwiceSeenIndexes(generations);
  auto name = [&](int index) -> std::string {
    if (index > last) return std::string();  // unknown
    if (index == 0) return "deep";
    if (index == twice || index == again) return "twice seen";
    // last - 1 is odd and so a sire, 1021 for nine generations. It needs at least three
    // generations: with two, this index and `again` are both 5, and the test above wins.
    if (index == last - 1) return "sadlers wells great north";
    return DeepName(index);
  };
  std::vector<TestHorse> horses;
  for (int index = 0; index <= last; ++index) {
    // The child of this place still names "twice seen" as its sire, so the record stored for the
    // first place serves both.
    if (index == again) continue;  // one horse at both places
    const int category = index == 0 ? 2 : zelkova::IsSire(index) ? 0 : 1;
    // Four years per generation: the ninth gets 2020 - 36 = 1984. Parents beyond the last index
    // come back as empty names, which ends the pedigree there.
    horses.push_back({category, name(index),
                      uint16_t(2020 - 4 * zelkova::GenerationOfIndex(index)),
                      name(2 * index + 1), name(2 * index + 2)});
  }
  return horses;
}

}  // namespace guitest
