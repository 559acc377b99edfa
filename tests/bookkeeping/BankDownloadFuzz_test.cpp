// The bank download fuzz target's entry on its seeds, so that every test run
// exercises it; the fuzzer itself runs in its own clang build (fuzz/).
#include <gtest/gtest.h>

#include <QByteArray>
#include <cstdint>

#include "tests/support/FuzzChecks.h"

int FuzzBankDownload(const uint8_t* data, size_t size);

namespace {

// The lead byte, then the download, the statement and the book, parted by
// NULs.
QByteArray Seed(char lead, const QByteArray& download, const QByteArray& statement = {},
                const QByteArray& book = {}) {
  return QByteArray(1, lead) + download + '\0' + statement + '\0' + book;
}

TEST(BankDownloadFuzz, Seeds) {
  const TestSupport::FailedFuzzChecksFailTheTest failedChecksFailTheTest;
  const QByteArray tagged =
      "OFXHEADER:100\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><BANKTRANLIST>\n"
      "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20090610120000<TRNAMT>-45.5<FITID>1\n<NAME>HYDRO\n ONE</STMTTRN>\n"
      "<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20090612<TRNAMT>-50.00<FITID>2<CHECKNUM>000124</STMTTRN>\n"
      "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20090615<TRNAMT>200.00<NAME>ACME PAYROLL &amp; CO</STMTTRN>\n"
      "<STMTTRN><TRNTYPE>INT<DTPOSTED>20090630<TRNAMT>1.25<SIC>6000</STMTTRN>\n"
      "</BANKTRANLIST><LEDGERBAL><BALAMT>1,295.75<DTASOF>20090630</LEDGERBAL></STMTRS>\n";
  const QByteArray lineForm =
      "!Type:Bank\nD06/10/2009\nT-45.50\nPHYDRO ONE CD\n^\nD6/ 3'09\nT12\nPNOVA\n^\nTx\n^\n";
  const QByteArray seeds[] = {
      QByteArray(),
      QByteArray(1, '\0'),
      Seed(4, tagged, "         50.00 124\n=      1100.00\n* Statement Balance 1100.00",
           "090601 e12a 10.00 123 Paper\naa 10.00"),
      Seed(2, tagged),
      Seed(0, lineForm, {}, "090605 e41a 12.00 0124 Hydro"),
      Seed(7, lineForm),
      Seed(4, "Date,Payee,Amount\n2009-06-10,Hydro,-45.50\n", "= 5", "aa 0"),
      // Amounts whose balance or batch overflows.
      Seed(0, "<STMTTRN><TRNAMT>92233720368547758.00<NAME>X</STMTTRN>", "= 92233720368547758.00"),
      Seed(0,
           "<STMTTRN><TRNAMT>-92233720368547758<NAME>X</STMTTRN><STMTTRN><TRNAMT>-92233720368547758</"
           "STMTTRN>"),
      Seed(0, "!\nT92233720368547758\n^\nT92233720368547758\n^\n"),
      Seed(0, "<STMTTRN><TRNAMT>99999999999999999999<NAME>X</STMTTRN>\n<STMTTRN><TRNAMT>abc</STMTTRN>"),
  };
  for (const QByteArray& seed : seeds) {
    EXPECT_EQ(FuzzBankDownload(reinterpret_cast<const uint8_t*>(seed.constData()),
                               static_cast<size_t>(seed.size())),
              0);
  }
}

}  // namespace
