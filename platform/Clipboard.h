#pragma once
// The seam through which headless code reaches the clipboard. The engine and
// the error routines append texts to it; the GUI installs a seam over the
// system clipboard at start-up (SystemClipboard.h). With nothing installed,
// an in-process clipboard answers, so tools and tests can still read back
// what was put there. GUI thread only.
//
// The clipboard holds a plain text and, beside it, RTF (7-bit RTF source, as
// the rich-text format of the system clipboard carries it); or a picture,
// carried through the seam as the bytes of a PNG file.

#include <QByteArray>
#include <QString>

namespace Platform {

class ClipboardSeam {
 public:
  virtual ~ClipboardSeam() = default;
  // The plain text on the clipboard, empty when it holds none.
  virtual QString Text() = 0;
  // Replaces the clipboard's plain text; RTF on it stays.
  virtual void SetText(const QString& text) = 0;
  // The RTF on the clipboard, empty when it holds none.
  virtual QByteArray Rtf() { return QByteArray(); }
  // Replaces the clipboard's RTF; plain text on it stays.
  virtual void SetRtf(const QByteArray& /*rtf*/) {}
  // The picture on the clipboard as PNG bytes, empty when it holds none.
  virtual QByteArray Picture() { return QByteArray(); }
  // Puts a picture (PNG bytes) on the clipboard in place of all it held.
  virtual void SetPicture(const QByteArray& /*png*/) {}
  // Empties the clipboard of both; False when it could not be emptied.
  virtual bool Clear() {
    SetText(QString());
    return true;
  }
};

// An in-process clipboard: the fallback, and a fake for tests.
class MemoryClipboard : public ClipboardSeam {
 public:
  QString Text() override { return text; }
  void SetText(const QString& newText) override {
    text = newText;
    picture.clear();
  }
  QByteArray Rtf() override { return rtf; }
  void SetRtf(const QByteArray& newRtf) override {
    rtf = newRtf;
    picture.clear();
  }
  QByteArray Picture() override { return picture; }
  void SetPicture(const QByteArray& png) override {
    text.clear();
    rtf.clear();
    picture = png;
  }
  bool Clear() override {
    text.clear();
    rtf.clear();
    picture.clear();
    ++clears;
    return true;
  }

  QString text;
  QByteArray rtf;
  QByteArray picture;
  int clears = 0;
};

// Installs the seam (not owned; it must outlive its use). nullptr restores
// the in-process clipboard.
void InstallClipboardSeam(ClipboardSeam* seam);

// The installed seam, or the in-process clipboard.
ClipboardSeam& Clipboard();

// Installs a seam for the lifetime of the object and restores the previous one.
class ScopedClipboardSeam {
 public:
  explicit ScopedClipboardSeam(ClipboardSeam* seam);
  ~ScopedClipboardSeam();
  ScopedClipboardSeam(const ScopedClipboardSeam&) = delete;
  ScopedClipboardSeam& operator=(const ScopedClipboardSeam&) = delete;

 private:
  ClipboardSeam* previous_;
};

}  // namespace Platform
