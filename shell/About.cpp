/*
 * Builds the about box from the message file, the installer texts and the program's version and
 * date, and opens the web site when its label is clicked. The constructor lays out the labels and
 * makes the form the event filter of the web-site label; a click then passes through eventFilter
 * to WebSiteClick, which gets the address from the label's own text through WebSiteAddress.
 * ShowAboutBox is the way in.
 */
#include "shell/About.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/CommonGui.h"
#include "core/FormDefaults.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/VCL_FM.h"
#include "display/MdiCTL.h"

namespace {

constexpr int kProductNameText = 15;

// The holders of the program's copyright, "$" standing for the year of the
// program file; each is followed by where to reach them.
constexpr const char* kCopyrights[3][2] = {
    {"Copyright \u00A9 1998-$ the Qel developers", "Reached through the program's web site"},
    {"Bible texts and study modules copyright \u00A9 $ their publishers", "As named in each module's title"},
    {"Word lists and pictures copyright \u00A9 $ their makers", "As named in the program's read-me"},
};

// The form is the label's parent and so deletes it; callers keep the pointer without owning it.
QLabel* AddLabel(QWidget* form, QVBoxLayout* layout, const char* name, const QString& text) {
  auto* label = new TStaticText(form);
  label->setText(text);
  label->setObjectName(QLatin1String(name));
  layout->addWidget(label);
  return label;
}

}  // namespace

QString ProgramYear(const QString& programDate) {
  return programDate.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(2).remove(QLatin1Char(','));
}

QString WebSiteAddress(const QString& label) {
  const qsizetype at = label.indexOf(QLatin1String("http"), 0, Qt::CaseInsensitive);
  if (at >= 0) return label.mid(at);
  // The message file names the site by its host alone ("www.example.org"):
  // its secure page is meant.
  for (const QString& word : label.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (word.startsWith(QLatin1String("www."), Qt::CaseInsensitive) && word.size() > 4) {
      return QStringLiteral("https://") + word;
    }
  }
  return QString();
}

TAboutBox::TAboutBox(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  const QString year = ProgramYear(ProgramDate);
  const QString caption = GetMessage(kFormAboutBox);
  // Only the first word of the message's line becomes the window title.
  setWindowTitle(caption.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty));
  // Must follow the kFormAboutBox call, as GetMessage(0) reads on from the message fetched last.
  const QString webSite = GetMessage(0);
  ClearExcessMessageLines();

  auto* layout = new QVBoxLayout(this);
  product_ = AddLabel(this, layout, "ProductName", InstallMessages[kProductNameText]);
  version_ = AddLabel(
      this, layout, "Version",
      QStringLiteral("Version: ") + ProgramVersion + QStringLiteral(", ") + ProgramDate + MdiCaption());
  for (int i = 0; i < 3; ++i) {
    copyright_[i] =
        AddLabel(this, layout, "Copyright", QString::fromUtf8(kCopyrights[i][0]).replace(u'$', year));
    copyright_[i]->setObjectName(QStringLiteral("Copyright%1").arg(i + 1));
    AddLabel(this, layout, "Address", QString::fromUtf8(kCopyrights[i][1]))
        ->setObjectName(QStringLiteral("Address%1").arg(i + 1));
  }
  webSite_ = AddLabel(this, layout, "WebSite", webSite);
  webSite_->setCursor(Qt::PointingHandCursor);
  webSite_->installEventFilter(this);
  auto* exitButton = new QPushButton(QStringLiteral("OK"), this);
  exitButton->setObjectName(QStringLiteral("CmdExit"));
  exitButton->setDefault(true);
  layout->addWidget(exitButton, 0, Qt::AlignRight);
  connect(exitButton, &QPushButton::clicked, this, &QWidget::close);
  SetFormDefaults(this);
  // Comes after SetFormDefaults, so the heading is enlarged from whatever font that leaves.
  QFont big = product_->font();
  big.setBold(true);
  big.setPointSize(big.pointSize() + 4);
  product_->setFont(big);
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
  // A QLabel has no clicked signal, so the mouse events are caught here. The button is not
  // checked: a right click opens the site too.
  if (watched == webSite_ &&
      (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick)) {
    WebSiteClick();
    return true;
  }
  return TForm::eventFilter(watched, event);
}

void TAboutBox::WebSiteClick() {
  const QString address = WebSiteAddress(webSite_->text());
  // A label that names no address makes the click do nothing.
  if (!address.isEmpty()) LinkToWindowsExplorer(address);
}

void ShowAboutBox(QWidget* parent) {
  (void)ShowForm(new TAboutBox(parent));
}
