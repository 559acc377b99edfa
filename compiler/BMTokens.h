#pragma once
// The token sort buckets. The tokenizer hands over one sort record per token
// in text order; the records are dealt out in turn to 32 buckets, each bucket
// is sorted by itself, and the merge reads the 32 sorted buckets side by
// side. The buckets live in memory, or in 32 work files "SortWk01.Tmp" ..
// "SortWk32.Tmp" in the user data folder when the module is very large.
//
// Only one build runs at a time: the bucket state belongs to this unit.
// Buckets are numbered 1..32; read indexes count from 0. GUI thread only.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>

constexpr int kSortBuckets = 32;
// Above this many records the buckets go to work files.
constexpr int64_t kSortMemoryRecords = 0x200000;

// Disk mode when `records` is above kSortMemoryRecords, memory mode
// otherwise. Builds that do not call it sort in memory.
void WriteSortTokensToDisk(int64_t records);

// Memory mode, no files, all counts and read positions 0.
void InitializationBMTokens();

// Creates the 32 buckets (disk mode: each work file deleted and created anew
// for writing) and clears the last bucket and the totals.
void OpenSortFiles();

// Adds a record to the bucket after the last one used (1 after 32). A work
// file that cannot be written is fatal ("BMTokens.WriteSortToken Disk Full
// <path>").
void WriteSortToken(const QString& record);

// The same for a record given by its parts: kind, token, character 0, the
// verse field, flags (the tokenizer's sort record), without building it
// first.
void WriteSortToken(char16_t kind, QStringView token, QStringView verse, char16_t flags);

// Sorts every bucket (StringCompare order) and checks the order. Disk mode:
// each work file is read back whole, sorted, written over and opened for
// reading; a record count that differs from what was written is fatal.
void SortSortFiles();

// The merge's reader: in memory the entry `index` of the bucket, on disk the
// next record of its work file (the merge asks in order). The bucket's read
// count goes up by one.
QString ReadSortToken(int bucket, int index);

// The same without a copy: memory mode the record in the bucket's store
// (valid until CloseSortFiles), disk mode the record just read (valid until
// the bucket's next read but one).
QStringView ReadSortTokenView(int bucket, int index);

// True when `index` is at or beyond the records written to the bucket.
bool IsEndOfFile(int bucket, int index);

// Ends the sort: the work files are closed and deleted or the lists freed,
// the record count and size are logged, the state is reset.
void CloseSortFiles();

// "SortWk" + the bucket as two digits + ".Tmp" in the user data folder.
QString SortFileName(int bucket);
// The stored form of a record: its UTF-8 length (one byte) and the UTF-8
// bytes.
QByteArray CreateRecord(const QString& text);
// Disk-mode helpers: the whole work file of a bucket as records, and back.
void LoadStringListFromFile(int bucket, QStringList& list);
void SaveStringListToFile(int bucket, const QStringList& list);

// The state, for the build's log and for tests.
bool SortOnDisk();
int64_t SortRecordCount();
int64_t SortRecordSize();  // two bytes per UTF-16 code unit
int SortBucketCount(int bucket);
