// Dialog template 124: the analysis of a deep pedigree (血統分析).
#pragma once

#include "resources/dialog_template.h"

namespace res {

// Control ids of dialog 124.
namespace dlg124 {
inline constexpr int kTitle = 160;          // centred static: the title line
inline constexpr int kDepthLabel = 161;     // static "世代(&G):", the chooser's label
inline constexpr int kDepth = 162;          // drop-down list: 5代 to 12代
inline constexpr int kCrosses = 163;        // tree view: the repeated ancestors in columns
inline constexpr int kCoefficient = 164;    // static: the coefficient over the paths
inline constexpr int kAncestorCoefficient = 165;  // static: with the ancestors' inbreeding
inline constexpr int kGenerations = 166;    // tree view: the ancestors known per generation
inline constexpr int kTitleFrame = 167;     // black frame around the title
}  // namespace dlg124

const DialogTemplate& AnalysisDialogTemplate();

}  // namespace res
