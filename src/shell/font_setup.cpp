#include "shell/font_setup.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>

namespace {

struct Substitution {
  const char* face;  // UTF-8
  const char* candidates[4];
  const char* generic;  // the kind of face, for readers of files
};

constexpr Substitution kSubstitutions[] = {
    {"Arial", {"Liberation Sans", "DejaVu Sans", "IPAexGothic", "IPAGothic"}, "sans-serif"},
    {"Times New Roman", {"Liberation Serif", "DejaVu Serif", "IPAexMincho", nullptr}, "serif"},
    {"Courier New", {"Liberation Mono", "DejaVu Sans Mono", "IPAGothic", nullptr}, "monospace"},
    {"ＭＳ 明朝", {"IPAMincho", "IPAexMincho", "IPAPMincho", nullptr}, "serif"},
    {"ＭＳ Ｐ明朝", {"IPAPMincho", "IPAexMincho", "IPAMincho", nullptr}, "serif"},
    {"ＭＳ ゴシック", {"IPAGothic", "IPAexGothic", "DejaVu Sans Mono", nullptr}, "sans-serif"},
    {"ＭＳ Ｐゴシック", {"IPAPGothic", "IPAexGothic", "IPAGothic", nullptr}, "sans-serif"},
    {"MS Mincho", {"IPAMincho", "IPAexMincho", nullptr, nullptr}, "serif"},
    {"MS Gothic", {"IPAGothic", "IPAexGothic", nullptr, nullptr}, "sans-serif"},
    {"System", {"IPAGothic", "IPAexGothic", "DejaVu Sans", nullptr}, "sans-serif"},
    {"Terminal", {"IPAGothic", "DejaVu Sans Mono", nullptr, nullptr}, "monospace"},
    {"Fixedsys", {"IPAGothic", "DejaVu Sans Mono", nullptr, nullptr}, "monospace"},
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
    for (const QString& candidate : SubstituteCandidates(face))
      if (installed.contains(candidate, Qt::CaseInsensitive)) present << candidate;
    if (!present.isEmpty()) QFont::insertSubstitutions(face, present);
  }
}
