#include "core/KeyRtnsGui.h"

#include <QComboBox>
#include <QLineEdit>

#include "core/KeyRtns.h"

void KeyLoadComboBox(QComboBox* box, uint8_t kind, bool clear) {
  if (box == nullptr) return;
  // A box that completed typed text from its history would turn "Ge" typed
  // after an earlier "Gen 5:3" into that entry, and Enter would take it:
  // the history is recalled with Up and Down or the drop-down list instead.
  box->setCompleter(nullptr);
  QString text = box->currentText();
  KeyInit();
  if (clear) box->clear();
  for (QString entry = KeyPop(kind); !entry.isEmpty(); entry = KeyPop(kind)) {
    if (text.isEmpty()) text = entry;
    if (box->findText(entry, Qt::MatchFixedString) < 0) box->addItem(entry);
  }
  KeyInit();
  SetEditTextSelected(box, text);
}

void SetEditTextSelected(QComboBox* box, const QString& text) {
  box->setEditText(text);
  if (box->lineEdit() != nullptr) box->lineEdit()->selectAll();
}
