"""The seam check (scripts/check_seams.py) on small made-up units: which
storage it takes for a seam, and that a seam left out of the inventory, or
one function object of a hooks struct, is reported."""

import os
import sys
import unittest

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts")
sys.path.insert(0, SCRIPTS)

import check_seams  # noqa: E402

HEADER = """
using TRefresh = std::function<void(int mask)>;
struct THooks {
  std::function<void()> close;
  std::function<bool(const QString& name,
                     int count)>
      found;
  TRefresh refresh;
  int calls = 0;
};
THooks& Hooks();
"""

UNIT = """
namespace {
TRefresh refresh;              // set by SetRefresh
TSource* installedSource = nullptr;
std::function<void(TForm&)> readyHook;
int openCount = 0;
bool screenReader = false;
%s
}  // namespace

void SetRefresh(TRefresh hook) { refresh = std::move(hook); }
void InstallSource(TSource* source) { installedSource = source; }
void SetReadyHook(std::function<void(TForm&)> hook) {
  readyHook = std::move(hook);
}
void SetScreenReader(bool on) { screenReader = on; }
void SetOpenCount(int count) { openCount = count; }

THooks& Hooks() {
  static THooks hooks;
  return hooks;
}
"""


def check(declarations):
    return check_seams.undeclared({"core/Hooks.h": check_seams.strip_comments(HEADER),
                                   "core/Unit.cpp": check_seams.strip_comments(UNIT % declarations)})


class SeamCheck(unittest.TestCase):
    def test_every_installer_and_hooks_field_is_a_seam_and_plain_state_is_not(self):
        self.assertEqual(check(""), [
            "core/Unit.cpp: hooks.close (filled by Hooks)",
            "core/Unit.cpp: hooks.found (filled by Hooks)",
            "core/Unit.cpp: hooks.refresh (filled by Hooks)",
            "core/Unit.cpp: installedSource (filled by InstallSource)",
            "core/Unit.cpp: readyHook (filled by SetReadyHook)",
            "core/Unit.cpp: refresh (filled by SetRefresh)",
        ])

    def test_a_declared_seam_is_not_reported(self):
        declared = """
const TSeamDeclaration refreshSeam("Unit.refresh", refresh);
const TSeamDeclaration sourceSeam("Unit.source", installedSource, "the search");
const TSeamDeclaration readySeam("Unit.readyHook", readyHook, TSeamUse::OnDemand);
THooks& hooksHeld = Hooks();
const TSeamDeclaration hookSeams[] = {
    {"Unit.close", hooksHeld.close},
    {"Unit.found", hooksHeld.found, TSeamUse::TestsOnly},
};
"""
        self.assertEqual(check(declared), ["core/Unit.cpp: hooks.refresh (filled by Hooks)"])


if __name__ == "__main__":
    unittest.main()
