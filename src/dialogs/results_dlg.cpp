#include "dialogs/results_dlg.h"

#include <QFontMetrics>
#include <QPalette>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

#include "database/pedigree_doc.h"
#include "dialogs/raised_frame.h"
#include "resources/results_dialog_template.h"
#include "shell/place_dialog.h"
#include "shell/sjis.h"

namespace {

namespace ids = res::dlg119;

// Installed faces whose half-width and full-width glyphs are 1 : 2.
const char* const kFixedPitchFaces[] = {"IPAMincho", "IPAGothic", "VL Gothic", "TakaoMincho",
                                        "TakaoGothic"};

// A line end of the texts (CR LF) as the edit boxes want it.
QString BoxText(const std::string& sjis) {
  QString text = FromSjis(sjis, SjisText::kFromFiles);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

}  // namespace

bool IsByteColumnFont(const QFont& font) {
  const QFontMetrics m(font);
  const int single = m.horizontalAdvance(QLatin1Char('W'));
  if (single <= 0) return false;
  return m.horizontalAdvance(QLatin1Char('i')) == single &&
         m.horizontalAdvance(QLatin1Char('1')) == single &&
         m.horizontalAdvance(QString::fromUtf8("通")) == 2 * single &&
         m.horizontalAdvance(QString::fromUtf8("Ｇ")) == 2 * single;
}

QFont FixedPitchFont(const QFont& requested) {
  if (IsByteColumnFont(requested)) return requested;
  for (const char* face : kFixedPitchFaces) {
    QFont candidate(requested);
    candidate.setFamily(QString::fromUtf8(face));
    if (IsByteColumnFont(candidate)) return candidate;
  }
  return requested;
}

CResultsDlg::CResultsDlg(const std::string& name, zelkova::CPedigreeDoc& doc, QWidget* parent)
    : QDialog(parent), m_pDoc(&doc), m_strHorseName(name), m_results(doc, name) {
  // The columns of the texts need a fixed-pitch font; when the template's
  // face does not resolve to one, the dialog is built in one that does.
  res::DialogTemplate tmpl = res::ResultsDialogTemplate();
  QFont requested(QString::fromUtf8(tmpl.fontFace));
  requested.setPointSize(tmpl.pointSize);
  const QByteArray face = FixedPitchFont(requested).family().toUtf8();
  tmpl.fontFace = face.constData();
  m_controls = res::BuildDialog(*this, tmpl);
  for (int id : {ids::kTitle, ids::kRaces, ids::kCareer, ids::kAges}) {
    auto* box = m_controls.Get<QPlainTextEdit>(id);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->document()->setDocumentMargin(2);
    // The boxes are disabled so that they only display; keep their text as
    // dark and their ground as white as an enabled box's, so it reads well.
    QPalette pal = box->palette();
    pal.setColor(QPalette::Disabled, QPalette::Text, pal.color(QPalette::Active, QPalette::Text));
    pal.setColor(QPalette::Disabled, QPalette::Base, pal.color(QPalette::Active, QPalette::Base));
    box->setPalette(pal);
  }
  connect(m_controls.Get<QPushButton>(1), &QPushButton::clicked, this, &QDialog::accept);

  m_strTitle = m_results.TitleText();
  m_bHasRecord = m_results.Load();  // shows the message itself when there is none
  if (!m_bHasRecord) {
    setResult(QDialog::Accepted);
    return;
  }
  m_strRace = m_results.RaceText();
  m_strCareer = m_results.CareerText();
  m_strAge = m_results.AgeText();
  DoDataExchange(false);
  PlaceDialog(this);
}

void CResultsDlg::DoDataExchange(bool save) {
  if (save) return;  // display only
  m_controls.Get<QPlainTextEdit>(ids::kTitle)->setPlainText(BoxText(m_strTitle));
  m_controls.Get<QPlainTextEdit>(ids::kRaces)->setPlainText(BoxText(m_strRace));
  m_controls.Get<QPlainTextEdit>(ids::kCareer)->setPlainText(BoxText(m_strCareer));
  m_controls.Get<QPlainTextEdit>(ids::kAges)->setPlainText(BoxText(m_strAge));
}

int CResultsDlg::exec() {
  if (!m_bHasRecord) return QDialog::Accepted;
  return QDialog::exec();
}

void CResultsDlg::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  DrawRaisedFrame(painter, size());
}
