// Font substitutions for the faces that the settings and the dialog
// templates name ("Arial", "ＭＳ 明朝", "System", ...), so that
// each resolves to a face installed here. Japanese faces go to the IPA
// fonts; "System" goes first to IPAGothic, whose half-width characters are
// exactly half as wide as its full-width ones, as fixed-pitch layouts need.
#pragma once

#include <QString>
#include <QStringList>

// Registers, for every face those name, the installed faces among its
// candidates (in order of preference). Faces with no installed candidate
// are left alone.
void RegisterFontSubstitutions();

// The candidates of `face`, installed or not; empty for an unknown face.
QStringList SubstituteCandidates(const QString& face);
