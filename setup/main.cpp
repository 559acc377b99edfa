// QelSetup: installs the workstation from a medium, hands a medium's
// modules to an installed workstation, and (as QelDel.Exe) uninstalls it.
// It has no windows of its own: message boxes only.
#include <QApplication>
#include <QMessageBox>

#include <cstdio>

#include "platform/Boxes.h"
#include "setup/Setup.h"

namespace {

class MessageBoxes : public Platform::BoxSeam {
 public:
  int Show(const Platform::BoxRequest& request) override {
    const bool okCancel = request.buttons == Platform::kBoxOkCancel;
    const QMessageBox::StandardButton answer =
        okCancel ? QMessageBox::question(nullptr, request.caption, request.text,
                                         QMessageBox::Ok | QMessageBox::Cancel)
                 : QMessageBox::information(nullptr, request.caption, request.text);
    return answer == QMessageBox::Ok ? Platform::kAnswerOk : Platform::kAnswerCancel;
  }
};

// With nobody at the screen (QEL_UNATTENDED set) every box is written to
// the error output and answered with its first button, so a scripted
// installation or removal runs through; the setup then waits for install
// mode and exits with 1 when the installation failed.
class UnattendedAnswers : public Platform::BoxSeam {
 public:
  int Show(const Platform::BoxRequest& request) override {
    std::fprintf(stderr, "[%s] %s\n", qPrintable(request.caption), qPrintable(request.text));
    return Platform::DefaultAnswer(request.buttons);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  MessageBoxes boxes;
  UnattendedAnswers unattended;
  const bool nobodyThere = !qEnvironmentVariableIsEmpty("QEL_UNATTENDED");
  Platform::ScopedBoxSeam seam(nobodyThere ? static_cast<Platform::BoxSeam*>(&unattended) : &boxes);
  return SetupMain(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1),
                   SetupSys::SystemStarter(nobodyThere));
}
