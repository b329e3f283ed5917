/*
 * Builds a small horse database, a settings file and a document in a temporary directory, and
 * records message boxes and status-pane writes so tests can examine them. The constructor goes
 * step by step and sets the valid flag last; any early return leaves the profile or document null,
 * so check IsValid before using either. Lookups go through the positions noted while building, and
 * Open feeds one of them to the document. OnNextModal polls from a timer, so its action runs
 * inside the event loop of the dialog under test.
 */
#include "support/gui_fixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include "app/sjis.h"
#include "dbbuild/db_builder.h"
#include "settings/keys.h"

namespace testsupport {

std::string Sjis(const char* utf8) { return ToSjis(QString::fromUtf8(utf8)); }

int CRecordingNotifier::MessageBox(const std::string& text, const std::string& caption,
                                   unsigned type) {
  m_aMessages.push_back(Message{text, caption, type});
  if (!m_answers.empty()) {
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
  }
  // The low four bits select the buttons, so icon flags above them must be masked off: 0x30 & 0x0F
  // is 0, still a plain OK box.
  return (type & 0x0F) == zelkova::MB_OK ? zelkova::IDOK : zelkova::IDNO;
}

void CRecordingHost::SetStatusPane(int pane, const QString& text) {
  // An out-of-range pane stores nothing, yet the write is still counted.
  if (pane >= 0 && pane < 3) m_pane[pane] = text;
  ++m_nPaneWrites;
}

namespace {

struct Horse {
  int category;
  const char* name;
  uint16_t year;
  const char* sire;
  const char* dam;
};

const Horse kHorses[] = {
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

}  // namespace

CGuiFixture::CGuiFixture() {
  if (!m_dir.isValid()) {
    m_strError = "no temporary directory";
    return;
  }
  // Anything that asks for the default settings file finds one here.
  qputenv("XDG_CONFIG_HOME", QDir(m_dir.path()).filePath("config").toUtf8());
  QDir(m_dir.path()).mkpath("data");
  m_strDataDir = QDir(m_dir.path()).filePath("data").toStdString();

  zelkova::build::CDatabaseBuilder builder;
  for (const Horse& h : kHorses) {
    builder.AddHorse(h.category, Sjis(h.name), h.year, Sjis(h.sire), Sjis(h.dam));
  }
  if (!builder.Write(m_strDataDir, &m_strError)) return;
  for (const Horse& h : kHorses) {
    // The builder dies with the constructor, so the positions are copied out here, keyed by the
    // UTF-8 name.
    m_positions.push_back({h.category, {h.name, builder.PositionOf(h.category, Sjis(h.name))}});
  }

  m_profile = std::make_unique<zelkova::CProfile>(
      QDir(m_dir.path()).filePath("ZELKOVA.INI").toStdString());
  m_profile->WriteProfileString(zelkova::keys::kEnviron, zelkova::keys::kDir, m_strDataDir);
  m_doc = std::make_unique<zelkova::CPedigreeDoc>(*m_profile, m_notifier);
  m_bValid = true;
}

CGuiFixture::~CGuiFixture() = default;

uint32_t CGuiFixture::PositionOf(int category, const char* utf8) const {
  for (const auto& [cat, entry] : m_positions) {
    if (cat == category && entry.first == utf8) return entry.second;
  }
  return 0;
}

bool CGuiFixture::Open(int category, const char* utf8) {
  const uint32_t pos = PositionOf(category, utf8);
  // Rejected before the document is touched, so an unknown name, for which PositionOf gives 0,
  // keeps the current history.
  if (pos == 0 || pos == UINT32_MAX) return false;
  m_doc->ClearHistory();
  m_doc->m_nCategory = static_cast<zelkova::HorseCategory>(category);
  m_doc->m_nGenerations = 5;
  if (!m_doc->OpenProFiles()) return false;
  m_doc->BuildPedigree(pos);
  m_doc->CloseProFiles();
  return true;
}

void CGuiFixture::BreakDataDir() {
  // The constructor does not create this directory. m_strDataDir keeps the good path for
  // RestoreDataDir.
  m_doc->m_strDataDir = QDir(m_dir.path()).filePath("missing").toStdString();
}

void CGuiFixture::RestoreDataDir() { m_doc->m_strDataDir = m_strDataDir; }

void OnNextModal(std::function<void(QWidget*)> action, int timeoutMs) {
  // Remembers a dialog already open, so that it is not taken for the new one. The QPointer turns
  // null if that dialog is destroyed.
  QPointer<QWidget> before = QApplication::activeModalWidget();
  auto* timer = new QTimer(qApp);
  auto* clock = new QElapsedTimer;
  clock->start();
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, timer, [=]() {
    QWidget* modal = QApplication::activeModalWidget();
    const bool fresh = modal && modal != before.data() && modal->isVisible();
    if (!fresh && clock->elapsed() < timeoutMs) return;
    // Stopped before the action runs: an action that starts its own event loop would otherwise be
    // called again by the next tick.
    timer->stop();
    timer->deleteLater();
    delete clock;
    action(fresh ? modal : nullptr);
  });
  timer->start();
}

QString MessageBoxText(QWidget* w) {
  // The cast of a null pointer is null, so the nullptr of a timed-out OnNextModal gives an empty
  // text.
  auto* box = qobject_cast<QMessageBox*>(w);
  return box ? box->text() : QString();
}

}  // namespace testsupport
