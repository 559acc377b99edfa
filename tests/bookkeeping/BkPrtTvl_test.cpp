// The travel log: its check with the error lines written into the log, and
// the report's trips, totals priced at the allowance rate, gas cost and
// fuel statistics, with nothing divided by zero.
#include <gtest/gtest.h>

#include "bookkeeping/BkPrtTvl.h"
#include "tests/bookkeeping/SampleClient.h"

namespace {

class TravelLog : public TestSupport::SampleClient {
 protected:
  QStringList Report() {
    return PrintToText([](const QString& f) { ASSERT_TRUE(PrintTravelExpenseReport(f)); });
  }
};

TEST_F(TravelLog, MistakesAreWrittenIntoTheLogUntilItIsClean) {
  Write(QStringLiteral("Trvlg09.Jun"),
        {QStringLiteral("* June"), QStringLiteral("Van 090612 opt 45"),
         QStringLiteral("15 bus 1000 Client visit"), QStringLiteral("07 per 1100 Shop"),
         QStringLiteral("17 gas 1200 159.9 60.00"), QStringLiteral("18 trip 1300"),
         QStringLiteral("19 bus 12x0"), QStringLiteral("20 bus 900"), QStringLiteral("21 gas 1400 0 10.00"),
         QStringLiteral("Car 090601 bus 50 Errand"), QStringLiteral("090630 end 80")});
  EXPECT_FALSE(PrintTravelExpenseReport(Path(QStringLiteral("Travel.txt"))));
  EXPECT_FALSE(Exists(QStringLiteral("Travel.txt")));
  EXPECT_EQ(Read(QStringLiteral("Trvlg09.Jun")).filter(QStringLiteral("*** Error")),
            (QStringList{QStringLiteral("*** Error Date Sequence Error."),
                         QStringLiteral("*** Error Missing Exchange on US Gas - 159.9 60.00 1599"),
                         QStringLiteral("*** Error Invalid Reference Code - trip"),
                         QStringLiteral("*** Error Milage not numeric."),
                         QStringLiteral("*** Error Milage Sequence Error."),
                         QStringLiteral("*** Error Zero Gas Price or Cost - 0 10.00"),
                         QStringLiteral("*** Error Missing End Code for Van")}));
  // The next check starts again from the user's lines.
  EXPECT_FALSE(PrintTravelExpenseReport(Path(QStringLiteral("Travel.txt"))));
  EXPECT_EQ(Read(QStringLiteral("Trvlg09.Jun")).filter(QStringLiteral("*** Error")).size(), 7);
}

TEST_F(TravelLog, TripsRunToTheNextReadingAndFuelIsCountedAfterTheFirstFill) {
  Write(QStringLiteral("Trvlg09.Jun"),
        {QStringLiteral("Van 090601 opt 45"), QStringLiteral("02 bus 1000 Client visit"),
         QStringLiteral("03 gas 1050 100.0 50.00"), QStringLiteral("05 per 1200 Shop"),
         QStringLiteral("10 gas 1300 100.0 30.00"), QStringLiteral("12 bus 1400 Depot"),
         QStringLiteral("20 gas 1600 80.0 100.00 120"), QStringLiteral("30 end 1700"),
         QStringLiteral("Car 090601 bus 50 Errand"), QStringLiteral("15 gas 60 100.0 20.00"),
         QStringLiteral("30 end 80")});
  const QStringList text = Report();
  const auto has = [&text](const QString& line) { return text.contains(line); };
  // 1000 to 1200 business (the fill at 1050 does not end it), 1200 to 1400
  // personal, 1400 to 1700 business; the car 50 to 80.
  EXPECT_TRUE(has(PadLine(PadLine(QStringLiteral("Jun 02  Van"), 17) + QStringLiteral("Client visit"), 69) +
                  QStringLiteral("200").rightJustified(10)));
  EXPECT_TRUE(has(QStringLiteral("Total:").rightJustified(59) + QStringLiteral("200").rightJustified(10) +
                  QStringLiteral("530").rightJustified(10)));
  EXPECT_TRUE(has(QStringLiteral("Travel Cost:").rightJustified(59) +
                  QStringLiteral("$90.00").rightJustified(10) +
                  QStringLiteral("$238.50").rightJustified(10)));
  // 50 + 30 + 100 x 1.20 abroad, and the car's 20.
  EXPECT_TRUE(
      has(QStringLiteral("Cost of Gas:").rightJustified(59) + QStringLiteral("$220.00").rightJustified(10)));
  // After the first fill: 30.00 for 30.0 l, and abroad 100.00 at 80.0 a US
  // gallon, 125.0 gallons x 3.74 = 467.5 l costing 120.00; 550 km from the
  // first fill at 1050 to the last at 1600.
  const qsizetype van = text.indexOf(QStringLiteral("Statistics for Van"));
  ASSERT_GE(van, 0);
  EXPECT_EQ(
      text.mid(van + 1, 6),
      (QStringList{
          PadLine(QStringLiteral("   Cost Of Gas:"), 20) + QStringLiteral("$200.00").rightJustified(10),
          PadLine(QStringLiteral("   Total Kilometers:"), 20) + QStringLiteral("700").rightJustified(10),
          PadLine(QStringLiteral("   Total Litres:"), 20) + QStringLiteral("497.5").rightJustified(10),
          PadLine(QStringLiteral("   Cost Per Km:"), 20) + QStringLiteral("27.2").rightJustified(10),
          PadLine(QStringLiteral("   Miles Per Gallon:"), 20) + QStringLiteral("3.1").rightJustified(10),
          PadLine(QStringLiteral("   Litres Per 100 Km:"), 21) + QStringLiteral("90.9").rightJustified(9)}));
  // The car filled once: no economy figures.
  const qsizetype car = text.indexOf(QStringLiteral("Statistics for Car"));
  ASSERT_GE(car, 0);
  EXPECT_EQ(text[car + 3],
            PadLine(QStringLiteral("   Total Litres:"), 20) + QStringLiteral(".0").rightJustified(10));
  EXPECT_FALSE(text[car + 4].contains(QStringLiteral("Cost Per Km")));
  // Each fill runs from the same vehicle's fill before it (the car's from
  // its first reading, 50), whatever the other vehicle did in between.
  const qsizetype detail = text.indexOf(QStringLiteral("Date    Miles/Gallon Kilomtres    Litres"));
  ASSERT_GE(detail, 0);
  const auto row = [](const char* date, const char* mpg, const char* km, const char* litres) {
    return PadLine(QLatin1String(date), 10) + QString::fromLatin1(mpg).rightJustified(10) +
           QString::fromLatin1(km).rightJustified(10) + QString::fromLatin1(litres).rightJustified(10);
  };
  EXPECT_EQ(text.mid(detail + 1),
            (QStringList{row("Jun 03", "2.8", "50", "50.0"), row("Jun 10", "23.4", "250", "30.0"),
                         row("Jun 15", "1.3", "10", "20.0"), row("Jun 20", "1.8", "300", "467.5")}));
}

TEST_F(TravelLog, StatisticsWithNothingToDivideByAreNotGiven) {
  EXPECT_EQ(FormatInt(452), QStringLiteral("45.2"));
  EXPECT_EQ(FormatInt(5), QStringLiteral(".5"));
  // Two fills at the same reading: no distance to divide by.
  Write(QStringLiteral("Trvlg09.Jun"),
        {QStringLiteral("Van 090601 bus 1000 Out"), QStringLiteral("02 gas 1000 100.0 50.00"),
         QStringLiteral("03 gas 1000 100.0 0.01"), QStringLiteral("30 end 1000")});
  const QStringList text = Report();
  EXPECT_TRUE(text.contains(PadLine(QStringLiteral("   Cost Per Km:"), 20) +
                            QStringLiteral("n/a").rightJustified(10)));
  EXPECT_TRUE(text.contains(PadLine(QStringLiteral("   Miles Per Gallon:"), 20) +
                            QStringLiteral("n/a").rightJustified(10)));
  EXPECT_TRUE(text.contains(PadLine(QStringLiteral("   Litres Per 100 Km:"), 21) +
                            QStringLiteral("n/a").rightJustified(9)));
}

TEST_F(TravelLog, AMonthOfTheDeliveryVanAddsUpAndItsFirstFillRunsFromTheFirstReading) {
  // The allowance rate opens the van's lines, as the reading check asks;
  // the first fill is measured from the first odometer reading, not from
  // the rate.
  Write(QStringLiteral("Trvlg09.Jun"),
        {QStringLiteral("* Delivery van"), QStringLiteral("Van 090601 opt 45"),
         QStringLiteral("090601 bus 52310 Deliveries"), QStringLiteral("05 per 52480 Weekend"),
         QStringLiteral("06 gas 52520 98.9 60.00"), QStringLiteral("12 bus 52600 Catering job"),
         QStringLiteral("20 gas 52900 101.9 75.00"), QStringLiteral("25 bus 53000 Deliveries"),
         QStringLiteral("30 end 53200")});
  const QStringList text = Report();
  const auto has = [&text](const QString& line) { return text.contains(line); };
  // Business 170 + 400 + 200, personal 120, at 45 cents.
  EXPECT_TRUE(has(QStringLiteral("Total:").rightJustified(59) + QStringLiteral("120").rightJustified(10) +
                  QStringLiteral("770").rightJustified(10)));
  EXPECT_TRUE(has(QStringLiteral("Travel Cost:").rightJustified(59) +
                  QStringLiteral("$54.00").rightJustified(10) +
                  QStringLiteral("$346.50").rightJustified(10)));
  EXPECT_TRUE(
      has(QStringLiteral("Cost of Gas:").rightJustified(59) + QStringLiteral("$135.00").rightJustified(10)));
  // 60.00 at 98.9 is 60.6 l over the 210 km from 52310; 75.00 at 101.9 is
  // 73.6 l over the 380 km between the fills.
  const qsizetype detail = text.indexOf(QStringLiteral("Date    Miles/Gallon Kilomtres    Litres"));
  ASSERT_GE(detail, 0);
  EXPECT_EQ(text.mid(detail + 1),
            (QStringList{
                PadLine(QStringLiteral("Jun 06"), 10) + QStringLiteral("9.7").rightJustified(10) +
                    QStringLiteral("210").rightJustified(10) + QStringLiteral("60.6").rightJustified(10),
                PadLine(QStringLiteral("Jun 20"), 10) + QStringLiteral("14.5").rightJustified(10) +
                    QStringLiteral("380").rightJustified(10) + QStringLiteral("73.6").rightJustified(10)}));
}

TEST_F(TravelLog, EachVehicleIsPricedAtItsOwnAllowance) {
  // The van at 45 cents a km, the car at 30; the truck has no rate of its
  // own and takes the log's last one in date order (the van's: on the same
  // day the lower reading sorts first).
  Write(
      QStringLiteral("Trvlg09.Jun"),
      {QStringLiteral("Van 090601 opt 45"), QStringLiteral("02 bus 1000 Client visit"),
       QStringLiteral("05 per 1200 Shop"), QStringLiteral("30 end 1300"), QStringLiteral("Car 090601 opt 30"),
       QStringLiteral("02 bus 500 Errand"), QStringLiteral("30 end 600"),
       QStringLiteral("Truck 090603 bus 70 Haul"), QStringLiteral("30 end 80")});
  const QStringList text = Report();
  // Personal: van 100 x 45; business: van 200 x 45 + car 100 x 30 + truck
  // 10 x 45.
  EXPECT_TRUE(text.contains(QStringLiteral("Travel Cost:").rightJustified(59) +
                            QStringLiteral("$45.00").rightJustified(10) +
                            QStringLiteral("$124.50").rightJustified(10)))
      << text.filter(QStringLiteral("Travel Cost")).join(u'|').toStdString();
}

}  // namespace
