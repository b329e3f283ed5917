// The horse name dialog driven as a user drives it: typing, the kana
// keyboard, the candidates, the categories, the refusals and the setting
// it keeps.
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QThreadPool>
#include <QToolTip>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <semaphore>

#include "../support/chained_stallions.h"
#include "../support/misspelt_beginnings.h"
#include "../support/typed_name_cases.h"
#include "database/typed_lookup.h"
#include "dialogs/candidate_model.h"
#include "dialogs/horse_lookup.h"
#include "dialogs/horse_name_dlg.h"
#include "resources/dialog_follow.h"
#include "resources/name_dialog_template.h"
#include "settings/keys.h"
#include "shell/place_dialog.h"
#include "shell/sjis.h"
#include "support/gui_support.h"

using guitest::CGuiFixture;
using guitest::OnNextModal;
using guitest::Sjis;
using guitest::TestDatabase;
namespace ids = res::dlg101;
namespace keys = zelkova::keys;

namespace {

// One dialog on one fixture, shown (not run modally) so the test drives it.
struct Harness {
  CGuiFixture fx{TestDatabase::kChart};
  std::unique_ptr<CHorseNameDlg> dlg;
  explicit Harness(int code = -1) {
    if (code >= 0) fx.Profile().WriteProfileInt(keys::kWindowInfo, keys::kCode, code);
    dlg = std::make_unique<CHorseNameDlg>(fx.Doc(), nullptr);
    dlg->show();
  }
  QLineEdit* Name() { return dlg->Controls().Get<QLineEdit>(ids::kNameBox); }
  QListView* List() { return dlg->Controls().Get<QListView>(ids::kCandidates); }
  QAbstractItemModel* Model() { return List()->model(); }
  QLabel* Detail() { return dlg->Controls().Get<QLabel>(ids::kDetail); }
  QListWidget* Keys() { return dlg->Controls().Get<QListWidget>(ids::kKanaKeyboard); }
  QRadioButton* Radio(int id) { return dlg->Controls().Get<QRadioButton>(id); }
  QCheckBox* TextOut() { return dlg->Controls().Get<QCheckBox>(ids::kTextOut); }
  void Type(const QString& text) { QTest::keyClicks(Name(), text); }
  // Adds text as an input method commits it (kana cannot be typed as keys).
  void Commit(const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(Name(), &event);
  }
  // Replaces the text at once, as an input method commits it.
  void Retype(const QString& text) { Name()->setText(text); }
  void Ok() { QTest::mouseClick(dlg->Controls().Get<QPushButton>(zelkova::IDOK), Qt::LeftButton); }
  void Cancel() {
    QTest::mouseClick(dlg->Controls().Get<QPushButton>(zelkova::IDCANCEL), Qt::LeftButton);
  }
  void Key(int i) {
    QTest::mouseClick(Keys()->viewport(), Qt::LeftButton, {},
                      Keys()->visualItemRect(Keys()->item(i)).center());
  }
  QModelIndex Line(const char* line) {
    return Model()->match(Model()->index(0, 0), Qt::DisplayRole, QString::fromUtf8(line), 1,
                          Qt::MatchExactly).value(0);
  }
  void Pick(const char* line, bool doubleClick = false) {
    const QModelIndex item = Line(line);
    QVERIFY2(item.isValid(), line);
    const QPoint at = List()->visualRect(item).center();
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, at);
    if (doubleClick) QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, at);
  }
  QStringList Lines() {
    QStringList lines;
    for (int i = 0; i < Model()->rowCount(); ++i) lines << Model()->index(i, 0).data().toString();
    return lines;
  }
  bool Closed() { return !dlg->isVisible() && dlg->result() == QDialog::Accepted; }
  // The width inside the candidate list's frame, which its columns share.
  int InsideWidth() { return List()->width() - 2 * List()->frameWidth(); }
  QString LineUnderList() { return Detail()->text(); }
  int Code() { return fx.Profile().GetProfileInt(keys::kWindowInfo, keys::kCode, -99); }
};

// The one message the notifier recorded, as UTF-8 text and caption.
struct Message {
  QString text, caption;
  unsigned type = 0;
};
Message OnlyMessage(guitest::CRecordingNotifier& notifier) {
  if (notifier.m_aMessages.size() != 1) return Message{};
  const auto& m = notifier.m_aMessages.front();
  return Message{FromSjis(m.text, SjisText::kProgram), FromSjis(m.caption, SjisText::kProgram), m.type};
}

const char kTitle[] = "ZELKOVA ゼルコバ血統ビューア";

// Points the harness's document at a database of its own: the stallions
// ﾃﾞｨ00, ﾃﾞｨ01, ... (count of them), foaled 2000, 2001, ...; *positions
// receives their record positions.
bool UseStallions(Harness& t, int count, std::vector<uint32_t>* positions = nullptr) {
  std::vector<guitest::TestHorse> horses;
  for (int i = 0; i < count; ++i) {
    const QString name = QString::fromUtf8("ﾃﾞｨ%1").arg(i, 2, 10, QChar('0'));
    horses.push_back({0, name.toStdString(), uint16_t(2000 + i), "", ""});
  }
  if (!t.fx.UseDatabase(horses)) return false;
  for (int i = 0; positions && i < count; ++i) {
    positions->push_back(t.fx.PositionOf(0, horses[size_t(i)].name.c_str()));
  }
  return true;
}

// Stallions whose names begin with "se", one of them the whole name "sea",
// and a mare of that beginning the stallions' search never lists.
bool UseSeaNames(Harness& t) {
  return t.fx.UseDatabase({{0, "sea", 2001, "", ""},
                           {0, "sea high", 2002, "sea", ""},
                           {0, "sea legend", 2003, "sea", ""},
                           {0, "seabird", 2004, "", ""},
                           {0, "sky", 2005, "", ""},
                           {1, "sea breeze", 2000, "", ""}});
}

// Stands in for the lookup of typed text: the lookup of `slowText` waits,
// once it has begun, until the test lets it finish, and then answers a
// line of its own whether asked to stop or not; any other text is looked
// up as usual. The lookup of the slow text is let go and waited for when
// this goes, whatever happened to the test.
class CSlowReader {
 public:
  CSlowReader(CHorseLookup& lookup, const std::string& slowText) {
    lookup.SetTypedLookup([this, slowText](const zelkova::TypedLookup& request,
                                           zelkova::ICandidateSink& sink, std::stop_token stop) {
      if (request.m_strText != slowText) return zelkova::LookUpTypedName(request, sink, stop);
      m_reading.release();
      m_finish.acquire();
      m_bStopped = stop.stop_requested();
      sink.SetItemData(sink.AddString(" Stale"), 83);
      zelkova::LookupResult result;
      result.m_nBeginning = 1;
      return result;
    });
  }
  ~CSlowReader() {
    if (!m_bFinished) Finish();
  }
  // False when the slow lookup has not begun within a generous while.
  bool WaitUntilReading() { return m_reading.try_acquire_for(std::chrono::seconds(20)); }
  // Lets the slow lookup answer, waits until it has, and delivers what
  // it sent to the window's thread.
  void Finish() {
    m_bFinished = true;
    m_finish.release();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
  }
  bool Stopped() const { return m_bStopped; }

 private:
  std::binary_semaphore m_reading{0};
  std::binary_semaphore m_finish{0};
  std::atomic<bool> m_bStopped{false};
  bool m_bFinished = false;
};

// Types `text` and has it looked up at once, by the slow lookup when that
// is the text it waits on; false when the slow lookup does not begin.
bool TypeIntoSlowLookup(Harness& t, CSlowReader& slow, const QString& text) {
  t.Type(text);
  t.dlg->Lookup().LookUpTyped();
  return slow.WaitUntilReading();
}

}  // namespace

class TestHorseName : public QObject {
  Q_OBJECT

 private slots:
  void init() { res::ForgetKeptSizes(); }
  void keyboardIsFourRowsOfEighteen() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    QListWidget* keys = t.Keys();
    QCOMPARE(keys->count(), 72);
    const QRect inside = keys->viewport()->rect();
    const QRect first = keys->visualItemRect(keys->item(0));
    const QSize cell = keys->gridSize();
    QCOMPARE(cell.width(), keys->width() / 18);
    for (int i = 0; i < 72; ++i) {
      const QRect r = keys->visualItemRect(keys->item(i));
      QVERIFY2(inside.contains(r.center()), qPrintable(QString::number(i)));
      QCOMPARE(r.x() - first.x(), (i / 4) * cell.width());   // column i / 4
      QCOMPARE(r.y() - first.y(), (i % 4) * cell.height());  // row i % 4
    }
    const QString row1 = QString::fromUtf8("アイウエオカキクケコサシスセソタチツ");
    const QString row4 = QString::fromUtf8("ＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ");
    for (int c = 0; c < 18; ++c) {
      QCOMPARE(keys->item(c * 4)->text(), QString(row1[c]));
      QCOMPARE(keys->item(c * 4 + 3)->text(), QString(row4[c]));
    }
  }

  void kanaKeyReplacesTextAndLooksUp() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    t.Type("summ");
    t.Key(0);  // ア
    QCOMPARE(t.Name()->text(), QString::fromUtf8("ｱ"));
    QCOMPARE(t.Lines(), QStringList({QString::fromUtf8(" ｱｶﾂｷ"), QString::fromUtf8(" ｱｹﾎﾞﾉ")}));
    QVERIFY(t.dlg->isVisible());  // no horse is named ｱ
    QCOMPARE(t.dlg->m_nCandidate, -1);
  }

  // OK on the beginning of a name, even of one candidate only, keeps the
  // dialog open; the line under the list asks for a candidate and the list
  // takes the focus. A selected candidate, or new text, replaces the line.
  void okOnAPartialNameAsksForACandidate() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    QApplication::setActiveWindow(t.dlg.get());
    t.Type("sum");
    t.Ok();
    QVERIFY(t.dlg->isVisible());
    QCOMPARE(t.Lines(), QStringList{QStringLiteral(" Summer")});
    QCOMPARE(t.LineUnderList(), QString::fromUtf8("候補から選んで下さい"));
    QCOMPARE(QApplication::focusWidget(), t.List());
    QVERIFY(t.List()->selectionModel()->selectedIndexes().isEmpty());
    t.Type("m");
    QVERIFY(t.LineUnderList().isEmpty());
    t.Ok();
    QCOMPARE(t.LineUnderList(), QString::fromUtf8("候補から選んで下さい"));
    t.Pick(" Summer");
    QVERIFY2(t.LineUnderList().startsWith(QStringLiteral("1990")), qPrintable(t.LineUnderList()));
    // Nothing listed: nothing to choose from, nothing asked.
    t.Retype(QStringLiteral("zzz"));
    t.Ok();
    QVERIFY(t.dlg->isVisible());
    QVERIFY(t.LineUnderList() != QString::fromUtf8("候補から選んで下さい"));
  }

  void sameKeyAgainReplacesNewText() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    t.Key(0);  // ア
    QCOMPARE(t.Keys()->selectedItems().size(), 1);
    t.Type("x");
    QCOMPARE(t.Name()->text(), QString::fromUtf8("ｱx"));
    // The text no longer comes from the key: it is no longer highlighted.
    QVERIFY(t.Keys()->selectedItems().isEmpty());
    QCOMPARE(t.dlg->m_nKanaKey, int16_t(0));
    t.Ok();
    QCOMPARE(t.dlg->m_nKanaKey, int16_t(-1));
    t.Key(0);
    QCOMPARE(t.Name()->text(), QString::fromUtf8("ｱ"));
    QCOMPARE(t.Model()->rowCount(), 2);
    QCOMPARE(t.Keys()->selectedItems().size(), 1);
  }

  void kanaKeysEnterTheirInput_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("input");
    QTest::newRow("Ｈ") << QString::fromUtf8("Ｈ") << QString("h");
    QTest::newRow("漢") << QString::fromUtf8("漢") << QString("*");
    QTest::newRow("ン") << QString::fromUtf8("ン") << QString::fromUtf8("ﾝ");
    QTest::newRow("Ａ") << QString::fromUtf8("Ａ") << QString("a");
  }
  void kanaKeysEnterTheirInput() {
    QFETCH(QString, label);
    QFETCH(QString, input);
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    const QListWidgetItem* item = t.Keys()->findItems(label, Qt::MatchExactly).value(0);
    QVERIFY(item);
    t.Key(t.Keys()->row(item));
    QCOMPARE(t.Name()->text(), input);
  }

  void kanjiKeyListsKanjiNamesButNotUnregistered() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    t.Key(t.Keys()->row(t.Keys()->findItems(QString::fromUtf8("漢"), Qt::MatchExactly).value(0)));
    QCOMPARE(t.Lines(), QStringList({QString::fromUtf8(" 青葉")}));
  }

  void fullNameClosesAndKeepsTheCategory() {
    Harness t(0);
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    QTest::mouseClick(t.Radio(ids::kBroodmare), Qt::LeftButton);
    t.Type("vega");
    t.Ok();
    QVERIFY(t.Closed());
    QCOMPARE(t.dlg->m_nRecordPos, t.fx.PositionOf(1, "vega"));
    QCOMPARE(t.dlg->m_nChosenCategory, 1);
    QCOMPARE(t.Code(), 1);
    // The next dialog opens on the same category.
    CHorseNameDlg next(t.fx.Doc(), nullptr);
    QVERIFY(next.Controls().Get<QRadioButton>(ids::kBroodmare)->isChecked());
  }

  void enterRunsOk() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    t.Type("summer");
    QTest::keyClick(t.Name(), Qt::Key_Return);
    QVERIFY(t.Closed());
    QCOMPARE(t.dlg->m_nRecordPos, t.fx.PositionOf(0, "summer"));
  }

  void candidatesSortedInTwoColumns() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    t.Type("s");
    t.Ok();
    QVERIFY(t.dlg->isVisible());
    QCOMPARE(t.Lines(), QStringList({" Sirius", " Summer", " Sunny Day"}));
    QCOMPARE(t.List()->gridSize().width(), t.InsideWidth() / 2);
    QCOMPARE(t.List()->flow(), QListView::TopToBottom);
    QVERIFY(t.List()->isWrapping());
    // Each line carries its horse's record position.
    QCOMPARE(t.Model()->index(1, 0).data(Qt::UserRole).toUInt(), t.fx.PositionOf(0, "summer"));
  }

  void pickedCandidateIsTakenWithoutLookup() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    t.Type("s");
    t.Ok();
    t.Pick(" Sunny Day");
    QCOMPARE(t.dlg->m_nCandidate, 2);
    t.Ok();
    QVERIFY(t.Closed());
    QCOMPARE(t.dlg->m_nRecordPos, t.fx.PositionOf(0, "sunny day"));
  }

  void doubleClickOnCandidateRunsOk() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    t.Type("s");
    t.Ok();
    t.Pick(" Summer", true);
    QVERIFY(t.Closed());
    QCOMPARE(t.dlg->m_nRecordPos, t.fx.PositionOf(0, "summer"));
  }

  void typingAfterPickLooksUpAfresh() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    t.Type("s");
    t.Ok();
    t.Pick(" Sunny Day");
    t.Type("i");  // "si"
    QCOMPARE(t.dlg->m_nCandidate, -1);
    t.Ok();
    QVERIFY(t.dlg->isVisible());
    QCOMPARE(t.Lines(), QStringList({" Sirius"}));
  }

  void emptyNameOnlyBeeps() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    t.Ok();
    QCOMPARE(t.fx.Notifier().m_nBeeps, 1);
    QVERIFY(t.dlg->isVisible());
    // A double click on a candidate with an empty name box beeps too.
    t.Type("s");
    t.Ok();
    t.Name()->clear();
    t.Pick(" Summer", true);
    QCOMPARE(t.fx.Notifier().m_nBeeps, 2);
    QVERIFY(t.dlg->isVisible());
    QVERIFY(t.fx.Notifier().m_aMessages.empty());
  }

  void upperCaseFirstLetterIsRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("ASCII capital") << "Sirius";
    QTest::newRow("full-width capital") << QString::fromUtf8("Ｓｉｒｉｕｓ");
  }
  void upperCaseFirstLetterIsRefused() {
    QFETCH(QString, typed);
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    t.Type("s");
    t.Ok();
    const QStringList before = t.Lines();
    t.Retype(typed);
    t.Ok();
    const Message box = OnlyMessage(t.fx.Notifier());
    QCOMPARE(box.text, QString::fromUtf8("小文字で入力して下さい"));
    QCOMPARE(box.caption, QString::fromUtf8(kTitle));
    QCOMPARE(box.type, unsigned(zelkova::MB_OK | zelkova::MB_ICONEXCLAMATION));
    QCOMPARE(t.fx.Notifier().m_nBeeps, 1);
    QCOMPARE(t.Lines(), before);
    QVERIFY(t.dlg->isVisible());
  }

  void laterCapitalsAreLookedUpAsTyped() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    t.Type("sIRIUS");
    t.Ok();
    QVERIFY(t.dlg->isVisible());
    QVERIFY(t.Lines().isEmpty());  // no name begins with it byte for byte
    QCOMPARE(t.fx.Notifier().m_nBeeps, 0);
    // Then the name it differs from only in capitals, as a similar name.
    QTRY_COMPARE(t.Lines(), QStringList({QString::fromUtf8("もしかして:"), " Sirius"}));
  }

  void inputMethodTextBecomesStoredForm_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("stored");
    QTest::newRow("full-width Latin") << QString::fromUtf8("ｓｉｒｉｕｓ") << 0 << "sirius";
    QTest::newRow("full-width katakana") << QString::fromUtf8("アケボノ") << 0 << "ｱｹﾎﾞﾉ";
    QTest::newRow("hiragana") << QString::fromUtf8("はなこ") << 1 << "ﾊﾅｺ";
    QTest::newRow("stored form") << QString::fromUtf8("ｱｹﾎﾞﾉ") << 0 << "ｱｹﾎﾞﾉ";
  }
  void inputMethodTextBecomesStoredForm() {
    QFETCH(QString, typed);
    QFETCH(int, category);
    QFETCH(QString, stored);
    Harness t(category);
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    t.Name()->setText(typed);  // as an input method commits it
    t.Ok();
    QVERIFY(t.Closed());
    QCOMPARE(FromSjis(t.dlg->m_strName, SjisText::kProgram), stored);
    QCOMPARE(t.dlg->m_nRecordPos, t.fx.PositionOf(category, stored.toUtf8().constData()));
  }

  void normalizeTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // The table the tools' tests share: the dialog's column.
    for (const auto& c : zelkova::testing::kTypedNameCases)
      QTest::newRow(c.label) << QString::fromUtf8(c.typed) << QString::fromUtf8(c.viewer);
  }
  void normalizeTyped() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QCOMPARE(FromSjis(CHorseNameDlg::NormalizeTyped(ToSjis(typed)), SjisText::kProgram), stored);
  }

  void missingFilesKeepTheDialogOpen() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    t.fx.BreakDataDir();
    t.Type("galaxy");
    t.Ok();
    QVERIFY(t.dlg->isVisible());
    QCOMPARE(t.dlg->m_nRecordPos, 0u);
    QCOMPARE(OnlyMessage(t.fx.Notifier()).text, FromSjis(zelkova::msg::kBadDirectory, SjisText::kProgram));
    QCOMPARE(t.Code(), -99);
  }

  void categorySwitchEmptiesTheList() {
    Harness t(0);
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    t.Type("s");
    t.Ok();
    QCOMPARE(t.Model()->rowCount(), 3);
    QTest::mouseClick(t.Radio(ids::kStallion), Qt::LeftButton);  // the same category
    QCOMPARE(t.Model()->rowCount(), 3);
    QTest::mouseClick(t.Radio(ids::kBroodmare), Qt::LeftButton);
    QCOMPARE(t.Model()->rowCount(), 0);
    QCOMPARE(t.dlg->m_nCandidate, -1);
    QTest::mouseClick(t.Radio(ids::kStallion), Qt::LeftButton);
    QCOMPARE(t.Model()->rowCount(), 0);
  }

  void cancelKeepsTheSetting() {
    Harness t(2);
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    QVERIFY(t.Radio(ids::kInTraining)->isChecked());
    QTest::mouseClick(t.Radio(ids::kStallion), Qt::LeftButton);
    t.Type("summer");
    t.Cancel();
    QVERIFY(!t.dlg->isVisible());
    QCOMPARE(t.dlg->result(), int(QDialog::Rejected));
    QCOMPARE(t.Code(), 2);
  }

  void oddSettingOpensOnFirstCategory() {
    Harness t(7);
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    QVERIFY(t.Radio(ids::kStallion)->isChecked());
  }

  void overLongNameGetsTheLengthMessage() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    t.Type(QString(26, 'a'));
    t.TextOut()->setChecked(true);  // read only by an exchange that gets past the name
    t.Ok();
    const Message box = OnlyMessage(t.fx.Notifier());
    QCOMPARE(box.text, QString::fromUtf8("25 文字以内で入力してください。"));
    QCOMPARE(box.caption, QString::fromUtf8(kTitle));
    QCOMPARE(box.type, unsigned(zelkova::MB_OK | zelkova::MB_ICONEXCLAMATION));
    QVERIFY(!t.dlg->m_bTextOut);  // the exchange stopped at the name box
    QVERIFY(t.dlg->isVisible());  // looked up as typed: nothing found
    QCOMPARE(t.dlg->m_strName, std::string(26, 'a'));
    // Double-byte characters count two: 13 of them are 26 bytes.
    t.fx.Notifier().m_aMessages.clear();
    t.Retype(QString::fromUtf8("青青青青青青青青青青青青青"));
    t.Ok();
    QCOMPARE(OnlyMessage(t.fx.Notifier()).text, QString::fromUtf8("25 文字以内で入力してください。"));
    // Twelve of them and a half-width letter are 25 bytes: no message.
    t.fx.Notifier().m_aMessages.clear();
    t.Retype(QString::fromUtf8("青青青青青青青青青青青青a"));
    t.Ok();
    QVERIFY(t.fx.Notifier().m_aMessages.empty());
  }

  void textOutputRunsTheHookAndStaysOpen() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    struct Call {
      std::string name;
      int category;
      uint32_t pos;
    };
    std::vector<Call> calls;
    CHorseNameDlg::SetTextOutHook(
        [&calls](QWidget*, zelkova::CPedigreeDoc&, const std::string& name, int category,
                 uint32_t pos) { calls.push_back({name, category, pos}); });
    t.Type("s");
    t.Ok();
    t.Pick(" Summer");
    QTest::mouseClick(t.TextOut(), Qt::LeftButton);
    t.Ok();
    QCOMPARE(int(calls.size()), 1);
    QCOMPARE(calls[0].name, std::string(" Summer"));
    QCOMPARE(calls[0].category, 0);
    QCOMPARE(calls[0].pos, t.fx.PositionOf(0, "summer"));
    QVERIFY(t.dlg->isVisible());
    QCOMPARE(t.Lines().size(), 3);
    QCOMPARE(t.Code(), -99);  // not written
    // A horse found by its full name is written under its own name, not
    // under the line that happened to be selected.
    t.Retype("sirius");
    t.Ok();
    CHorseNameDlg::SetTextOutHook(nullptr);
    QCOMPARE(int(calls.size()), 2);
    QCOMPARE(calls[1].name, std::string(" Sirius"));
    QCOMPARE(calls[1].pos, t.fx.PositionOf(0, "sirius"));
    QVERIFY(t.dlg->isVisible());
    // Without a hook the ticked OK only beeps.
    t.Ok();
    QCOMPARE(t.fx.Notifier().m_nBeeps, 1);
    QVERIFY(t.dlg->isVisible());
  }

  void placedOverItsOwner() {
    CGuiFixture fx{TestDatabase::kChart};
    QVERIFY2(fx.IsValid(), fx.Error().c_str());
    QWidget owner;
    owner.setGeometry(100, 80, 900, 700);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    CHorseNameDlg dlg(fx.Doc(), &owner);
    const QRect area = OwnerClientRect(&owner, &dlg);
    QCOMPARE(dlg.frameGeometry().left(), area.left() + (area.width() - dlg.frameGeometry().width()) / 2);
    QCOMPARE(dlg.frameGeometry().top(), area.top() + 30);
  }

  void runsModallyFromExec() {
    CGuiFixture fx{TestDatabase::kChart};
    QVERIFY2(fx.IsValid(), fx.Error().c_str());
    CHorseNameDlg dlg(fx.Doc(), nullptr);
    OnNextModal([](QWidget* w) {
      auto* d = qobject_cast<CHorseNameDlg*>(w);
      QVERIFY(d);
      QCOMPARE(QApplication::focusWidget(), d->Controls().controls.at(ids::kNameBox));
      QTest::keyClicks(QApplication::focusWidget(), "galaxy");
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    QCOMPARE(dlg.m_nRecordPos, fx.PositionOf(0, "galaxy"));
  }

  // --- The list as model and view -----------------------------------------

  void linesSortedByBytesForPrefixes_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("Latin") << "s" << QStringList({" Sirius", " Summer", " Sunny Day"});
    // The walk for "su" runs backwards (from "n" on): the list still sorts.
    QTest::newRow("Latin, walked backwards") << "su" << QStringList({" Summer", " Sunny Day"});
    QTest::newRow("kana") << QString::fromUtf8("ｱ")
                          << QStringList({QString::fromUtf8(" ｱｶﾂｷ"), QString::fromUtf8(" ｱｹﾎﾞﾉ")});
    QTest::newRow("kanji and signs") << "*" << QStringList({QString::fromUtf8(" 青葉")});
    QTest::newRow("no match") << "x" << QStringList();
  }
  void linesSortedByBytesForPrefixes() {
    QFETCH(QString, typed);
    QFETCH(QStringList, lines);
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    t.Retype(typed);
    t.Ok();
    QVERIFY(t.dlg->isVisible());
    QCOMPARE(t.Lines(), lines);
  }

  void manyLinesFillTwoColumnsAndScrollSideways() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    QVERIFY(UseStallions(t, 60));
    t.Commit(QString::fromUtf8("ﾃﾞｨ"));
    t.Ok();
    QCOMPARE(t.Model()->rowCount(), 60);
    QCOMPARE(t.Lines().first(), QString::fromUtf8(" ﾃﾞｨ00"));
    QCOMPARE(t.Lines().last(), QString::fromUtf8(" ﾃﾞｨ59"));
    // Lines run down the first column and go on at the top of the second.
    const QSize cell = t.List()->gridSize();
    QCOMPARE(cell.width(), t.InsideWidth() / 2);
    const int perColumn = t.List()->viewport()->height() / cell.height();
    QVERIFY(perColumn > 1 && perColumn < 30);
    const QRect first = t.List()->visualRect(t.Model()->index(0, 0));
    const QRect below = t.List()->visualRect(t.Model()->index(1, 0));
    const QRect next = t.List()->visualRect(t.Model()->index(perColumn, 0));
    QCOMPARE(below.topLeft(), first.topLeft() + QPoint(0, cell.height()));
    QCOMPARE(next.topLeft(), first.topLeft() + QPoint(cell.width(), 0));
    // Sixty lines need more than two columns: the list scrolls sideways.
    QVERIFY(t.List()->horizontalScrollBar()->maximum() > 0);
    QVERIFY(!t.List()->verticalScrollBar()->isVisible());
  }

  void selectByTypingWithinTheList() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    t.Type("s");
    t.Ok();
    t.List()->setFocus();
    QTest::keyClicks(t.List(), " su");
    QCOMPARE(t.List()->currentIndex().row(), 1);  // " Summer"
    QCOMPARE(t.dlg->m_nCandidate, 1);
    t.Ok();
    QVERIFY(t.Closed());
    QCOMPARE(t.dlg->m_nRecordPos, t.fx.PositionOf(0, "summer"));
  }

  // --- Keyboard ------------------------------------------------------------

  void tabToTheCategoriesAndArrowEmptiesTheList() {
    Harness t(0);
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    QVERIFY(QTest::qWaitForWindowActive(t.dlg.get()));
    t.Type("s");
    QTest::keyClick(t.Name(), Qt::Key_Return);  // OK: no such horse, the list takes the focus
    QCOMPARE(t.Model()->rowCount(), 3);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(t.List()));
    t.Name()->setFocus(Qt::MouseFocusReason);  // back in the name box
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // the checked category
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(t.Radio(ids::kStallion)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(t.Radio(ids::kBroodmare)));
    QVERIFY(t.Radio(ids::kBroodmare)->isChecked());
    QCOMPARE(t.Model()->rowCount(), 0);
    QCOMPARE(t.dlg->m_nCandidate, -1);
    // OK now looks up among the broodmares.
    t.Retype("vega");
    t.Ok();
    QVERIFY(t.Closed());
    QCOMPARE(t.dlg->m_nChosenCategory, 1);
  }

  void tabGoesFromTheNameThroughCategoryKeysAndList() {
    Harness t(1);
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    QVERIFY(QTest::qWaitForWindowActive(t.dlg.get()));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(t.Name()));
    const int order[] = {ids::kBroodmare, ids::kKanaKeyboard, ids::kCandidates, zelkova::IDOK,
                         zelkova::IDCANCEL, ids::kTextOut, ids::kNameBox};
    for (int id : order) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), t.dlg->Controls().controls.at(id));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), t.dlg->Controls().controls.at(ids::kTextOut));
  }

  void returnOnTheFocusedFirstCandidateOpensIt() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    QVERIFY(QTest::qWaitForWindowActive(t.dlg.get()));
    t.Type("s");
    QTest::keyClick(t.Name(), Qt::Key_Return);  // OK: no such horse, the list takes the focus
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(t.List()));
    QCOMPARE(t.List()->currentIndex().row(), 0);  // the focus frame, no selection yet
    QCOMPARE(t.dlg->m_nCandidate, -1);
    QTest::keyClick(t.List(), Qt::Key_Return);
    QVERIFY(t.Closed());
    QCOMPARE(t.dlg->m_nRecordPos, t.fx.PositionOf(0, "sirius"));
  }

  // --- Candidates as the user types ---------------------------------------

  void typedTextListsCandidatesWithoutClosing() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    std::vector<uint32_t> positions;
    QVERIFY(UseStallions(t, 3, &positions));
    t.Commit(QString::fromUtf8("ﾃ"));
    t.Commit(QString::fromUtf8("ﾞｨ"));
    QTRY_COMPARE(t.Lines(), QStringList({QString::fromUtf8(" ﾃﾞｨ00"), QString::fromUtf8(" ﾃﾞｨ01"),
                                         QString::fromUtf8(" ﾃﾞｨ02")}));
    QVERIFY(t.dlg->isVisible());
    QCOMPARE(t.dlg->m_nCandidate, -1);
    QVERIFY(t.fx.Notifier().m_aMessages.empty());
    QCOMPARE(t.fx.Notifier().m_nBeeps, 0);
    // A line picked from the typed list is taken by OK.
    t.Pick(" ﾃﾞｨ01");
    t.Ok();
    QVERIFY(t.Closed());
    QCOMPARE(t.dlg->m_nRecordPos, positions[1]);
  }

  void exactNameTypedAndLeftStaysOpenUntilOk() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    t.Type("summer");
    QTRY_COMPARE(t.Lines(), QStringList({" Summer"}));  // looked up as typed
    QVERIFY(t.dlg->isVisible());
    QCOMPARE(t.Code(), -99);
    t.Ok();
    QVERIFY(t.Closed());
    QCOMPARE(t.dlg->m_nRecordPos, t.fx.PositionOf(0, "summer"));
  }

  void typedCapitalOrEmptyTextEmptiesTheListSilently_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("capital") << "Su";
    QTest::newRow("full-width capital") << QString::fromUtf8("Ｓu");
    QTest::newRow("empty") << "";
  }
  void typedCapitalOrEmptyTextEmptiesTheListSilently() {
    QFETCH(QString, typed);
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    t.Type("s");
    QTRY_COMPARE(t.Model()->rowCount(), 3);
    t.Retype(typed);
    QTRY_COMPARE(t.Model()->rowCount(), 0);
    QVERIFY(t.fx.Notifier().m_aMessages.empty());
    QCOMPARE(t.fx.Notifier().m_nBeeps, 0);
    QVERIFY(t.dlg->isVisible());
  }

  void typedCandidatesFollowTheCheckedCategory() {
    Harness t(0);
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    QTest::mouseClick(t.Radio(ids::kBroodmare), Qt::LeftButton);
    t.Type("v");
    QTRY_COMPARE(t.Lines(), QStringList({" Vega"}));
    // The list holds broodmares: going back to the stallions empties it.
    QTest::mouseClick(t.Radio(ids::kStallion), Qt::LeftButton);
    QCOMPARE(t.Model()->rowCount(), 0);
  }

  void missingDatabaseReportedOnceForTypingAndAgainOnOk() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    QSignalSpy typed(&t.dlg->Lookup(), &CHorseLookup::TypedFill);
    t.fx.BreakDataDir();
    t.Type("ga");
    QTRY_COMPARE(typed.count(), 1);
    QCOMPARE(OnlyMessage(t.fx.Notifier()).text, FromSjis(zelkova::msg::kBadDirectory, SjisText::kProgram));
    // More typing after a pause: looked up again, not reported again.
    t.Type("l");
    QTRY_COMPARE(typed.count(), 2);
    t.Type("a");
    QTRY_COMPARE(typed.count(), 3);
    QCOMPARE(int(t.fx.Notifier().m_aMessages.size()), 1);
    // OK reports every failed open, and looks no further.
    t.Ok();
    QCOMPARE(int(t.fx.Notifier().m_aMessages.size()), 2);
    t.Ok();
    QCOMPARE(int(t.fx.Notifier().m_aMessages.size()), 3);
    QVERIFY(!t.dlg->Lookup().TypedPending());
    QVERIFY(t.dlg->isVisible());
    // Once the files open again, a later failure is reported again.
    t.fx.RestoreDataDir();
    t.Type("x");
    QTRY_COMPARE(typed.count(), 4);
    QCOMPARE(int(t.fx.Notifier().m_aMessages.size()), 3);
    t.fx.BreakDataDir();
    t.Type("y");
    QTRY_COMPARE(int(t.fx.Notifier().m_aMessages.size()), 4);
    QCOMPARE(typed.count(), 5);
  }

  // --- Every name that begins with the text, looked up off the window's thread

  void typedTextListsEveryNameBeginningWithIt_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("lines");
    const QStringList sea = {" Sea", " Sea High", " Sea Legend", " Seabird"};
    // The whole name first, then every longer one in the list's order.
    QTest::newRow("a whole name") << "sea" << sea;
    QTest::newRow("a beginning") << "se" << sea;
    QTest::newRow("a blank after the name") << "sea " << QStringList({" Sea", " Sea High", " Sea Legend"});
    QTest::newRow("the longest name") << "seabird" << QStringList({" Seabird"});
  }
  void typedTextListsEveryNameBeginningWithIt() {
    QFETCH(QString, typed);
    QFETCH(QStringList, lines);
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    QVERIFY(UseSeaNames(t));
    t.Type(typed);
    QTRY_COMPARE(t.Lines(), lines);
    QVERIFY(t.dlg->isVisible());
    QVERIFY(t.LineUnderList().isEmpty());
  }

  void exactNameListedFirstAndOpenedByOk() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    QVERIFY(UseSeaNames(t));
    t.Type("sea");
    QTRY_COMPARE(t.Model()->rowCount(), 4);
    QCOMPARE(t.Model()->index(0, 0).data(Qt::UserRole).toUInt(), t.fx.PositionOf(0, "sea"));
    t.Ok();  // the whole name opens at once
    QVERIFY(t.Closed());
    QCOMPARE(t.dlg->m_nRecordPos, t.fx.PositionOf(0, "sea"));
  }

  void staleLookupNeverReplacesTheNewerList() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    QVERIFY(UseSeaNames(t));
    CSlowReader slow(t.dlg->Lookup(), "se");
    QVERIFY(TypeIntoSlowLookup(t, slow, "se"));
    t.Type("a");
    QTRY_COMPARE(t.Lines(), QStringList({" Sea", " Sea High", " Sea Legend", " Seabird"}));
    slow.Finish();  // "se" comes back now, with a line of its own
    QCOMPARE(t.Lines(), QStringList({" Sea", " Sea High", " Sea Legend", " Seabird"}));
    QVERIFY(!t.dlg->Lookup().TypedPending());
  }

  void okAndKanaKeysTakeNothingFromALookupUnderWay_data() {
    QTest::addColumn<bool>("kanaKey");
    QTest::newRow("OK") << false;
    QTest::newRow("kana key") << true;
  }
  void okAndKanaKeysTakeNothingFromALookupUnderWay() {
    QFETCH(bool, kanaKey);
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    CSlowReader slow(t.dlg->Lookup(), "s");
    QVERIFY(TypeIntoSlowLookup(t, slow, "s"));
    if (kanaKey) {
      t.Key(0);  // ア, looked up by OK while "s" is still being read
    } else {
      t.Ok();
    }
    const QStringList own = kanaKey ? QStringList({QString::fromUtf8(" ｱｶﾂｷ"), QString::fromUtf8(" ｱｹﾎﾞﾉ")})
                                    : QStringList({" Sirius", " Summer", " Sunny Day"});
    QCOMPARE(t.Lines(), own);
    slow.Finish();
    QCOMPARE(t.Lines(), own);
  }

  void dialogGoesWhileALookupRuns() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    CSlowReader slow(t.dlg->Lookup(), "s");
    QVERIFY(TypeIntoSlowLookup(t, slow, "s"));
    t.dlg.reset();
    slow.Finish();  // its result has nowhere to go, and goes nowhere
    QVERIFY(slow.Stopped());
  }

  void lineUnderTheListSaysWhatIsMissing_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("line");
    const QString none = QString::fromUtf8("該当する馬はいません");
    QTest::newRow("nothing like it, typed") << "zzzz" << false << none;
    QTest::newRow("nothing like it, OK") << "zzzz" << true << none;
    QTest::newRow("found") << "su" << false << QString();
    QTest::newRow("similar names") << "sirios" << false << QString();
  }
  void lineUnderTheListSaysWhatIsMissing() {
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QString, line);
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    QSignalSpy typedFill(&t.dlg->Lookup(), &CHorseLookup::TypedFill);
    t.Type(typed);
    if (ok) t.Ok();
    QTRY_COMPARE(typedFill.count(), 1);
    QCOMPARE(t.LineUnderList(), line);
    QCOMPARE(t.Lines().isEmpty(), !line.isEmpty());
    QVERIFY(t.fx.Notifier().m_aMessages.empty());
    // Another letter: the line no longer speaks of the old text.
    t.Type("q");
    QVERIFY(t.LineUnderList().isEmpty());
  }

  void capitalFirstIsNamedAtOnce_data() { upperCaseFirstLetterIsRefused_data(); }
  void capitalFirstIsNamedAtOnce() {
    QFETCH(QString, typed);
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    t.Retype(typed);
    QCOMPARE(t.LineUnderList(), QString::fromUtf8("英字は小文字で入力して下さい"));
    // In lower case it goes; OK still gives its own message for a capital.
    t.Retype("se");
    QVERIFY(t.LineUnderList().isEmpty());
    t.Retype(typed);
    t.Ok();
    QCOMPARE(OnlyMessage(t.fx.Notifier()).text, QString::fromUtf8("小文字で入力して下さい"));
    QCOMPARE(t.LineUnderList(), QString::fromUtf8("英字は小文字で入力して下さい"));
  }

  void similarNamesUnderTheirHeadingChooseLikeCandidates_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("similar");
    QTest::addColumn<QString>("stored");
    QTest::newRow("one letter wrong") << "sirios" << " Sirius" << "sirius";
    QTest::newRow("small kana for large") << QString::fromUtf8("ｱｶｯｷ") << QString::fromUtf8(" ｱｶﾂｷ")
                                          << QString::fromUtf8("ｱｶﾂｷ");
  }
  void similarNamesUnderTheirHeadingChooseLikeCandidates() {
    QFETCH(QString, typed);
    QFETCH(QString, similar);
    QFETCH(QString, stored);
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    t.Commit(typed);
    const QString heading = QString::fromUtf8("もしかして:");
    QTRY_COMPARE(t.Lines(), QStringList({heading, similar}));
    // The heading is a line of text only.
    QVERIFY(!(t.Model()->flags(t.Model()->index(0, 0)) & Qt::ItemIsSelectable));
    QTest::mouseClick(t.List()->viewport(), Qt::LeftButton, {},
                      t.List()->visualRect(t.Model()->index(0, 0)).center());
    QCOMPARE(t.dlg->m_nCandidate, -1);
    QTest::mouseDClick(t.List()->viewport(), Qt::LeftButton, {},
                       t.List()->visualRect(t.Model()->index(0, 0)).center());
    QVERIFY(t.dlg->isVisible());
    // The similar name opens like any candidate.
    t.Pick(similar.toUtf8().constData(), true);
    QVERIFY(t.Closed());
    QCOMPARE(t.dlg->m_nRecordPos, t.fx.PositionOf(0, stored.toUtf8().constData()));
  }

  // A misspelt beginning offers the name being typed under もしかして:,
  // its line whole inside the list.
  void misspeltBeginningsOfferTheNameUnderTheHeading() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    std::vector<guitest::TestHorse> horses;
    for (const char* name : zelkova::testing::kMisspeltNames) horses.push_back({0, name, 2001, "", ""});
    QVERIFY(t.fx.UseDatabase(horses));
    QVERIFY(QTest::qWaitForWindowExposed(t.dlg.get()));
    const QString heading = QString::fromUtf8("もしかして:");
    for (const zelkova::testing::MisspeltBeginning& c : zelkova::testing::kMisspeltBeginnings) {
      QStringList expected;
      if (!c.offered.empty()) expected << heading;
      for (const char* shown : c.offered) expected << " " + QString::fromUtf8(shown);
      QSignalSpy typedFill(&t.dlg->Lookup(), &CHorseLookup::TypedFill);
      t.Retype(QString::fromUtf8(c.typed));
      QTRY_VERIFY2(typedFill.count() == 1, c.label);
      QVERIFY2(t.Lines() == expected, c.label);
      const QRect inside = t.List()->viewport()->rect();
      for (int row = 0; row < t.Model()->rowCount(); ++row) {
        const QModelIndex line = t.Model()->index(row, 0);
        const QRect cell = t.List()->visualRect(line);
        QVERIFY2(inside.contains(cell), c.label);
        QVERIFY2(cell.width() >= t.List()->fontMetrics().horizontalAdvance(line.data().toString()), c.label);
      }
      if (c.offered.empty()) QCOMPARE(t.LineUnderList(), QString::fromUtf8("該当する馬はいません"));
    }
    // The first name offered opens like any candidate.
    t.Retype(QString::fromUtf8("seatle"));
    QTRY_COMPARE(t.Lines(), QStringList({heading, " Seattle Count"}));
    t.Pick(" Seattle Count", true);
    QVERIFY(t.Closed());
    QCOMPARE(t.dlg->m_nRecordPos, t.fx.PositionOf(0, "seattle count"));
  }

  // 未登録 first or between the other names, as the builder never has it:
  // the key 漢 lists every other name, and OK on a text that no name begins
  // with shows the names like it after what the lookup met.
  void kanjiKeyListsEveryOtherNameWhereverUnregisteredStands_data() {
    QTest::addColumn<int>("at");
    QTest::addColumn<QStringList>("metByOk");  // OK's lines for 東x, before the heading
    const QString tokyo = QString::fromUtf8(" 東京");
    QTest::newRow("first") << 0 << QStringList();
    QTest::newRow("between") << 2 << QStringList({" 1st", tokyo});
  }
  void kanjiKeyListsEveryOtherNameWhereverUnregisteredStands() {
    QFETCH(int, at);
    QFETCH(QStringList, metByOk);
    Harness t(0);
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    std::vector<std::string> chain = {"sea", "seab", "1st", Sjis("東京"), Sjis("東海"), Sjis("金色")};
    chain.insert(chain.begin() + 2 + at, zelkova::dbformat::kUnregistered);
    QVERIFY(!zelkova::testing::WriteChainedStallions(t.fx.DataDir(), chain).empty());
    t.Key(t.Keys()->row(t.Keys()->findItems(QString::fromUtf8("漢"), Qt::MatchExactly).value(0)));
    // Sorted by their Shift-JIS bytes.
    QTRY_COMPARE(t.Lines(), QStringList({" 1st", QString::fromUtf8(" 金色"), QString::fromUtf8(" 東海"),
                                         QString::fromUtf8(" 東京")}));
    QVERIFY(t.dlg->isVisible());
    QSignalSpy typedFill(&t.dlg->Lookup(), &CHorseLookup::TypedFill);
    t.Retype(QString::fromUtf8("東x"));
    t.Ok();
    QTRY_COMPARE(typedFill.count(), 1);
    QCOMPARE(t.Lines(), metByOk + QStringList({QString::fromUtf8("もしかして:"), QString::fromUtf8(" 東海"),
                                               QString::fromUtf8(" 東京")}));
  }

  // --- The list's columns -------------------------------------------------

  void columnsAsWideAsTheLongestName_data() {
    QTest::addColumn<int>("shortNames");  // beside the long one
    QTest::addColumn<bool>("scrolls");
    // One column: it takes the room it needs, and nothing scrolls.
    QTest::newRow("alone") << 0 << false;
    // Two columns as wide as the long name do not fit: they scroll, uncut.
    QTest::newRow("with a second column") << 20 << true;
  }
  void columnsAsWideAsTheLongestName() {
    QFETCH(int, shortNames);
    QFETCH(bool, scrolls);
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    std::vector<guitest::TestHorse> horses = {{0, "sa wonderful wizardries", 2001, "", ""}};
    for (int i = 0; i < shortNames; ++i)
      horses.push_back({0, QString("sa%1").arg(i, 2, 10, QChar('0')).toStdString(), 2001, "", ""});
    QVERIFY(t.fx.UseDatabase(horses));
    QVERIFY(QTest::qWaitForWindowExposed(t.dlg.get()));
    t.Type("sa");
    QTRY_COMPARE(t.Model()->rowCount(), shortNames + 1);
    const QModelIndex longLine = t.Line(" Sa Wonderful Wizardries");
    QVERIFY(longLine.isValid());
    const int text = t.List()->fontMetrics().horizontalAdvance(longLine.data().toString());
    QVERIFY2(text > t.InsideWidth() / 2, "the name needs more than half the list");
    // The line's cell holds its text with the margins of an item's text.
    const int margin = t.List()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t.List()) + 1;
    QVERIFY(t.List()->visualRect(longLine).width() >= text + 2 * margin);
    QVERIFY(t.List()->gridSize().width() <= t.InsideWidth());
    QTRY_COMPARE(t.List()->horizontalScrollBar()->maximum() > 0, scrolls);
  }

  // No column is ever cut at the list's edge: two whole columns where the
  // names fit in half the list, else columns as wide as the list. A wider
  // dialog gives the list the room for two again.
  void noColumnCutAtTheListsEdge() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    std::vector<guitest::TestHorse> horses = {{0, "sa wonderful wizardries", 2001, "", ""}};
    for (int i = 0; i < 20; ++i)
      horses.push_back({0, QString("sa%1").arg(i, 2, 10, QChar('0')).toStdString(), 2001, "", ""});
    QVERIFY(t.fx.UseDatabase(horses));
    QVERIFY(QTest::qWaitForWindowExposed(t.dlg.get()));
    t.Type("sa");
    QTRY_COMPARE(t.Model()->rowCount(), 21);
    auto wholeOrUnseen = [&t] {
      const QRect inside = t.List()->viewport()->rect();
      for (int row = 0; row < t.Model()->rowCount(); ++row) {
        const QRect cell = t.List()->visualRect(t.Model()->index(row, 0));
        if (cell.intersects(inside) && (cell.left() < 0 || cell.right() > inside.right())) return false;
      }
      return true;
    };
    QCOMPARE(t.List()->gridSize().width(), t.InsideWidth());
    QVERIFY(wholeOrUnseen());
    const int text = t.List()->fontMetrics().horizontalAdvance(QStringLiteral(" Sa Wonderful Wizardries"));
    t.dlg->resize(t.dlg->width() + 2 * text, t.dlg->height());
    QCOMPARE(t.List()->gridSize().width(), t.InsideWidth() / 2);
    QVERIFY(wholeOrUnseen());
  }

  // The line under the list shows the whole text once the dialog is wide
  // enough, and fits it again when made narrower.
  void detailLineFollowsTheDialogsWidth() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    QVERIFY(t.fx.UseDatabase({{0, "foal", 2001, "sunday silence", "ﾀﾞｲﾜｽｶｰﾚｯﾄﾌﾞﾗｯｸｼﾞｬｯｸ"},
                              {0, "foals", 2002, "", ""}}));
    QVERIFY(QTest::qWaitForWindowExposed(t.dlg.get()));
    t.Type("foa");
    t.Ok();
    t.Pick(" Foal");
    const QString facts = t.Detail()->toolTip();
    QVERIFY(t.Detail()->text() != facts);  // cut at the natural size
    t.dlg->resize(t.dlg->width() + t.Detail()->fontMetrics().horizontalAdvance(facts), t.dlg->height());
    QCOMPARE(t.Detail()->text(), facts);
    t.dlg->resize(t.dlg->minimumSize());
    QVERIFY(t.Detail()->text().endsWith(QChar(0x2026)));
    QVERIFY(t.Detail()->fontMetrics().horizontalAdvance(t.Detail()->text()) <= t.Detail()->width());
  }

  void linesThatFitNeverScroll() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    QVERIFY(QTest::qWaitForWindowExposed(t.dlg.get()));
    std::vector<uint32_t> positions;
    QVERIFY(UseStallions(t, 18, &positions));
    t.Commit(QString::fromUtf8("ﾃﾞｨ"));
    QTRY_COMPARE(t.Model()->rowCount(), 18);
    QCOMPARE(t.List()->gridSize().width(), t.InsideWidth() / 2);
    // Both columns lie inside the list, and no scroll bar shows.
    const QRect last = t.List()->visualRect(t.Model()->index(17, 0));
    QVERIFY(last.left() > 0);  // in the second column
    QVERIFY(last.right() < t.List()->viewport()->width());
    QCOMPARE(t.List()->horizontalScrollBar()->maximum(), 0);
    QVERIFY(!t.List()->horizontalScrollBar()->isVisible());
  }

  // --- Who is who ----------------------------------------------------------

  void detailLineAndTooltipShowYearAndParents_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("facts");
    QTest::newRow("galaxy") << "g" << " Galaxy" << QString::fromUtf8("2010年  父 Sirius  母 ﾊﾅｺ");
    QTest::newRow("polaris") << "p" << " Polaris" << QString::fromUtf8("1980年  父 ｱｶﾂｷ  母 未登録");
  }
  void detailLineAndTooltipShowYearAndParents() {
    QFETCH(QString, typed);
    QFETCH(QString, line);
    QFETCH(QString, facts);
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    QVERIFY(QTest::qWaitForWindowExposed(t.dlg.get()));
    t.Retype(typed);
    t.Ok();
    QCOMPARE(t.Lines(), QStringList({line}));
    // Nothing selected: the line asks for a candidate.
    QCOMPARE(t.Detail()->text(), QString::fromUtf8("候補から選んで下さい"));
    t.Pick(line.toUtf8().constData());
    QCOMPARE(t.Detail()->text(), facts);
    QCOMPARE(t.Detail()->toolTip(), facts);
    // The tooltip of the line under the mouse.
    const QPoint at = t.List()->visualRect(t.Model()->index(0, 0)).center();
    QHelpEvent help(QEvent::ToolTip, at, t.List()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(t.List()->viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), line.trimmed() + "\n" + facts);
    QToolTip::hideText();
    QVERIFY(t.fx.Notifier().m_aMessages.empty());
    // Read when asked: with the files gone there is nothing to show, and
    // no message.
    t.fx.BreakDataDir();
    QVERIFY(t.Model()->index(0, 0).data(Qt::ToolTipRole).toString().isEmpty());
    t.List()->clearSelection();
    t.Pick(line.toUtf8().constData());
    QVERIFY(t.Detail()->text().isEmpty());
    QVERIFY(t.fx.Notifier().m_aMessages.empty());
    QCOMPARE(t.fx.Notifier().m_nBeeps, 0);
  }

  void longDetailIsCutToTheLine() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    const char kSire[] = "wwwwwwwwwwwwwwwwwwwwwwwww";  // 25 wide letters
    const char kDam[] = "mmmmmmmmmmmmmmmmmmmmmmmmm";
    QVERIFY(t.fx.UseDatabase({{0, "foal", 2001, kSire, kDam}}));
    t.Type("f");
    t.Ok();
    t.Pick(" Foal");
    const QString whole = t.Detail()->toolTip();
    QVERIFY(whole.endsWith(QString::fromUtf8("母 Mmmmmmmmmmmmmmmmmmmmmmmmm")));
    QVERIFY(t.Detail()->fontMetrics().horizontalAdvance(whole) > t.Detail()->width());
    QVERIFY(t.Detail()->text().endsWith(QChar(0x2026)));  // …
    QVERIFY(t.Detail()->fontMetrics().horizontalAdvance(t.Detail()->text()) <= t.Detail()->width());
  }

  void detailLineShowsTheWholeDamWhenItFits() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    // Foals whose dams' names grow by a character each, from a line that
    // fits the label to lines that do not.
    const QString dam = QString::fromUtf8("ﾀﾞｲﾜｽｶｰﾚｯﾄﾌﾞﾗｯｸｼﾞｬｯｸﾎﾟｯﾄｴｰｽ");
    std::vector<guitest::TestHorse> horses;
    for (int n = 4; n <= 25; ++n) {
      horses.push_back({0, QString("f%1").arg(n, 2, 10, QChar('0')).toStdString(), 2001,
                        "sunday silence", dam.left(n).toStdString()});
    }
    QVERIFY(t.fx.UseDatabase(horses));
    QVERIFY(QTest::qWaitForWindowExposed(t.dlg.get()));
    t.Type("f");
    t.Ok();
    QCOMPARE(t.Model()->rowCount(), int(horses.size()));
    const QFontMetricsF metrics(t.Detail()->font(), t.Detail());
    const qreal room = t.Detail()->contentsRect().width();
    int whole = 0, closer = 0, cut = 0;
    for (int row = 0; row < t.Model()->rowCount(); ++row) {
      t.List()->setCurrentIndex(t.Model()->index(row, 0));
      const QString facts = t.Detail()->toolTip();
      QString close = facts;
      close.replace(QStringLiteral("  "), QStringLiteral(" "));
      const QString shown = t.Detail()->text();
      QVERIFY(facts.contains(QString::fromUtf8("  母 ")));
      QVERIFY(metrics.horizontalAdvance(shown) <= room);
      if (metrics.horizontalAdvance(facts) <= room) {
        QCOMPARE(shown, facts);
        ++whole;
      } else if (metrics.horizontalAdvance(close) <= room) {
        // The fields closer together: the dam's whole name still shows.
        QCOMPARE(shown, close);
        ++closer;
      } else {
        // Cut at its end only.
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY(close.startsWith(shown.chopped(1)));
        QVERIFY(shown.contains(QString::fromUtf8(" 母 ")));
        ++cut;
      }
    }
    QVERIFY(whole > 0 && closer > 0 && cut > 0);
  }

  void detailLineSitsUnderTheList() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    const QRect list = t.List()->geometry();
    const QRect detail = t.Detail()->geometry();
    QCOMPARE(detail.left(), list.left());
    QCOMPARE(detail.width(), list.width());
    QVERIFY(detail.top() >= list.bottom());
    QVERIFY(detail.bottom() < t.dlg->height());
  }

  void modelSortsOnceAndDecodesAsTheWidgetsDo() {
    CCandidateModel model;
    // Equal lines keep the lookup's order; a bad byte decodes as FromSjis
    // decodes it everywhere else.
    const std::string bad = std::string(" x") + char(0x81);  // a lead byte cut off
    model.SetLines({{" \xB1", 1}, {" b", 2}, {bad, 3}, {" b", 4}, {" \x90\xC2\x97\x74", 5}});
    QCOMPARE(model.rowCount(), 5);
    const uint32_t order[] = {2, 4, 3, 5, 1};
    for (int row = 0; row < 5; ++row) {
      QCOMPARE(model.Position(row), order[row]);
      QCOMPARE(model.index(row, 0).data(CCandidateModel::kPositionRole).toUInt(), order[row]);
      QCOMPARE(model.index(row, 0).data().toString(), FromSjis(model.Sjis(row), SjisText::kProgram));
    }
    QCOMPARE(model.Sjis(2), bad);
    QCOMPARE(model.index(4, 0).data().toString(), QString::fromUtf8(" ｱ"));
    QCOMPARE(model.FindPrefix(" B"), 0);  // select-by-prefix ignores the letter case
    QCOMPARE(model.FindPrefix(" z"), -1);
    QCOMPARE(model.Sjis(5), std::string());
    QCOMPARE(model.Position(-1), 0u);
    model.Clear();
    QCOMPARE(model.rowCount(), 0);
  }
};

QTEST_MAIN(TestHorseName)
#include "tst_horsename.moc"
