#include "display/TextBoxGui.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "core/MdiLink.h"
#include "display/TextBox.h"

void CentreChild(QWidget* form, const QRect& childArea) {
  if (form != nullptr) form->move(CentreChildPosition(form->frameGeometry().size(), childArea));
}

void BottomRightChild(QWidget* form, const QRect& childArea) {
  if (form != nullptr) form->move(BottomRightChildPosition(form->frameGeometry().size(), childArea));
}
