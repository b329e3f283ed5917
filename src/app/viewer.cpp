#include "app/viewer.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <string>

#include "app/pedigree_app.h"
#include "dialogs/breeder_commands.h"
#include "dialogs/dialog_commands.h"
#include "database/pedigree.h"
#include "database/pedigree_doc.h"
#include "dialogs/family_commands.h"
#include "platform/freed_memory.h"
#include "shell/sjis.h"
#include "view/chart_geometry.h"
#include "view/chart_render.h"
#include "view/chart_share.h"
#include "view/pedigree_view.h"

namespace {

// Draws a chart of made-up names, English and Japanese, plain and bold, at
// the view's size into an image and drops it: the chart's fonts are then
// loaded and their common characters drawn once, so the first chart the
// user opens paints as fast as the later ones.
void WarmChartFonts(const CPedigreeView& view) {
  const QString kana = QString::fromUtf8(
      "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝｧｨｩｪｫｯｬｭｮｰﾞﾟ･");
  const QString latin = QStringLiteral("Abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ.'0123456789");
  zelkova::Pedigree sample;
  sample.m_nGenerations = zelkova::kChartGenerations;
  sample.m_aAncestor.resize(chart::kLastIndex + 1);
  for (size_t i = 0; i < sample.m_aAncestor.size(); ++i) {
    const QString& letters = i % 2 ? kana : latin;
    const int from = int(i / 2 * 9) % (letters.size() - 9);
    zelkova::Ancestor& ancestor = sample.m_aAncestor[i];
    ancestor.m_strName =
        ToSjis(letters.mid(from, 9) + (i % 5 == 0 ? QString::fromUtf8("青葉") : QString()));
    ancestor.m_nYear = uint16_t(1990 + i);
    ancestor.m_nPos = uint32_t(i + 1);
    ancestor.m_nDupGroup = i % 3 == 0 ? 1 : 0;  // some bold
  }
  const qreal ratio = view.devicePixelRatioF();
  QImage image(view.size() * ratio, QImage::Format_RGB32);
  if (image.isNull()) return;
  image.setDevicePixelRatio(ratio);
  QPainter painter(&image);
  RenderChart(painter, view.size(), sample, true, view.m_strEngFont, view.m_strJpnFont);
}

// Warms the chart's fonts once the view has been painted for the first
// time, so that the window shows first.
class CFontWarmer : public QObject {
 public:
  explicit CFontWarmer(CPedigreeView* view) : QObject(view), m_view(view) {
    view->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_view && event->type() == QEvent::Paint) {
      m_view->removeEventFilter(this);
      QTimer::singleShot(0, this, [this] {
        WarmChartFonts(*m_view);
        deleteLater();
      });
    }
    return false;
  }

 private:
  CPedigreeView* m_view;
};

}  // namespace

CViewer::CViewer(CPedigreeApp& app)
    : m_doc(app.Profile(), m_notifier),
      m_frame(app.Profile()),
      m_pView(new CPedigreeView(m_doc, app.Profile(), m_frame, &m_frame)) {
  zelkova::KeepAllocatorThresholds();
  m_notifier.SetOwner(&m_frame);
  RegisterDialogCommands(*m_pView, m_doc);
  RegisterBreederCommands(*m_pView, m_doc);
  RegisterFamilyCommands(*m_pView, m_doc);
  RegisterShareCommands(*m_pView, m_doc);
  m_frame.SetView(m_pView);
  new CFontWarmer(m_pView);
}
