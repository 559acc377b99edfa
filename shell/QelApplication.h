#pragma once
// The workstation's application object: the toolkit's application with one
// addition, that a failure raised in an event handler (a dialog's button, a
// key in a text window) is reported there, through the program's error
// routine, and the event counts as not handled. It never unwinds through
// the toolkit's loops: a dialog's own loop that an exception left would stay
// named by the dialog after it was gone, and closing the dialog later would
// end the program.

#include <QApplication>

class TQelApplication : public QApplication {
 public:
  TQelApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};
