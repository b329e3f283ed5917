#include "dialogs/family_commands.h"

#include <QApplication>

#include "database/db_format.h"
#include "database/pedigree_doc.h"
#include "dialogs/busy_cursor.h"
#include "dialogs/dialog_exchange.h"
#include "dialogs/family_dlg.h"
#include "platform/notifier.h"
#include "records/family_records.h"
#include "resources/strings.h"
#include "shell/command_ids.h"
#include "shell/sjis.h"
#include "shell/window_message.h"
#include "view/pedigree_view.h"

namespace {

// Generations below the mare in the female family dialog.
constexpr int kFamilyDepth = 3;
// The pedigree that reaches the third dam: index 14 is in generation 3.
constexpr int kFemaleLineGenerations = 3;
constexpr int kFemaleLineIndex[3] = {2, 6, 14};  // dam, grand-dam, third dam

// The horse a request is for.
struct FamilyTarget {
  zelkova::PedigreeSubject subject;
  std::string name;  // display name
  uint16_t year = 0;
};

// Whether a read can be shown; otherwise tells the user why not.
bool Readable(zelkova::CPedigreeDoc& doc, zelkova::FamilyStatus status, const std::string& name) {
  switch (status) {
    case zelkova::FamilyStatus::kOk: return true;
    case zelkova::FamilyStatus::kBadDirectory: doc.ReportBadDirectory(); return false;
    case zelkova::FamilyStatus::kNoRecord: break;
  }
  const QString text = res::LoadString(res::kIdsFamilyNoRecord).arg(FromSjis(name, SjisText::kFromFiles));
  WindowMessageBox(doc.Notifier(), text, zelkova::MB_OK | zelkova::MB_ICONEXCLAMATION);
  return false;
}

// Runs `dlg`; the horse of the line chosen becomes the shown one.
void RunFamilyDialog(CFamilyDlg& dlg, CPedigreeView& view, const zelkova::CPedigreeDoc& doc) {
  if (dlg.exec() != QDialog::Accepted || !dlg.Chosen()) return;
  if (doc.ShownSubject() == dlg.Chosen()) return;  // shown already
  view.MoveToHorse(*dlg.Chosen());
}

// The mares of the target's female line, from its pedigree of three
// generations, built for this alone: the chart and the history stay as
// they are. False, with the message shown, without the record files.
bool ReadFemaleLine(zelkova::CPedigreeDoc& doc, const FamilyTarget& target, FemaleLine* line) {
  zelkova::Pedigree p;
  if (!doc.BuildPedigree(target.subject, kFemaleLineGenerations, &p)) return false;
  for (int g = 0; g < 3; ++g) {
    const size_t i = size_t(kFemaleLineIndex[g]);
    zelkova::FamilyParent& mare = line->mares[g];
    mare = {zelkova::kBroodmare, p.Pos(i), p.Name(i)};
    // Record 1 and 未登録 stand for an unknown mare; so does any mare
    // after an unknown one.
    if (mare.pos == 0 || mare.name == zelkova::dbformat::kUnregistered ||
        (g > 0 && line->mares[g - 1].name.empty()))
      mare.name.clear();
  }
  return true;
}

// 産駒一覧 or 兄弟: `read` is ReadOffspring or ReadSiblings.
template <class List>
void ShowList(CPedigreeView& view, zelkova::CPedigreeDoc& doc, const FamilyTarget& target,
              List (*read)(const zelkova::FamilyDirectories&, zelkova::HorseCategory, uint32_t,
                           zelkova::IFileOpener*)) {
  List list;
  {
    const CBusyCursor busy;
    list = read(zelkova::DirectoriesOf(doc), target.subject.category, target.subject.pos,
                doc.Files());
  }
  if (!Readable(doc, list.status, target.name)) return;
  CFamilyListDlg dlg(list, dlgx::OwnerWindow(&view));
  RunFamilyDialog(dlg, view, doc);
}

void ShowFemaleFamily(CPedigreeView& view, zelkova::CPedigreeDoc& doc,
                      const FamilyTarget& target) {
  FemaleLine line;
  if (!ReadFemaleLine(doc, target, &line)) return;
  zelkova::CPedigreeDoc* pDoc = &doc;
  auto read = [pDoc](const zelkova::FamilyParent& mare) {
    zelkova::FemaleFamily family;
    {
      const CBusyCursor busy;
      family = zelkova::ReadFemaleFamily(zelkova::DirectoriesOf(*pDoc), mare.pos, kFamilyDepth,
                                         pDoc->Files());
    }
    Readable(*pDoc, family.status, mare.name);
    return family;
  };
  CFemaleFamilyDlg dlg(target.name, target.year, line, read, dlgx::OwnerWindow(&view));
  // The dam's family first; without a known dam there is nothing to show.
  if (!dlg.ShowFamilyOf(0)) {
    if (line.mares[0].name.empty()) doc.Notifier().Beep();
    return;
  }
  RunFamilyDialog(dlg, view, doc);
}

// One request of the view: the family `id` of the horse at ancestor
// index `index`, read from the file of `category` at `pos`.
void ShowFamily(CPedigreeView& view, zelkova::CPedigreeDoc& doc, int id, int index, int category,
                quint32 pos) {
  const zelkova::Pedigree& p = doc.Shown();
  const size_t i = size_t(index);
  if (index < 0 || i >= p.Size()) return;
  const FamilyTarget target{
      {static_cast<zelkova::HorseCategory>(category), pos}, p.Name(i), p.Year(i)};
  switch (id) {
    case cmd::kOffspring: ShowList(view, doc, target, &zelkova::ReadOffspring); break;
    case cmd::kSiblings: ShowList(view, doc, target, &zelkova::ReadSiblings); break;
    case cmd::kFemaleFamily: ShowFemaleFamily(view, doc, target); break;
    default: break;
  }
}

}  // namespace

void RegisterFamilyCommands(CPedigreeView& view, zelkova::CPedigreeDoc& doc) {
  CPedigreeView* pView = &view;
  zelkova::CPedigreeDoc* pDoc = &doc;
  QObject::disconnect(pView, &CPedigreeView::FamilyRequested, nullptr, nullptr);
  QObject::connect(pView, &CPedigreeView::FamilyRequested, pView,
                   [pView, pDoc](int id, int index, int category, quint32 pos) {
                     ShowFamily(*pView, *pDoc, id, index, category, pos);
                   });
}
