// The note file fuzz target's entry on a few seeds, so that every test run
// exercises it; the fuzzer itself runs in its own clang build (fuzz/).
#include <gtest/gtest.h>

#include <QByteArray>
#include <cstdint>

#include "tests/support/FuzzChecks.h"

int FuzzNoteFile(const uint8_t* data, size_t size);

TEST(NoteFileFuzz, Seeds) {
  const TestSupport::FailedFuzzChecksFailTheTest failedChecksFailTheTest;
  const QByteArray seeds[] = {
      QByteArray(),
      QByteArray("\x05"),
      QByteArray("\x07"
                 "00005 Five <2009/03/15 14:22>\r\n  text  \r\n\r\n00006 Six\r\n00007 Seven\r\n seven\r\n"),
      QByteArray("\x85"
                 "00010 late\r\n x\r\n00005 early\r\n y\r\n00005 twice\r\n z\r\n"),
      QByteArray("\x03"
                 "junk before\r\n00001 H\r\n first\r\nsecond\r\n@@@@@\r\n kept\r\n1a\r\n\x1b"
                 "2345\r\n"),
      QByteArray("\x2a"
                 "\xef\xbb\xbf"
                 "00042 \xe2\x80\x9cquoted\xe2\x80\x9d\r\n -- ... ''\r\n\x1a"),
      QByteArray("\x07"
                 "00005 Five <6009/03/15 14:22>\n  text  \n\n00012 Six\n00007 Seven\n seven\n"),
      QByteArray("\x07"
                 "00005 x\n00007 a\n cev\n00007 b\n cev.n\n"),
      QByteArray("0\xff\xfer"),
      QByteArray("\x31"
                 "-0001 negative\r\n n\r\n99999 big\r\n b\r\n00049\r\n"),
  };
  for (const QByteArray& seed : seeds)
    EXPECT_EQ(
        FuzzNoteFile(reinterpret_cast<const uint8_t*>(seed.constData()), static_cast<size_t>(seed.size())),
        0);
}
