#include "core/MessageIds.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "core/Msgs.h"
#include "tests/support/TestSupport.h"

namespace {

// Every constant of the header is held to the catalogue's name table (a
// second id of one name, or a second name of one id, fails too): the header
// is read as text so that a line added later is checked without a second
// list to keep.
TEST(MessageIds, EveryIdIsTheNumberTheCatalogueGivesItsName) {
  QFile header(TestSupport::SourceDir() + QStringLiteral("/core/MessageIds.h"));
  ASSERT_TRUE(header.open(QIODevice::ReadOnly | QIODevice::Text));
  const QRegularExpression line(QStringLiteral("^constexpr int k(\\w+) = (\\d+);"));
  int declared = 0;
  for (const QString& text : QString::fromUtf8(header.readAll()).split(QLatin1Char('\n'))) {
    if (!text.startsWith(QStringLiteral("constexpr"))) continue;
    const QRegularExpressionMatch m = line.match(text);
    ASSERT_TRUE(m.hasMatch()) << "a declaration of another form: " << text.toStdString();
    const QString name = m.captured(1);
    const int id = m.captured(2).toInt();
    EXPECT_EQ(id, MessageIdForName(name)) << name.toStdString();
    EXPECT_EQ(MessageName(id).toStdString(), name.toStdString()) << id;
    ++declared;
  }
  EXPECT_GT(declared, 100);
  // The compiled constants are the lines read above.
  EXPECT_EQ(MessageName(kErrorInvalidVerseReference), QStringLiteral("ErrorInvalidVerseReference"));
  EXPECT_EQ(MessageName(kZEnd), QStringLiteral("ZEnd"));
}

}  // namespace
