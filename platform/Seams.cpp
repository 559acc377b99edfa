
/*
 * Keeps one program-wide list of seams, which declarations append to in the order they run and
 * which the two query functions read.
 */
#include "platform/Seams.h"
namespace {

// Made on first use, so that declarations in any file can run first.
std::vector<TSeam>& Inventory() {
  static std::vector<TSeam> seams;
  return seams;
}

}  // namespace

void TSeamDeclaration::Declare(const char* name, TSeamUse use, const char* awaiting,
                               std::function<bool()> installed, std::function<void()> reset) {
  Inventory().push_back({QString::fromLatin1(name), use,
                         awaiting != nullptr ? QString::fromLatin1(awaiting) : QString(),
                         std::move(installed), std::move(reset)});
}

const std::vector<TSeam>& DeclaredSeams() {
  return Inventory();
}

std::vector<QString> InstalledSeams() {
  std::vector<QString> names;
  for (const TSeam& seam : Inventory()) {
    // Asked afresh on each call, because a seam can be filled or emptied between two calls.
    if (seam.installed()) names.push_back(seam.name);
  }
  return names;
}
