#pragma once
// The program's own message boxes, shown for real (on an X display they
// take real keys), each one also kept for the test to read afterwards.

#include <QString>
#include <QStringList>
#include <vector>

#include "core/MessageDialog.h"
#include "platform/Boxes.h"

namespace TestSupport {

class ShownBoxes : public Platform::BoxSeam {
 public:
  int Show(const Platform::BoxRequest& request) override {
    shown.push_back(request);
    return boxes_.Show(request);
  }
  // "caption: text" of every box shown, in order.
  QStringList Texts() const {
    QStringList texts;
    for (const Platform::BoxRequest& box : shown) texts << box.caption + QStringLiteral(": ") + box.text;
    return texts;
  }

  std::vector<Platform::BoxRequest> shown;

 private:
  TProgramBoxes boxes_;
};

}  // namespace TestSupport
