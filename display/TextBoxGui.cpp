#include "display/TextBoxGui.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "core/MdiLink.h"
#include "display/TextBox.h"

void CentreForm(QWidget* form) {
  if (form == nullptr) return;
  QRect reference;
  const TMdiLink* main = MdiForm();
  if (main != nullptr && main->FReady && main->window != nullptr) {
    reference = main->window->frameGeometry();
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    reference = QRect(QPoint(0, 0), screen->availableGeometry().size());
  }
  form->move(CentreFormPosition(form->frameGeometry().size(), reference));
}

void CentreChild(QWidget* form, const QRect& childArea) {
  if (form != nullptr) form->move(CentreChildPosition(form->frameGeometry().size(), childArea));
}

void BottomRightChild(QWidget* form, const QRect& childArea) {
  if (form != nullptr) form->move(BottomRightChildPosition(form->frameGeometry().size(), childArea));
}
