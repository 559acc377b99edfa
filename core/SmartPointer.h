#pragma once
// A scoped holder of one temporary object (in practice a string list): the
// object is created the first time it is asked for and freed when the last
// copy of the holder goes, also when an exception leaves the scope. A holder
// that is never asked for its value creates nothing.
//
//   TSmartPointer<QStringList> lines;
//   lines.GetValue() << "first";
//
// Copies share the one object. Not for use across threads.

#include <QStringList>
#include <memory>

template <typename T>
class TSmartPointer {
 public:
  TSmartPointer() = default;
  // Takes over the object (which must come from new); nullptr holds nothing.
  explicit TSmartPointer(T* value) { Create(value); }

  // The object, created empty on first use.
  T& GetValue() {
    if (!FreeTheValue) Create();
    return *FreeTheValue;
  }
  T& operator*() { return GetValue(); }
  T* operator->() { return &GetValue(); }

  // Replaces what the holder has with a new empty object.
  void Create() { FreeTheValue = std::make_shared<T>(); }
  // Takes over the object; what the holder had is released.
  void Create(T* value) { FreeTheValue = std::shared_ptr<T>(value); }

  bool HasValue() const { return FreeTheValue != nullptr; }

 private:
  // The reference-counted owner: the object goes with its last holder.
  std::shared_ptr<T> FreeTheValue;
};

using TStringListHolder = TSmartPointer<QStringList>;
