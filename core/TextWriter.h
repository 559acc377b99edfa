#pragma once
// A writer that appends to a QString through its buffer: the string is sized
// ahead and cut to what was written when the writer goes, so a text made of
// many small pieces costs no library call a piece. While a writer lives,
// nothing else may use or change its string. Any thread, one writer a
// string.

#include <QString>
#include <QStringView>
#include <algorithm>

class TTextWriter {
 public:
  // Appends after what `text` holds; `expected` is how many characters are
  // likely to be written.
  TTextWriter(QString& text, qsizetype expected) : text_(text), size_(text.size()) {
    text_.resize(size_ + std::max<qsizetype>(expected, 16));
    data_ = text_.data();
  }
  TTextWriter(const TTextWriter&) = delete;
  TTextWriter& operator=(const TTextWriter&) = delete;
  ~TTextWriter() { text_.truncate(size_); }

  qsizetype Size() const { return size_; }
  QChar At(qsizetype at) const { return data_[at]; }
  // The characters written, for changing in place; valid until the next
  // append.
  QChar* Data() { return data_; }
  QStringView Since(qsizetype from) const { return QStringView(data_ + from, size_ - from); }

  void Append(QChar ch) {
    Reserve(1);
    data_[size_++] = ch;
  }
  // `piece` must not lie in the string written.
  void Append(QStringView piece) {
    Reserve(piece.size());
    std::copy(piece.begin(), piece.end(), data_ + size_);
    size_ += piece.size();
  }
  void Insert(qsizetype at, QStringView piece) {
    Reserve(piece.size());
    std::copy_backward(data_ + at, data_ + size_, data_ + size_ + piece.size());
    std::copy(piece.begin(), piece.end(), data_ + at);
    size_ += piece.size();
  }
  void Remove(qsizetype at, qsizetype n) {
    std::copy(data_ + at + n, data_ + size_, data_ + at);
    size_ -= n;
  }
  // Drops what was written from `size` on.
  void Truncate(qsizetype size) { size_ = size; }

 private:
  void Reserve(qsizetype more) {
    if (size_ + more <= text_.size()) return;
    text_.resize(std::max(2 * text_.size(), size_ + more + 64));
    data_ = text_.data();
  }

  QString& text_;
  qsizetype size_;
  QChar* data_;
};
