/*
 * Moves a form to a place computed from its whole frame, title bar included, and does nothing when
 * the form is null.
 */
#include "display/TextBoxGui.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "core/Common.h"
#include "core/MdiLink.h"

void CentreChild(QWidget* form, const QRect& childArea) {
  if (form != nullptr) form->move(CentreChildPosition(form->frameGeometry().size(), childArea));
}

void BottomRightChild(QWidget* form, const QRect& childArea) {
  if (form != nullptr) form->move(BottomRightChildPosition(form->frameGeometry().size(), childArea));
}
