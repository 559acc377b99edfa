#pragma once
// The inventory of seams. A seam is a place where a unit waits for another
// one, usually a higher one, to install what does the work: a hook, a
// provider, a window, a service object. Until something is installed the
// seam answers with a default that does nothing or takes a question's
// default, which is what a test of the lower unit wants and what a reader
// of the running program must never get.
//
// Every seam declares itself here, in the source file that holds it, with a
// test of whether something is installed. A test starts the program as it
// really starts and checks the whole inventory, so a new seam is checked
// from the day it is declared and cannot be left to the tests alone.
// A seam nobody declared is found on the sources (scripts/check_seams.py, the
// SeamDeclarations test): storage that an Install... or Set... function or a
// Scoped... class fills from its parameter, and the function objects of a
// hooks struct handed out by reference.
//
// A seam whose work belongs to a unit that is not built yet is declared as
// awaiting it; the start leaves it empty until that unit installs it, and
// the inventory test then asks for the declaration to be brought up to date.
//
// The test executables compare the inventory before and after every test
// (tests/support/TestMain.h): a test that leaves a seam installed, or takes
// away what was installed before it, fails.
//
// Declarations run while the program's static objects are made; the
// inventory is read on the GUI thread only.

#include <QString>
#include <functional>
#include <vector>

// What the program's start does with a seam.
enum class TSeamUse {
  Program,    // the start installs it
  Awaiting,   // its routine belongs to a unit not built yet; the start leaves it empty
  TestsOnly,  // a stand-in or fault injection for tests; the program keeps the default
  OnDemand,   // installed only while some work runs (a tool's log) or when a
              // setting asks (the ready report); empty once the start is done
};

struct TSeam {
  QString name;  // "Unit.seam" or "Unit.hooks field"
  TSeamUse use = TSeamUse::Program;
  QString awaiting;                 // for Awaiting: the unit that will install it
  std::function<bool()> installed;  // something other than the default is in place
  std::function<void()> reset;      // back to the default
};

// Adds one seam to the inventory; made as a static object beside the seam's
// storage: a pointer (nullptr is the default) or a std::function (empty is
// the default).
class TSeamDeclaration {
 public:
  // A seam the program's start installs.
  template <typename Storage>
  TSeamDeclaration(const char* name, Storage& storage) : TSeamDeclaration(name, storage, TSeamUse::Program) {}
  // A seam that waits for a unit not built yet, named in `awaiting`.
  template <typename Storage>
  TSeamDeclaration(const char* name, Storage& storage, const char* awaiting) {
    Declare(
        name, TSeamUse::Awaiting, awaiting, [&storage] { return static_cast<bool>(storage); },
        [&storage] { storage = Storage{}; });
  }
  template <typename Storage>
  TSeamDeclaration(const char* name, Storage& storage, TSeamUse use) {
    Declare(
        name, use, nullptr, [&storage] { return static_cast<bool>(storage); },
        [&storage] { storage = Storage{}; });
  }

 private:
  static void Declare(const char* name, TSeamUse use, const char* awaiting, std::function<bool()> installed,
                      std::function<void()> reset);
};

// Every seam declared by the units linked into this program, in the order
// their declarations ran.
const std::vector<TSeam>& DeclaredSeams();

// The names of the declared seams that have something installed.
std::vector<QString> InstalledSeams();
