/*
 * Carries out the view's print, preview, save and copy commands. Registration hands the view one
 * handler per command; each handler builds a picture from the document and the view's current
 * fonts, then sends it to a printer, a file or the clipboard. Saving first settles path, format
 * and width, through an installed chooser if there is one and through dialogs otherwise, and
 * derives the height from the window's proportions. Failures to start printing or to write the
 * file are reported in a message box, while a cancelled dialog ends the command silently.
 */
#include "view/chart_share.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QInputDialog>
#include <QMimeData>
#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>

#include "database/pedigree_doc.h"
#include "database/pedigree_index.h"
#include "platform/notifier.h"
#include "settings/keys.h"
#include "shell/command_ids.h"
#include "shell/sjis.h"
#include "view/chart_geometry.h"
#include "view/pedigree_view.h"

namespace {

// Limits in pixels for the width of a saved picture; they bound the input dialog and are applied
// again before writing.
constexpr int kMinWidth = 16;
constexpr int kMaxWidth = 20000;

// Holds the one chooser shared by saving and SetImageSaveChooser. It starts out empty, which
// selects the dialogs.
ImageSaveChooser& Chooser() {
  static ImageSaveChooser chooser;
  return chooser;
}

// The format's numeric value is the index, so the table must keep the order of the enumerators.
// AskImageFile also compares against these strings to learn which filter was picked.
const QString& FilterOf(chartexport::Format format) {
  static const QString kFilters[3] = {QStringLiteral("PNG 画像 (*.png)"),
                                      QStringLiteral("SVG 画像 (*.svg)"),
                                      QStringLiteral("PDF 文書 (*.pdf)")};
  return kFilters[static_cast<int>(format)];
}

std::optional<ImageSaveChoice> AskImageFile(QWidget* parent, QSize offered) {
  using chartexport::Format;
  const QString filters = QStringList{FilterOf(Format::kPng), FilterOf(Format::kSvg),
                                      FilterOf(Format::kPdf)}
                              .join(QStringLiteral(";;"));
  QString selected = FilterOf(Format::kPng);
  QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("画像として保存"), QString(),
                                              filters, &selected);
  // An empty path means that the dialog was cancelled.
  if (path.isEmpty()) return std::nullopt;
  ImageSaveChoice choice;
  choice.format = Format::kPng;
  for (Format f : {Format::kPng, Format::kSvg, Format::kPdf})
    if (selected == FilterOf(f)) choice.format = f;
  // A name's own suffix wins; a name without one gets the filter's.
  if (auto named = chartexport::FormatFromFileName(path)) {
    // "a.svg" is written as SVG even if the PNG filter was selected.
    choice.format = *named;
  } else {
    static const char* const kSuffix[3] = {".png", ".svg", ".pdf"};
    path += QLatin1String(kSuffix[static_cast<int>(choice.format)]);
  }
  choice.path = path;
  choice.width = offered.width();
  // A PDF is not asked for a pixel width and keeps the offered one.
  if (choice.format != Format::kPdf) {
    bool ok = false;
    choice.width = QInputDialog::getInt(
        parent, QStringLiteral("画像として保存"),
        QStringLiteral("画像の幅 (ピクセル、高さはウィンドウの縦横比に従います):"),
        std::clamp(offered.width(), kMinWidth, kMaxWidth), kMinWidth, kMaxWidth, 1, &ok);
    if (!ok) return std::nullopt;
  }
  return choice;
}

void Report(zelkova::CPedigreeDoc& doc, const QString& text) {
  zelkova::ProgramMessageBox(doc.Notifier(), ToSjis(text), zelkova::MB_OK | zelkova::MB_ICONEXCLAMATION);
}

// The shown chart with its block of today, drawn with the view's fonts.
chartexport::ChartPicture Picture(const CPedigreeView& view, zelkova::CPedigreeDoc& doc) {
  return chartexport::ChartPicture{doc, view.m_strEngFont, view.m_strJpnFont,
                                   chartexport::MakeChartInfo(doc, QDate::currentDate())};
}

// The window's size in device pixels: what a copy or a saved image offers.
QSize WindowPixels(const CPedigreeView& view) {
  // Rounded to whole pixels and at least 1 x 1: a view of 801 x 600 at ratio 1.5 gives 1202 x 900.
  // The lower bound keeps a collapsed window from yielding an empty image.
  return (QSizeF(view.size()) * view.devicePixelRatioF()).toSize().expandedTo(QSize(1, 1));
}

// Called before a dialog is built on the printer, so these settings are its starting values and
// the user can still change them there.
void PreparePrinter(QPrinter& printer, const QString& title) {
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                    QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
  printer.setDocName(title);
}

void PrintPicture(QPrinter& printer, const chartexport::ChartPicture& picture,
                  zelkova::CPedigreeDoc& doc) {
  QPainter painter;
  if (!painter.begin(&printer)) {
    Report(doc, QStringLiteral("印刷できません。"));
    return;
  }
  // The size is read from the printer only now, since the dialog may have changed paper or
  // orientation.
  RenderPage(painter, picture, QSize(printer.width(), printer.height()));
  painter.end();
}

void OnPrint(CPedigreeView& view, zelkova::CPedigreeDoc& doc) {
  // Made before the printer is set up, because its title becomes the name of the print job.
  const chartexport::ChartPicture picture = Picture(view, doc);
  QPrinter printer(QPrinter::HighResolution);
  PreparePrinter(printer, picture.info.title);
  QPrintDialog dialog(&printer, &view);
  dialog.setWindowTitle(QStringLiteral("印刷"));
  if (dialog.exec() != QDialog::Accepted) return;
  PrintPicture(printer, picture, doc);
}

void OnPrintPreview(CPedigreeView& view, zelkova::CPedigreeDoc& doc) {
  const chartexport::ChartPicture picture = Picture(view, doc);
  QPrinter printer(QPrinter::HighResolution);
  PreparePrinter(printer, picture.info.title);
  QPrintPreviewDialog dialog(&printer, &view);
  dialog.setWindowTitle(QStringLiteral("印刷プレビュー"));
  // The preview asks for its pages again whenever it needs them, for instance after a change of
  // paper, so drawing must be repeatable. The captured picture is declared before the dialog and
  // therefore outlives it.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&picture, &doc](QPrinter* target) { PrintPicture(*target, picture, doc); });
  dialog.exec();
}

void OnSaveImage(CPedigreeView& view, zelkova::CPedigreeDoc& doc) {
  const QSize offered = WindowPixels(view);
  const ImageSaveChooser& chooser = Chooser();
  const std::optional<ImageSaveChoice> choice =
      chooser ? chooser(&view, offered) : AskImageFile(&view, offered);
  if (!choice) return;
  // Needed besides the dialog's own limits: a chooser may return any width, and a PDF carries the
  // window's width unchecked.
  const int width = std::clamp(choice->width, kMinWidth, kMaxWidth);
  const QSize chartSize(width, HeightForWidth(offered, width));
  QString error;
  if (!chartexport::WriteChartFile(choice->path, choice->format, Picture(view, doc), chartSize,
                                   &error)) {
    // Both values go into a single arg call, so a "%2" inside the path is not taken for a
    // placeholder.
    Report(doc, QStringLiteral("ファイル %1 に保存できません。\n%2").arg(choice->path, error));
  }
}

void OnCopy(CPedigreeView& view, zelkova::CPedigreeDoc& doc) {
  const chartexport::ChartPicture picture = Picture(view, doc);
  // One object offers both image and text, and the pasting program takes the form it can use. The
  // clipboard takes ownership in setMimeData, so it is not deleted here.
  auto* mime = new QMimeData;
  mime->setImageData(chartexport::PictureImage(picture, WindowPixels(view)));
  mime->setText(PedigreeText(picture.info, doc));
  QGuiApplication::clipboard()->setMimeData(mime);
}

}  // namespace

// Replaces the previous chooser; passing an empty one brings the dialogs back.
void SetImageSaveChooser(ImageSaveChooser chooser) { Chooser() = std::move(chooser); }

// Adding half the divisor rounds to the nearest pixel: 1920 x 1080 at width 1000 gives 1080960 /
// 1920 = 563. The product is formed in long long so that large sizes do not overflow an int.
// Without an offered width there is no proportion to follow, and the result is a square.
int HeightForWidth(QSize offered, int width) {
  if (offered.width() <= 0) return std::max(1, width);
  return std::max(1, static_cast<int>((static_cast<long long>(width) * offered.height() +
                                       offered.width() / 2) /
                                      offered.width()));
}

QString PedigreeText(const chartexport::ChartInfo& info, const zelkova::PedigreeData& data) {
  QStringList lines{info.title};
  // Bounded by the shorter array, so incomplete data gives fewer lines instead of a read past the
  // end.
  const int n = std::min<int>({static_cast<int>(data.m_aName.size()),
                               static_cast<int>(data.m_aYear.size()), chart::kLastIndex + 1});
  for (int a = 1; a < n; ++a) {
    // Two spaces per generation: index 1 is indented by 2, index 31 by 10. Lines follow index
    // order, one generation after another, not each parent under its child.
    QString line(2 * zelkova::GenerationOfIndex(a), QLatin1Char(' '));
    line += FromSjis(data.m_aName[a]);
    if (data.m_aYear[a] != 0)
      line += QLatin1Char(' ') + QString::fromStdString(chart::YearText(data.m_aYear[a])).trimmed();
    lines << line;
  }
  lines << QString() << info.crosses << QString() << info.date;
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The handlers keep plain pointers, so view and document must both live as long as a command can
// still be run.
void RegisterShareCommands(CPedigreeView& view, zelkova::CPedigreeDoc& doc) {
  CPedigreeView* pView = &view;
  zelkova::CPedigreeDoc* pDoc = &doc;
  view.SetDialogHandler(cmd::kPrint, [pView, pDoc]() { OnPrint(*pView, *pDoc); });
  view.SetDialogHandler(cmd::kPrintPreview, [pView, pDoc]() { OnPrintPreview(*pView, *pDoc); });
  view.SetDialogHandler(cmd::kSaveImage, [pView, pDoc]() { OnSaveImage(*pView, *pDoc); });
  view.SetDialogHandler(cmd::kCopy, [pView, pDoc]() { OnCopy(*pView, *pDoc); });
}
