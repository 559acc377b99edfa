#pragma once
// Copy to hard disk: material of the program medium (CDPath) copied into a
// folder of the disk (the shared data folder), so that the program runs
// without the medium: catalogued modules of every kind that lie on the
// medium, the Bible picture stories and the audio Bible (study/Audio.h).
// After a module is copied its catalogue entry points at the copy.
//
// A module of text files (a note set) is copied as its numbered note
// folders (abbreviation + two digits, every `step` up to `limit`), a
// compiled module as its folder. A copy that fails or is interrupted removes
// what it had copied of that module, so no half module is left; the entry
// keeps its medium path then. A module or the stories gone from the medium
// (taken out after the list was made) is such a failure too.
//
// Headless: the dialog (install/CopyCDForm.h) passes its texts, a status
// line and an event pump; the pump lets the user press Exit, which stops the
// copy at the next file. GUI thread only.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// The items the medium offers, sorted: the title line of every catalogued
// module on the medium (its first word is the abbreviation; installation
// entries "&..." left out), in the kinds notes, Bible, topics, Greek,
// Hebrew, images; `storiesItem` when the medium holds the picture stories
// ("BibleLnd") and the target does not; `audioItem`, unless empty, when the
// audio Bible is on a medium and not on the disk.
QStringList CopyCDItems(const QString& target, const QString& storiesItem,
                        const QString& audioItem = QString());

struct TCopyCDTexts {
  QString copyingLead;  // status while copying: lead + " " + file
  QString freeLead;     // status of the free space: lead + " " + n + " MB"/" KB"
  QString storiesItem;  // the item of the picture stories
  QString audioItem;    // the item of the audio Bible (empty: not offered)
};

class TMediumCopy {
 public:
  struct Callbacks {
    std::function<void(const QString&)> status;
    std::function<void()> pump;
    // Free space of a folder's drive in KB (FreeHardDriveSpace unless given).
    std::function<int64_t(const QString&)> freeKB;
  };
  TMediumCopy(const QString& target, const TCopyCDTexts& texts, Callbacks callbacks);

  // Copies one item of CopyCDItems. Failures are reported through their
  // numbered messages. True when it was copied.
  bool CopyItem(const QString& item);

  // The module `abbreviation` (see the header): its numbered folders from
  // `step` to `limit`, or its compiled folder; `errorId` is the message of
  // a failed compiled copy.
  bool CopyModule(const QString& abbreviation, int step, int limit, int errorId);

  // The picture stories: CDPath + "BibleLnd" into target + "BibleLnd".
  bool CopyStories();

  // The audio Bible into the shared data folder; refused (error 47) below
  // 350 MB free.
  bool CopyAudioBible();

  // Set by Exit: the copy stops at the next file and counts as failed.
  bool exitRequested = false;

 private:
  bool CopyDir(const QString& source, const QString& target);
  bool CopyTree(const QString& source, const QString& target);
  void ShowFreeSpace();
  int64_t FreeKB() const;

  QString target_;
  TCopyCDTexts texts_;
  Callbacks callbacks_;
  bool measure_ = false;
  int64_t freeKB_ = 0;
};
