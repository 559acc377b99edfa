#include "core/VCL_FM.h"

#include <QFileDialog>
#include <QWidget>

#include "core/MdiLink.h"

void DialogueBegin(QWidget* form) {
  if (form) form->setEnabled(false);
}

void DialogueEnd(QWidget* form) {
  if (TMdiLink* main = MdiForm()) main->BringFormToFront(0, false);
  if (form) form->setEnabled(true);
}

bool DialogueSelectDirectory(QWidget* form, QString& folder, int /*options*/, int /*helpContext*/) {
  DialogueBegin(form);
  const QString chosen = QFileDialog::getExistingDirectory(form, QString(), folder);
  DialogueEnd(form);
  if (chosen.isEmpty()) return false;
  folder = chosen;
  return true;
}
