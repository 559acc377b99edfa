// Every item of the main menu clicked on a real X server with a window
// manager, on the bundled content, as a reader would: the menu title, the
// sub-menus and the item, each with a real click. Each command must show the
// reader something (a dialog, a window, a box, a page opened, a tick, a
// change of the text windows), and nothing it shows may hold the message
// routines' internal texts, a caption ending in the design's "*" or advice
// about another platform. Whatever opens is closed again with Escape (or,
// when that does not close it, by the test) before the next item.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <memory>

#include "display/Mdicform.h"
#include "platform/Boxes.h"
#include "platform/UrlOpener.h"
#include "shell/MainMenu.h"
#include "shell/MdiForm.h"
#include "shell/MenuCommands.h"
#include "shell/Resource.h"
#include "tests/shell/JourneyFixture.h"
#include "tests/support/X11Session.h"

namespace {

// Items the crawl does not click, each with its reason.
const QHash<QString, const char*>& Exceptions() {
  static const QHash<QString, const char*> exceptions = {
      // Ends the program; the crawl closes it itself at the end.
      {QStringLiteral("FileExit"), "ends the program"},
      // Cut, Copy and Paste with nothing selected and no editor open do
      // nothing, as in every program.
      {QStringLiteral("EditCut"), "nothing selected"},
      {QStringLiteral("EditCopy"), "nothing selected"},
      {QStringLiteral("EditPaste"), "no editor open"},
      // Arranges the icons of minimised windows; with none minimised nothing
      // moves, as in every window system.
      {QStringLiteral("WindowArrangeIcons"), "no window minimised"},
  };
  return exceptions;
}

// What a reader would take for the program's insides rather than its text;
// empty when the text reads as the program's own.
QString InternalText(const QString& raw) {
  QString text = raw;
  text.remove(QLatin1Char('&'));
  text = text.trimmed();
  if (text.isEmpty()) return {};
  static const char* const internals[] = {"Msgs:",
                                          "Msg:",
                                          "Missing end of message",
                                          "Too many lines",
                                          "Not enough lines",
                                          "Control panel",
                                          "GetTextMetrics",
                                          "<>"};
  for (const char* internal : internals) {
    if (text.contains(QLatin1String(internal), Qt::CaseInsensitive)) return QLatin1String(internal);
  }
  if (text.endsWith(QLatin1Char('*'))) return QStringLiteral("a caption ending in \"*\"");
  // The platform's name, other than the program's own windows.
  static const QRegularExpression platform(QStringLiteral("\\bWindows\\b(?! Resources)"));
  QString withoutOwn = text;
  withoutOwn.remove(QRegularExpression(QStringLiteral("\\b(All|Text|Open|Tile|Two|the|text) Windows\\b"),
                                       QRegularExpression::CaseInsensitiveOption));
  if (withoutOwn.contains(platform)) return QStringLiteral("Windows");
  return {};
}

// The texts a window shows: its title, labels, buttons, group titles and
// page tabs.
QStringList ShownTexts(const QWidget* window) {
  QStringList texts{window->windowTitle()};
  for (const QLabel* label : window->findChildren<QLabel*>()) {
    if (label->isVisibleTo(window)) texts << label->text();
  }
  for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    if (button->isVisibleTo(window)) texts << button->text();
  }
  for (const QGroupBox* group : window->findChildren<QGroupBox*>()) {
    if (group->isVisibleTo(window)) texts << group->title();
  }
  for (const QTabWidget* pages : window->findChildren<QTabWidget*>()) {
    for (int i = 0; i < pages->count(); ++i) texts << pages->tabText(i);
  }
  return texts;
}

// Every box is kept and refused unseen (No, Cancel), so that Reset Program
// and the like change nothing; the crawl reads the boxes itself.
class MenuCrawlX11 : public Journey {
 protected:
  void SetUp() override {
    Journey::SetUp();
    boxes_.unaskedAreFaults = false;
  }
  void TearDown() override {
    watcher_.stop();
    Platform::InstallUrlOpener(nullptr);
    Journey::TearDown();
  }

  // Watches for windows the commands open: each new dialog or top-level
  // window is read and then closed, with Escape when it is the active
  // window, by the test when Escape does not close it.
  void WatchWindows() {
    for (QWidget* widget : QApplication::topLevelWidgets()) known_.insert(widget);
    QObject::connect(&watcher_, &QTimer::timeout, [this] {
      if (closing_) return;
      // One window a turn: closing it may delete others.
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (known_.contains(widget) || !widget->isVisible()) continue;
        const Qt::WindowType type = widget->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop) continue;
        known_.insert(widget);
        ++opened_;
        Read(widget, widget->metaObject()->className());
        closing_ = true;
        Close(widget);
        closing_ = false;
        return;
      }
    });
    watcher_.start(50);
  }

  void Read(const QWidget* window, const QString& where) {
    for (const QString& text : ShownTexts(window)) {
      const QString internal = InternalText(text);
      if (!internal.isEmpty())
        findings_ << item_ + QStringLiteral(" (") + where + QStringLiteral("): ") + internal +
                         QStringLiteral(" in \"") + text + QLatin1Char('"');
    }
  }

  static void Close(QWidget* window) {
    QPointer<QWidget> guard = window;
    const auto gone = [&guard] { return guard.isNull() || !guard->isVisible(); };
    if (X11::WaitFor([&] { return gone() || X11::ActiveWindow() == guard->winId(); }, 10000) && !gone()) {
      (void)X11::Key(QStringLiteral("Escape"));
    }
    if (X11::WaitFor(gone, 5000)) return;
    if (auto* dialog = qobject_cast<QDialog*>(guard.data())) {
      dialog->reject();
    } else if (!guard.isNull()) {
      guard->close();
    }
    (void)X11::WaitFor(gone, 5000);
  }

  // What the reader sees of the text windows and the main window.
  QString Scene() const {
    QStringList scene{main_->windowTitle()};
    for (TMdiChild* window : ShownTextWindows()) {
      const QRect frame = window->geometry();
      scene << QStringLiteral("%1|%2|%3|%4,%5,%6,%7|%8")
                   .arg(window->windowTitle())
                   .arg(window->FormId)
                   .arg(window->NoteNmbr)
                   .arg(frame.x())
                   .arg(frame.y())
                   .arg(frame.width())
                   .arg(frame.height())
                   .arg(window->isMaximized());
    }
    // The Quick Study panel and the page it shows.
    if (const TResources* panel = main_->Resources()) {
      const QRect frame = panel->geometry();
      scene << QStringLiteral("panel %1|%2|%3,%4")
                   .arg(panel->isVisible())
                   .arg(panel->PageControl() != nullptr ? panel->PageControl()->currentIndex() : -1)
                   .arg(frame.width())
                   .arg(frame.height());
    }
    return scene.join(QLatin1Char('\n'));
  }

  // The menus from the bar down to the item's own.
  QList<QMenu*> MenuPath(const TMenuItemDef& item) const {
    QList<QMenu*> path;
    for (QString parent = QLatin1String(item.parent); !parent.isEmpty();) {
      QMenu* menu = main_->MainMenu()->Menu(parent);
      if (menu == nullptr) return {};
      path.prepend(menu);
      const TMenuItemDef* def = FindMenuItemDef(parent);
      parent = def != nullptr ? QLatin1String(def->parent) : QString();
    }
    return path;
  }

  static void CloseMenus() {
    for (int tries = 0; tries < 6 && QApplication::activePopupWidget() != nullptr; ++tries) {
      (void)X11::Key(QStringLiteral("Escape"));
      (void)X11::WaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 3000);
    }
  }

  Platform::RecordingUrlOpener pages_;
  QTimer watcher_;
  QSet<QWidget*> known_;
  bool closing_ = false;
  int opened_ = 0;
  QString item_;
  QStringList findings_;
};

TEST_F(MenuCrawlX11, EveryMenuItemShowsTheReaderSomethingAndNoInternalText) {
  ASSERT_NE(Begin(), nullptr);
  // Help pages are taken as opened (no browser is started).
  Platform::InstallUrlOpener(&pages_);
  WatchWindows();

  QStringList silent, unreachable, clicked;
  for (const TMenuItemDef& def : MainMenuItems()) {
    if (def.kind != kItem || QLatin1String(def.parent).isEmpty()) continue;
    const QString name = QLatin1String(def.name);
    QAction* action = main_->MainMenu()->Item(name);
    if (action == nullptr || !action->isVisible() || !action->isEnabled() || Exceptions().contains(name))
      continue;
    const QList<QMenu*> path = MenuPath(def);
    bool shown = !path.isEmpty();
    for (QMenu* menu : path)
      shown = shown && menu->menuAction()->isVisible() && menu->menuAction()->isEnabled();
    if (!shown) continue;
    item_ = action->text().remove(QLatin1Char('&'));

    (void)ActivateMainWindow();
    // The captions of the path and of the item.
    for (QMenu* menu : path) {
      const QString internal = InternalText(menu->menuAction()->text());
      if (!internal.isEmpty())
        findings_ << QStringLiteral("menu ") + menu->menuAction()->text() + QStringLiteral(": ") + internal;
    }
    if (const QString internal = InternalText(action->text()); !internal.isEmpty())
      findings_ << QStringLiteral("menu item ") + action->text() + QStringLiteral(": ") + internal;

    const bool checkedBefore = action->isChecked();
    const size_t boxesBefore = boxes_.refused.size();
    const size_t pagesBefore = pages_.opened.size();
    const int openedBefore = opened_;
    const QString sceneBefore = Scene();
    if (!OpenMenus(*main_->MainMenu()->Bar(), path)) {
      unreachable << item_;
      CloseMenus();
      continue;
    }
    QMenu* own = path.last();
    // The command's whole run may happen inside the click (a dialog's own
    // event loop): the watcher closes what it opens.
    (void)X11::Click(own, own->actionGeometry(action).center());
    clicked << item_;
    if (qEnvironmentVariableIsSet("QEL_CRAWL_TRACE")) std::fprintf(stderr, "crawl: %s\n", qPrintable(name));
    const auto answered = [&] {
      return boxes_.refused.size() > boxesBefore || pages_.opened.size() > pagesBefore ||
             opened_ > openedBefore ||
             (action->isCheckable() && (action->isChecked() || action->isChecked() != checkedBefore)) ||
             Scene() != sceneBefore;
    };
    if (!X11::WaitFor(answered, 20000)) silent << item_;
    for (size_t i = boxesBefore; i < boxes_.refused.size(); ++i) {
      for (const QString& text : {boxes_.refused[i].caption, boxes_.refused[i].text}) {
        const QString internal = InternalText(text);
        if (!internal.isEmpty())
          findings_ << item_ + QStringLiteral(" (box): ") + internal + QStringLiteral(" in \"") + text +
                           QLatin1Char('"');
      }
    }
    EXPECT_TRUE(X11::WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 30000))
        << item_.toStdString() << " left a dialog open";
    CloseMenus();
  }
  EXPECT_GT(clicked.size(), 40) << clicked.join(QStringLiteral(", ")).toStdString();
  EXPECT_TRUE(unreachable.isEmpty()) << "menus that did not open for: "
                                     << unreachable.join(QStringLiteral(", ")).toStdString();
  EXPECT_TRUE(silent.isEmpty()) << "commands that showed nothing: "
                                << silent.join(QStringLiteral(", ")).toStdString();
  EXPECT_TRUE(findings_.isEmpty()) << findings_.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
