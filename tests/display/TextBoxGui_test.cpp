/*
 * Checks where forms are put: CentreForm uses the primary screen's work area until the installed
 * link has a window and FReady is set, and from then on that window's frame.
 */
#include "display/TextBoxGui.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "core/Common.h"
#include "core/MdiLink.h"

TEST(TextBoxGui, CentresOnTheScreenUntilTheMainWindowIsReady) {
  QWidget main;
  main.setGeometry(100, 80, 800, 600);
  QWidget form;
  form.resize(200, 100);

  CentreForm(&form);
  const QSize work = QGuiApplication::primaryScreen()->availableGeometry().size();
  EXPECT_EQ(form.pos(), CentreFormPosition(form.frameGeometry().size(), QRect(QPoint(0, 0), work)));

  TMdiLink link;
  link.window = &main;
  InstallMdiLink(&link);
  CentreForm(&form);
  EXPECT_EQ(form.pos(), CentreFormPosition(form.frameGeometry().size(), QRect(QPoint(0, 0), work)))
      << "not ready yet";
  link.FReady = true;
  CentreForm(&form);
  EXPECT_EQ(form.pos(), CentreFormPosition(form.frameGeometry().size(), main.frameGeometry()));
  // The link is a local of this test, so it is uninstalled before it goes out of scope.
  InstallMdiLink(nullptr);

  // The form is 200 x 100: 10 + (600 - 200) / 2 = 210 and 40 + (400 - 100) / 2 = 190.
  CentreChild(&form, QRect(10, 40, 600, 400));
  EXPECT_EQ(form.pos(), QPoint(210, 190));
  BottomRightChild(&form, QRect(10, 40, 600, 400));
  EXPECT_EQ(form.pos(), QPoint(410, 340));
}
