// Fixture of the dialog tests: a small database, race-record and
// graded-race files and a settings file in a temporary directory, a
// document over them with a recording notifier, and a helper that drives
// the next modal dialog.
//
// Stored names (UTF-8 here; the chain a1 -> a2 -> a3 is sire to son):
//   stallions: alpha 1980 (a1 x -), a1 1975 (a2 x -), a2 1970 (a3 x -),
//              a3 1965, bravo 1990 (alpha x ﾊﾅ), charlie 1992 (alpha x ﾕｷ),
//              echo 1996 (golf x ﾕｷ), golf 1985, hotel 1986
//   broodmares: ﾊﾅ 1982, ﾕｷ 1984, delta 1995 (charlie x ﾊﾅ),
//              foxtrot 1997 (hotel x ﾕｷ)
//   in training: mixed 2005 (bravo x delta), fonly 2006 (echo x foxtrot)
// So "mixed" has the male crosses alpha 2X3, a1 3X4, a2 4X5 and the female
// cross ﾊﾅ 2X2 over five generations, and a3 5X6 only over six; "fonly"
// has the one female cross ﾕｷ 2X2. "mixed" has a race record with graded
// races; "fonly" has none (its race-record file exists).
#pragma once

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/sjis.h"
#include "database/pedigree_doc.h"
#include "dbbuild/db_builder.h"
#include "dbbuild/race_files.h"
#include "platform/notifier.h"
#include "settings/keys.h"
#include "settings/profile.h"

namespace dlgtest {

inline std::string Sjis(const char* utf8) { return ToSjis(QString::fromUtf8(utf8)); }

// Records every message box and beep; every box answers IDOK.
class CRecordingNotifier : public zelkova::INotifier {
 public:
  struct Message {
    std::string text;
    std::string caption;
    unsigned type;
  };
  int MessageBox(const std::string& text, const std::string& caption, unsigned type) override {
    m_aMessages.push_back(Message{text, caption, type});
    return zelkova::IDOK;
  }
  void Beep() override { ++m_nBeeps; }
  QString LastText() const {
    return m_aMessages.empty() ? QString() : FromSjis(m_aMessages.back().text);
  }

  std::vector<Message> m_aMessages;
  int m_nBeeps = 0;
};

// What the chart shows and how it got there: compared before and after a
// dialog.
struct ChartState {
  std::vector<std::string> names;
  std::vector<uint32_t> positions;
  std::vector<uint8_t> dupGroups;
  int16_t rootCategory;
  int16_t generations;
  std::vector<uint8_t> histCategory;
  std::vector<uint32_t> histPos;
  std::vector<std::string> histName;
  bool operator==(const ChartState&) const = default;
};

class CDialogFixture {
 public:
  CDialogFixture() {
    if (!m_dir.isValid()) return;
    qputenv("XDG_CONFIG_HOME", Path("config").toUtf8());
    for (const char* sub : {"data", "text", "seiseki", "g1"}) QDir(m_dir.path()).mkpath(sub);

    struct Horse {
      int category;
      const char* name;
      uint16_t year;
      const char* sire;
      const char* dam;
    };
    const Horse horses[] = {
        {0, "alpha", 1980, "a1", ""},       {0, "a1", 1975, "a2", ""},
        {0, "a2", 1970, "a3", ""},          {0, "a3", 1965, "", ""},
        {0, "bravo", 1990, "alpha", "ﾊﾅ"},  {0, "charlie", 1992, "alpha", "ﾕｷ"},
        {0, "echo", 1996, "golf", "ﾕｷ"},    {0, "golf", 1985, "", ""},
        {0, "hotel", 1986, "", ""},         {1, "ﾊﾅ", 1982, "", ""},
        {1, "ﾕｷ", 1984, "", ""},            {1, "delta", 1995, "charlie", "ﾊﾅ"},
        {1, "foxtrot", 1997, "hotel", "ﾕｷ"}, {2, "mixed", 2005, "bravo", "delta"},
        {2, "fonly", 2006, "echo", "foxtrot"},
    };
    for (const Horse& h : horses) {
      m_builder.AddHorse(h.category, Sjis(h.name), h.year, Sjis(h.sire), Sjis(h.dam));
    }
    if (!m_builder.Write(Path("data").toStdString(), &m_strError)) return;
    if (!WriteRaceFiles()) return;

    m_profile = std::make_unique<zelkova::CProfile>(Path("ZELKOVA.INI").toStdString());
    namespace keys = zelkova::keys;
    m_profile->WriteProfileString(keys::kEnviron, keys::kDir, Path("data").toStdString());
    m_profile->WriteProfileString(keys::kEnviron, keys::kTxtDir, Path("text").toStdString());
    m_profile->WriteProfileString(keys::kEnviron, keys::kSeisekiDir,
                                  Path("seiseki").toStdString());
    m_profile->WriteProfileString(keys::kEnviron, keys::kG1Dir, Path("g1").toStdString());
    m_doc = std::make_unique<zelkova::CPedigreeDoc>(*m_profile, m_notifier);
    m_bValid = true;
  }

  bool IsValid() const { return m_bValid; }
  const std::string& Error() const { return m_strError; }
  QString Path(const char* sub) const { return QDir(m_dir.path()).filePath(sub); }

  uint32_t PositionOf(int category, const char* utf8) const {
    return m_builder.PositionOf(category, Sjis(utf8));
  }

  // Builds the five-generation pedigree as the open command does: history
  // cleared, one entry.
  bool Open(int category, const char* utf8) {
    m_doc->ClearHistory();
    return MoveTo(category, utf8);
  }
  // Builds as a double-click move does: one entry appended.
  bool MoveTo(int category, const char* utf8) {
    m_doc->m_nCategory = static_cast<zelkova::HorseCategory>(category);
    m_doc->m_nGenerations = 5;
    if (!m_doc->OpenProFiles()) return false;
    m_doc->BuildPedigree(PositionOf(category, utf8));
    m_doc->CloseProFiles();
    return true;
  }

  ChartState State() const {
    const zelkova::CPedigreeDoc& d = *m_doc;
    return ChartState{d.m_aName,         d.m_aPos,     d.m_aDupGroup, d.m_nRootCategory,
                      d.m_nGenerations, d.m_aHistCategory, d.m_aHistPos, d.m_aHistName};
  }

  // The bytes of a file in the text directory, or a null array.
  QByteArray TextFile(const QString& name) const {
    QFile file(QDir(Path("text")).filePath(name));
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
  }

  zelkova::CProfile& Profile() { return *m_profile; }
  zelkova::CPedigreeDoc& Doc() { return *m_doc; }
  CRecordingNotifier& Notifier() { return m_notifier; }

 private:
  bool WriteRaceFiles() {
    namespace b = zelkova::build;
    b::CRaceRecordWriter records;
    b::RaceRecordInput mixed;
    mixed.name = "mixed";
    mixed.careerStarts = 12;
    mixed.careerWins = 3;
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
    const std::vector<b::GradedRaceInput> races = {
        {'J', "Arima Kinen", "2500T", 1, "ARI"},
        {'J', "Tenno Sho", "3200T", 1, "TEN"},
        {'J', "Local Cup", "1800", 4, "LOC"},
    };
    return b::WriteGradedRaceFiles(Path("g1").toStdString(), races, &m_strError);
  }

  QTemporaryDir m_dir;
  bool m_bValid = false;
  std::string m_strError;
  zelkova::build::CDatabaseBuilder m_builder;
  std::unique_ptr<zelkova::CProfile> m_profile;
  CRecordingNotifier m_notifier;
  std::unique_ptr<zelkova::CPedigreeDoc> m_doc;
};

// Runs `action` with the active modal widget as soon as a new one is
// visible (checked every few milliseconds, for at most `timeoutMs`; then
// with nullptr). Call it before the code that runs the modal loop.
inline void OnNextModal(std::function<void(QWidget*)> action, int timeoutMs = 5000) {
  QPointer<QWidget> before = QApplication::activeModalWidget();
  auto* timer = new QTimer(qApp);
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, timer, [=]() {
    QWidget* modal = QApplication::activeModalWidget();
    const bool fresh = modal && modal != before.data() && modal->isVisible();
    if (!fresh && clock->elapsed() < timeoutMs) return;
    timer->stop();
    timer->deleteLater();
    action(fresh ? modal : nullptr);
  });
  timer->start();
}

// A rendered dialog shows the raised frame along its edges: white at 1,
// dark grey at size - 2, black at size - 1, checked across the middle
// (x at w / 2, y at h / 2) and at the column `x` along the top and bottom.
// Positions are in the dialog's own pixels; an image grabbed at a device
// pixel ratio r holds r x r image pixels for each of them, every one of
// which must show the colour.
inline bool HasRaisedFrame(const QImage& image, int x) {
  const qreal ratio = image.devicePixelRatio();
  const int r = qRound(ratio);
  const int w = qRound(image.width() / ratio), h = qRound(image.height() / ratio);
  auto is = [&](int px, int py, const QColor& colour) {
    for (int dy = 0; dy < r; ++dy)
      for (int dx = 0; dx < r; ++dx)
        if (QColor(image.pixel(px * r + dx, py * r + dy)) != colour) return false;
    return true;
  };
  const QColor white(255, 255, 255), grey(128, 128, 128), black(0, 0, 0);
  return is(1, h / 2, white) && is(w - 2, h / 2, grey) && is(w - 1, h / 2, black) &&
         is(x, 1, white) && is(x, h - 2, grey) && is(x, h - 1, black);
}

}  // namespace dlgtest
