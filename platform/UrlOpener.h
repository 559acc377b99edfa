#pragma once
// The seam through which headless code opens web pages and local documents
// (help pages, the maker's web site). The GUI installs an implementation that
// hands the address to the desktop; tests install a RecordingUrlOpener; with
// nothing installed the address is written to stderr and reported as opened.

#include <QUrl>
#include <vector>

namespace Platform {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Opens the address; false when the desktop could not open it.
  virtual bool Open(const QUrl& url) = 0;
};

// Installs the opener (not owned; it must outlive its use). nullptr restores
// the stderr fallback. GUI thread only.
void InstallUrlOpener(UrlOpener* opener);

// True for the schemes the program may open: http, https and file.
bool IsOpenableUrl(const QUrl& url);

// Opens an http, https or file address through the installed opener. Any
// other address (a program, a script, "javascript:" and the like) is refused
// and false returned, so text from a message or module file can never start
// something else.
bool OpenUrl(const QUrl& url);

// A seam for tests: records every address and answers with `answer`.
class RecordingUrlOpener : public UrlOpener {
 public:
  bool Open(const QUrl& url) override {
    opened.push_back(url);
    return answer;
  }
  std::vector<QUrl> opened;
  bool answer = true;
};

}  // namespace Platform
