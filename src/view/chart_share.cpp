/*
 * Prints, previews, saves and copies the chart on screen. Each command builds one ChartPicture
 * from the shown pedigree and the view's fonts and tints, then hands it to the page renderer, the
 * file writer or the clipboard. Saving has a fixed order: propose a path, let the chooser answer,
 * resolve path and format, clamp the width, write, and remember folder and format only once the
 * write has succeeded. Those two values and the chooser are function-local statics, shared by the
 * whole process rather than kept per view or document.
 */
#include "view/chart_share.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <algorithm>
#include <utility>

#include "analysis/cross_analysis.h"
#include "analysis/text_output.h"
#include "database/pedigree_doc.h"
#include "platform/notifier.h"
#include "resources/strings.h"
#include "settings/keys.h"
#include "shell/command_ids.h"
#include "shell/sjis.h"
#include "shell/window_message.h"
#include "view/chart_pages.h"
#include "view/info_block.h"
#include "view/pdf_text.h"
#include "view/pedigree_view.h"

namespace {

// These limits bound the width question as well as the width that a replaced chooser returns,
// which no dialog has checked.
constexpr int kMinWidth = 16;
constexpr int kMaxWidth = 20000;

// Empty until SetImageSaveChooser fills it; OnSaveImage takes an empty function as the sign to use
// AskImageFile.
ImageSaveChooser& Chooser() {
  static ImageSaveChooser chooser;
  return chooser;
}

// The folder and the format of the last image saved in this run.
QString& LastFolder() {
  // Empty until an image has been saved, which ProposedFolder reads as nothing to propose from
  // here.
  static QString folder;
  return folder;
}
chartexport::Format& LastFormat() {
  static chartexport::Format format = chartexport::Format::kPng;
  return format;
}

// Removes only the plain blank; a tab or a full-width blank at the end stays. A line of blanks
// becomes empty.
QString WithoutTrailingBlanks(QString line) {
  while (line.endsWith(QLatin1Char(' '))) line.chop(1);
  return line;
}

// The text is also the key by which AskImageFile finds the format of the chosen filter again, so
// no two formats may share one.
QString FilterOf(chartexport::Format format) {
  using chartexport::Format;
  switch (format) {
    case Format::kPng: return QStringLiteral("PNG 画像 (*.png)");
    case Format::kJpeg: return QStringLiteral("JPEG 画像 (*.jpg *.jpeg)");
    case Format::kSvg: return QStringLiteral("SVG 画像 (*.svg)");
    case Format::kPdf: return QStringLiteral("PDF 文書 (*.pdf)");
  }
  return QString();
}

std::optional<ImageSaveChoice> AskImageFile(QWidget* parent, const QString& proposed,
                                            QSize offered) {
  QStringList filters;
  for (chartexport::Format f : chartexport::kFormats) filters << FilterOf(f);
  // The filter of the proposed name's extension: the last one saved.
  QString selected =
      FilterOf(chartexport::FormatFromFileName(proposed).value_or(chartexport::Format::kPng));
  const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("画像として保存"),
                                                    proposed, filters.join(QStringLiteral(";;")),
                                                    &selected);
  // QFileDialog returns an empty path when the user cancels.
  if (path.isEmpty()) return std::nullopt;
  ImageSaveChoice choice;
  choice.path = path;
  // The dialog hands back the filter's text, not its format; if none matches, the choice keeps its
  // PNG default.
  for (chartexport::Format f : chartexport::kFormats)
    if (selected == FilterOf(f)) choice.filter = f;
  choice.width = offered.width();
  // Resolved here only to decide whether to ask for a width. A name such as "a.gif" resolves to
  // nothing and skips the question, and OnSaveImage then resolves it again and reports it.
  const std::optional<SaveTarget> target = ResolveSaveTarget(path, choice.filter);
  if (target && target->format != chartexport::Format::kPdf) {
    bool ok = false;
    choice.width = QInputDialog::getInt(
        parent, QStringLiteral("画像として保存"),
        QStringLiteral("画像の幅 (ピクセル、高さはウィンドウの縦横比に従います):"),
        std::clamp(offered.width(), kMinWidth, kMaxWidth), kMinWidth, kMaxWidth, 1, &ok);
    // Cancelling the second question cancels the whole save, although a file name was already
    // given.
    if (!ok) return std::nullopt;
  }
  return choice;
}

void Report(zelkova::CPedigreeDoc& doc, const QString& text) {
  WindowMessageBox(doc.Notifier(), text, zelkova::MB_OK | zelkova::MB_ICONEXCLAMATION);
}

// The shown chart with its block of today, drawn with the view's fonts.
chartexport::ChartPicture Picture(const CPedigreeView& view, zelkova::CPedigreeDoc& doc) {
  chartexport::ChartPicture picture{doc.Shown(), view.m_strEngFont, view.m_strJpnFont,
                                    chartexport::MakeChartInfo(doc.Shown(), QDate::currentDate()),
                                    view.Lines().tints};
  // MakeChartInfo does not fill the legend, so it is added here; LayOutBlock sets room aside for
  // it from info.lines.
  picture.info.lines = view.Lines().legend;
  return picture;
}

// The window's size in device pixels: what a copy or a saved image offers.
QSize WindowPixels(const CPedigreeView& view) {
  // A view of 800 x 600 at a ratio of 1.25 offers 1000 x 750. The floor of one pixel each way
  // keeps the image from being empty.
  return (QSizeF(view.size()) * view.devicePixelRatioF()).toSize().expandedTo(QSize(1, 1));
}

// Runs before the dialog is built, so that the dialog opens with the chart's page layout and name.
void PreparePrinter(QPrinter& printer, const chartexport::ChartPicture& picture) {
  const chartexport::ChartInfo& info = picture.info;
  printer.setPageLayout(chartexport::PageLayoutOf(picture.data));
  // The print dialog proposes this name for printing to a file.
  printer.setDocName(ProposedBaseName(info));
}

// A page printed to a PDF file gets the text layer of the PDF files that
// 画像として保存 writes; the file is replaced whole or left as printed.
void FixPrintedPdf(const QString& path, zelkova::CPedigreeDoc& doc) {
  QFile printed(path);
  if (!printed.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = printed.readAll();
  // Closed before the replacement below, as some platforms refuse to replace a file that is open.
  printed.close();
  const QByteArray fixed = chartexport::WithShiftJisText(bytes);
  // Unchanged bytes mean there is nothing to put right, and the file is not rewritten.
  if (fixed == bytes) return;
  QSaveFile file(path);
  // With the fallback, QSaveFile could write straight into the target where it cannot create its
  // temporary file, and a failure could then leave half a PDF.
  file.setDirectWriteFallback(false);
  // A short write stops before commit(), and the QSaveFile then discards its temporary file, so
  // the printed one stays.
  if (!file.open(QIODevice::WriteOnly) || file.write(fixed) != fixed.size() || !file.commit())
    Report(doc, QStringLiteral("ファイル %1 に保存できません。\n%2").arg(path, file.errorString()));
}

void PrintPicture(QPrinter& printer, const chartexport::ChartPicture& picture,
                  zelkova::CPedigreeDoc& doc) {
  QPainter painter;
  if (!painter.begin(&printer)) {
    Report(doc, QStringLiteral("印刷できません。"));
    return;
  }
  // The size is read here, after any dialog, so that it is that of the paper finally chosen.
  RenderPages(painter, picture, QSize(printer.width(), printer.height()),
              [&printer] { return printer.newPage(); });
  // The PDF is complete only after end(); FixPrintedPdf reads the file back and must come later.
  painter.end();
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
    FixPrintedPdf(printer.outputFileName(), doc);
}

void OnPrint(CPedigreeView& view, zelkova::CPedigreeDoc& doc) {
  const chartexport::ChartPicture picture = Picture(view, doc);
  QPrinter printer(QPrinter::HighResolution);
  PreparePrinter(printer, picture);
  QPrintDialog dialog(&printer, &view);
  dialog.setWindowTitle(QStringLiteral("印刷"));
  if (dialog.exec() != QDialog::Accepted) return;
  PrintPicture(printer, picture, doc);
}

void OnPrintPreview(CPedigreeView& view, zelkova::CPedigreeDoc& doc) {
  const chartexport::ChartPicture picture = Picture(view, doc);
  QPrinter printer(QPrinter::HighResolution);
  PreparePrinter(printer, picture);
  QPrintPreviewDialog dialog(&printer, &view);
  dialog.setWindowTitle(QStringLiteral("印刷プレビュー"));
  // The preview asks again whenever its pages need painting, and each request reuses the one
  // picture. Capturing it by reference holds because exec() returns only when the dialog has
  // closed.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&picture, &doc](QPrinter* target) { PrintPicture(*target, picture, doc); });
  dialog.exec();
}

void OnSaveImage(CPedigreeView& view, zelkova::CPedigreeDoc& doc) {
  const QSize offered = WindowPixels(view);
  const chartexport::ChartPicture picture = Picture(view, doc);
  const QString proposed =
      QDir(ProposedFolder(doc))
          .filePath(ProposedBaseName(picture.info) + QLatin1Char('.') +
                    chartexport::ExtensionOf(LastFormat()));
  const ImageSaveChooser& chooser = Chooser();
  const std::optional<ImageSaveChoice> choice =
      chooser ? chooser(&view, proposed, offered) : AskImageFile(&view, proposed, offered);
  if (!choice) return;
  const std::optional<SaveTarget> target = ResolveSaveTarget(choice->path, choice->filter);
  if (!target) {
    Report(doc, QStringLiteral("ファイル %1 には保存できません。\n"
                               "保存できる形式は PNG (.png)、JPEG (.jpg)、SVG (.svg)、"
                               "PDF (.pdf) です。")
                    .arg(choice->path));
    return;
  }
  // A replaced chooser may return any number, even the default 0 of ImageSaveChoice, which becomes
  // 16 here.
  const int width = std::clamp(choice->width, kMinWidth, kMaxWidth);
  const QSize chartSize(width, HeightForWidth(offered, width));
  QString error;
  if (!chartexport::WriteChartFile(target->path, target->format, picture, chartSize, &error)) {
    Report(doc, QStringLiteral("ファイル %1 に保存できません。\n%2").arg(target->path, error));
    return;
  }
  // Reached only after a successful write: a cancelled or failed save leaves the next proposal as
  // it was.
  LastFolder() = QFileInfo(target->path).absolutePath();
  LastFormat() = target->format;
  view.ShowMessage(res::LoadString(res::kIdsImageSaved).arg(QDir::toNativeSeparators(target->path)));
}

void OnCopy(CPedigreeView& view, zelkova::CPedigreeDoc& doc) {
  const chartexport::ChartPicture picture = Picture(view, doc);
  // The clipboard takes ownership of this object in setMimeData, so it must not be deleted here.
  // It carries image and text together, and the program that pastes picks the form it can use.
  auto* mime = new QMimeData;
  mime->setImageData(chartexport::PictureImage(picture, WindowPixels(view)));
  mime->setText(PedigreeText(picture.info, doc.Shown()));
  QGuiApplication::clipboard()->setMimeData(mime);
}

}  // namespace

void SetImageSaveChooser(ImageSaveChooser chooser) { Chooser() = std::move(chooser); }

void ForgetLastImageSave() {
  LastFolder().clear();
  LastFormat() = chartexport::Format::kPng;
}

int HeightForWidth(QSize offered, int width) {
  // Without a width there is no aspect to follow, and the chart becomes square.
  if (offered.width() <= 0) return std::max(1, width);
  // Adding half the divisor rounds to the nearest pixel: 800 x 600 at width 1001 gives (600600 +
  // 400) / 800 = 751. The product is taken in 64 bits because it can exceed an int.
  return std::max(1, static_cast<int>((static_cast<long long>(width) * offered.height() +
                                       offered.width() / 2) /
                                      offered.width()));
}

std::optional<SaveTarget> ResolveSaveTarget(const QString& path, chartexport::Format filter) {
  if (chartexport::FileExtension(path).isEmpty())
    return SaveTarget{path + QLatin1Char('.') + chartexport::ExtensionOf(filter), filter};
  // The name's own extension wins over the filter: "chart.png" under the PDF filter is written as
  // PNG.
  const std::optional<chartexport::Format> named = chartexport::FormatFromFileName(path);
  if (!named) return std::nullopt;
  return SaveTarget{path, *named};
}

QString ProposedBaseName(const chartexport::ChartInfo& info) {
  QStringList parts{info.name};
  if (!info.year.isEmpty()) parts << info.year;
  if (!info.category.isEmpty()) parts << info.category;
  QString name = parts.join(QLatin1Char(' ')).trimmed();
  // A slash left in the name would be read as a folder when the path is put together: "A/B" with
  // the year 1990 becomes "A_B 1990".
  name.replace(QLatin1Char('/'), QLatin1Char('_'));
  // A leading dot would hide the file on Unix systems.
  if (name.startsWith(QLatin1Char('.'))) name.replace(0, 1, QLatin1Char('_'));
  return name;
}

QString ProposedFolder(const zelkova::CPedigreeDoc& doc) {
  // Checked at each proposal, as the folder may have been removed since the last save.
  if (!LastFolder().isEmpty() && QFileInfo(LastFolder()).isDir()) return LastFolder();
  const QString text = FromSjis(doc.Directories().m_strTxtDir, SjisText::kProgram);
  if (!text.isEmpty() && QFileInfo(text).isDir()) return QFileInfo(text).absoluteFilePath();
  return QDir::homePath();
}

QString PedigreeText(const chartexport::ChartInfo& info, const zelkova::Pedigree& shown) {
  CSjisDecoder decode(SjisText::kFromFiles);
  // The text file's tree reaches seven generations: a deeper chart gives
  // its first seven.
  const zelkova::Pedigree pedigree =
      chartexport::FirstGenerations(shown, zelkova::kMaxTextGenerations);
  QStringList lines{info.title, QString()};
  // The file's tree without its heading rule; no line ends in blanks.
  const std::vector<std::string> tree = zelkova::PedigreeTextLines(pedigree);
  for (size_t i = 1; i < tree.size(); ++i) lines << WithoutTrailingBlanks(decode(tree[i]));
  // The file's cross lines without its three heading lines, the male ones
  // and the female ones (after the file's rule) under their headings, as
  // on paper.
  const std::vector<std::string> crosses = zelkova::CrossTextLines(
      pedigree, zelkova::CrossesOf(pedigree, pedigree.m_nGenerations));
  constexpr size_t kCrossHeading = 3;
  QStringList males, females;
  bool ruled = false;
  for (size_t i = kCrossHeading; i < crosses.size(); ++i) {
    const std::string& line = crosses[i];
    // The first line made only of hyphens switches from males to females and is itself dropped.
    // The test for an empty line is needed because find_first_not_of also returns npos for one.
    // Without such a rule every line stays with the males.
    if (!ruled && !line.empty() && line.find_first_not_of('-') == std::string::npos) {
      ruled = true;
      continue;
    }
    (ruled ? females : males) << WithoutTrailingBlanks(decode(line));
  }
  for (const auto& [label, list] : {std::pair{chartexport::MalesLabel(), &males},
                                    std::pair{chartexport::FemalesLabel(), &females}}) {
    lines << QString() << label;
    // An empty list still gets one line, so that its heading never stands alone.
    lines << (list->isEmpty() ? QStringList{chartexport::NoCrossText()} : *list);
  }
  lines << QString() << info.coefficient << info.date;
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Each handler builds its picture when it runs, so it shares the pedigree shown at that moment,
// not the one at registration.
void RegisterShareCommands(CPedigreeView& view, zelkova::CPedigreeDoc& doc) {
  CPedigreeView* pView = &view;
  zelkova::CPedigreeDoc* pDoc = &doc;
  view.SetDialogHandler(cmd::kPrint, [pView, pDoc]() { OnPrint(*pView, *pDoc); });
  view.SetDialogHandler(cmd::kPrintPreview, [pView, pDoc]() { OnPrintPreview(*pView, *pDoc); });
  view.SetDialogHandler(cmd::kSaveImage, [pView, pDoc]() { OnSaveImage(*pView, *pDoc); });
  view.SetDialogHandler(cmd::kCopy, [pView, pDoc]() { OnCopy(*pView, *pDoc); });
}
