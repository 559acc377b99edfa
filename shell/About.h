#pragma once
// The about box of the Help menu: the product, its version and date with
// the window mode, the copyright lines with the year of the program file,
// and the web site, which opens in the reader's browser when clicked. Texts
// come from the message file and the installer texts.

#include <QString>

#include "core/VBForms.h"

class QLabel;

// The year of a program date ("Dec. 15, 2026, 10.30" -> "2026"): its
// third blank-separated token without commas.
QString ProgramYear(const QString& programDate);
// The address a web-site label names: its text from the first "http" (any
// case) to its end, else "https://" + its first word beginning "www.";
// empty when it names none.
QString WebSiteAddress(const QString& label);

class TAboutBox : public TForm {
 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  QLabel* ProductName() const { return product_; }
  QLabel* Version() const { return version_; }
  QLabel* WebSite() const { return webSite_; }
  QLabel* Copyright(int index) const { return copyright_[index]; }

  // Opens the web site's address with the desktop's browser.
  void WebSiteClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* product_ = nullptr;
  QLabel* version_ = nullptr;
  QLabel* webSite_ = nullptr;
  QLabel* copyright_[3] = {};
};

// Help > About: shows the box modally.
void ShowAboutBox(QWidget* parent);
