#include "shell/font_setup.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>

namespace {

struct Substitution {
  const char* face;  // UTF-8
  const char* candidates[5];
  const char* generic;  // the kind of face, for readers of files
};

// The Latin faces go first to the faces drawn to their widths (Liberation,
// which the package depends on, then Croscore's), so that a name takes
// the room it takes in those faces; DejaVu only when neither is installed.
constexpr Substitution kSubstitutions[] = {
    {"Arial", {"Liberation Sans", "Arimo", "DejaVu Sans", "IPAexGothic", "IPAGothic"}, "sans-serif"},
    {"Times New Roman", {"Liberation Serif", "Tinos", "DejaVu Serif", "IPAexMincho", nullptr}, "serif"},
    {"Courier New", {"Liberation Mono", "Cousine", "DejaVu Sans Mono", "IPAGothic", nullptr}, "monospace"},
    {"ＭＳ 明朝", {"IPAMincho", "IPAexMincho", "IPAPMincho"}, "serif"},
    {"ＭＳ Ｐ明朝", {"IPAPMincho", "IPAexMincho", "IPAMincho"}, "serif"},
    {"ＭＳ ゴシック", {"IPAGothic", "IPAexGothic", "DejaVu Sans Mono"}, "sans-serif"},
    {"ＭＳ Ｐゴシック", {"IPAPGothic", "IPAexGothic", "IPAGothic"}, "sans-serif"},
    {"MS Mincho", {"IPAMincho", "IPAexMincho"}, "serif"},
    {"MS Gothic", {"IPAGothic", "IPAexGothic"}, "sans-serif"},
    {"System", {"IPAGothic", "IPAexGothic", "DejaVu Sans"}, "sans-serif"},
    {"Terminal", {"IPAGothic", "DejaVu Sans Mono"}, "monospace"},
    {"Fixedsys", {"IPAGothic", "DejaVu Sans Mono"}, "monospace"},
};

const Substitution* SubstitutionOf(const QString& face) {
  for (const Substitution& s : kSubstitutions)
    if (face == QString::fromUtf8(s.face)) return &s;
  return nullptr;
}

// The installed family spelt as the font database spells it, or a null
// string when `family` is not installed.
QString InstalledFamily(const QString& family) {
  for (const QString& installed : QFontDatabase::families())
    if (installed.compare(family, Qt::CaseInsensitive) == 0) return installed;
  return QString();
}

}  // namespace

QStringList SubstituteCandidates(const QString& face) {
  QStringList list;
  if (const Substitution* s = SubstitutionOf(face))
    for (const char* c : s->candidates)
      if (c) list << QString::fromUtf8(c);
  return list;
}

QString ResolvedFamily(const QString& face) {
  static QHash<QString, QString> resolved;
  const auto known = resolved.constFind(face);
  if (known != resolved.constEnd()) return *known;
  QString family = InstalledFamily(face);
  for (const QString& candidate : SubstituteCandidates(face)) {
    if (!family.isEmpty()) break;
    family = InstalledFamily(candidate);
  }
  if (family.isEmpty()) family = QFontInfo(QFont(face)).family();
  resolved.insert(face, family);
  return family;
}

QString GenericFamily(const QString& face) {
  if (const Substitution* s = SubstitutionOf(face)) return QString::fromUtf8(s->generic);
  const QString family = ResolvedFamily(face);
  auto has = [&family](const char* word) {
    return family.contains(QString::fromUtf8(word), Qt::CaseInsensitive);
  };
  if (has("mono") || has("courier")) return QStringLiteral("monospace");
  if ((has("serif") && !has("sans")) || has("mincho") || has("明朝") || has("times"))
    return QStringLiteral("serif");
  return QStringLiteral("sans-serif");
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
