/*
 * Gives compiler tests a clean build target, a source folder and open logs. Definitions go
 * straight from memory into the target's header, while book files are written to disk with CR LF
 * after each line, the last included.
 */
#include "tests/compiler/ToolsFixture.h"

#include "compiler/BMBldMod.h"
#include "compiler/BMVersion.h"
#include "core/StrngLst.h"
#include "tests/support/TestSupport.h"

void BuildFixture::SetUp() {
  // Must come first: it creates tools_ and sets UDPath, from which Source() is built.
  ToolsFixture::SetUp();
  ASSERT_TRUE(QDir().mkpath(Source()));
  tools_->FormShowRtn();
  tools_->SourceFolder = Source();
  tools_->ControlFilesPath = Source();
  tools_->DestinationFolder = Source();
  tools_->FirstOpen = false;
  tools_->SysLogOpen();
  BuildTarget() = TBuildTarget{};
}

void BuildFixture::TearDown() {
  // The logs are closed while tools_ still exists, since the base TearDown destroys it.
  tools_->SysLogClose();
  BuildTarget() = TBuildTarget{};
  ToolsFixture::TearDown();
}

bool BuildFixture::Define(const QStringList& definition) {
  int32_t bible = 0;
  uint8_t options = 0;
  QStringList errors;
  const bool ok = MakeVersion(definition, BuildTarget().header, options, &errors, false, false, bible);
  tools_->ModuleOptions = options;
  EXPECT_TRUE(ok) << errors.join('\n').toStdString();
  return ok;
}

void BuildFixture::WriteSource(const QString& name, const QStringList& lines) const {
  ASSERT_TRUE(TestSupport::WriteAll(Source() + name, (lines.join("\r\n") + "\r\n").toUtf8()));
}

QStringList BuildFixture::ErrLines() {
  tools_->SysLogClose();
  QStringList lines;
  for (const QString& line : UserFile("Tools.Err")) lines << WithoutTime(line);
  return lines;
}
