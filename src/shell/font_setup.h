// Font substitutions for the faces that the settings and the dialog
// templates name ("Arial", "ＭＳ 明朝", "System", ...), so that
// each resolves to a face installed here. Latin faces go to the faces of
// the same widths (Liberation Sans for "Arial", which the package depends
// on) before DejaVu; Japanese faces go to the IPA fonts; "System" goes
// first to IPAGothic, whose half-width characters are exactly half as wide
// as its full-width ones, as fixed-pitch layouts need.
#pragma once

#include <QString>
#include <QStringList>

// Registers, for every face those name, the installed faces among its
// candidates (in order of preference). Faces with no installed candidate
// are left alone.
void RegisterFontSubstitutions();

// The candidates of `face`, installed or not; empty for an unknown face.
QStringList SubstituteCandidates(const QString& face);

// The installed family that `face` is drawn with here, as the font
// database spells it: the face itself when it is installed, else the first
// installed of its candidates, else the family that Qt's own matching
// gives. Worked out once per face and kept for the run, so the window, the
// dialogs and every file name the same family. Needs the application
// object.
QString ResolvedFamily(const QString& face);

// The generic family ("serif", "sans-serif" or "monospace") that stands
// after `face`'s resolved family in files other programs open, for a
// reader that lacks the family.
QString GenericFamily(const QString& face);
