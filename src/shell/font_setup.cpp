/*
 * Maps font faces to replacement families through a fixed table and registers the installed ones
 * with Qt. Registration queries the font database, so a QGuiApplication must exist first.
 */
#include "shell/font_setup.h"

#include <QFont>
#include <QFontDatabase>

namespace {

struct Substitution {
  const char* face;  // UTF-8
  const char* candidates[4];
};

// Candidates stand in order of preference, at most four to a face, with nullptr filling unused
// slots.
constexpr Substitution kSubstitutions[] = {
    {"Arial", {"Liberation Sans", "DejaVu Sans", "IPAexGothic", "IPAGothic"}},
    {"Times New Roman", {"Liberation Serif", "DejaVu Serif", "IPAexMincho", nullptr}},
    {"Courier New", {"Liberation Mono", "DejaVu Sans Mono", "IPAGothic", nullptr}},
    {"ＭＳ 明朝", {"IPAMincho", "IPAexMincho", "IPAPMincho", nullptr}},
    {"ＭＳ Ｐ明朝", {"IPAPMincho", "IPAexMincho", "IPAMincho", nullptr}},
    {"ＭＳ ゴシック", {"IPAGothic", "IPAexGothic", "DejaVu Sans Mono", nullptr}},
    {"ＭＳ Ｐゴシック", {"IPAPGothic", "IPAexGothic", "IPAGothic", nullptr}},
    {"MS Mincho", {"IPAMincho", "IPAexMincho", nullptr, nullptr}},
    {"MS Gothic", {"IPAGothic", "IPAexGothic", nullptr, nullptr}},
    {"System", {"IPAGothic", "IPAexGothic", "DejaVu Sans", nullptr}},
    {"Terminal", {"IPAGothic", "DejaVu Sans Mono", nullptr, nullptr}},
    {"Fixedsys", {"IPAGothic", "DejaVu Sans Mono", nullptr, nullptr}},
};

}  // namespace

QStringList SubstituteCandidates(const QString& face) {
  QStringList list;
  for (const Substitution& s : kSubstitutions) {
    // The face must match exactly, including case and full-width characters.
    if (face != QString::fromUtf8(s.face)) continue;
    for (const char* c : s.candidates)
      if (c) list << QString::fromUtf8(c);
  }
  return list;
}

void RegisterFontSubstitutions() {
  const QStringList installed = QFontDatabase::families();
  for (const Substitution& s : kSubstitutions) {
    QString face = QString::fromUtf8(s.face);
    QStringList present;
    // Keeps the table's order: with just IPAGothic and DejaVu Sans installed, "Arial" gets DejaVu
    // Sans, then IPAGothic.
    for (const QString& candidate : SubstituteCandidates(face))
      if (installed.contains(candidate, Qt::CaseInsensitive)) present << candidate;
    if (!present.isEmpty()) QFont::insertSubstitutions(face, present);
  }
}
