/*
 * Runs the modal folder pickers from inside a test: an answer is queued first, and it fires once
 * the picker's own event loop is running. The fixture gives a test a small folder tree to browse
 * and puts the process's current directory back afterwards, since both pickers move it. A test
 * therefore queues the answer, makes the blocking call, and then looks at the result, the folder
 * text and the current directory.
 */
#include "core/IoLibGui.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Answers the folder picker that is about to open: notes where it starts,
// then chooses `choose` (relative to where it starts) or cancels.
void AnswerPickerSoon(QString* startedAt, const QString& choose) {
  // Must be queued before the blocking call, whose event loop runs it; startedAt has to outlive
  // that call.
  QTimer::singleShot(0, [startedAt, choose] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    *startedAt = dialog->directory().absolutePath();
    if (choose.isEmpty()) {
      dialog->reject();
    } else {
      dialog->selectFile(dialog->directory().absoluteFilePath(choose));
      // QFileDialog hides accept(), so the call goes through the base class and still reaches the
      // override.
      static_cast<QDialog*>(dialog)->accept();
    }
  });
}

class FolderPickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Lumvera/Chosen")));
    previous = QDir::currentPath();
    // The toolkit's own dialog, which the test can reach.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  }
  // Runs before dir is destroyed, so the process has left the temporary folder when it is removed.
  void TearDown() override { QDir::setCurrent(previous); }

  QTemporaryDir dir;
  QString previous;
};

}  // namespace

TEST_F(FolderPickerTest, InstallPickerStartsAtTheNearestExistingParent) {
  QString folder = dir.filePath(QStringLiteral("Lumvera/Missing/Deeper"));
  QString startedAt;
  AnswerPickerSoon(&startedAt, QString());
  EXPECT_FALSE(DialogueBrowseInstallDirectories(folder, nullptr));
  EXPECT_EQ(startedAt, dir.filePath(QStringLiteral("Lumvera")));
  EXPECT_EQ(QDir::currentPath(), dir.filePath(QStringLiteral("Lumvera")));
  EXPECT_EQ(folder, dir.filePath(QStringLiteral("Lumvera/Missing/Deeper"))) << "cancel leaves the folder";

  AnswerPickerSoon(&startedAt, QStringLiteral("Chosen"));
  EXPECT_TRUE(DialogueBrowseInstallDirectories(folder, nullptr));
  EXPECT_EQ(QDir::cleanPath(folder), dir.filePath(QStringLiteral("Lumvera/Chosen")));
}

TEST_F(FolderPickerTest, BrowsingMakesTheChoiceCurrentAndCancelEmptiesIt) {
  QString folder = dir.filePath(QStringLiteral("Lumvera"));
  QString startedAt;
  AnswerPickerSoon(&startedAt, QStringLiteral("Chosen"));
  EXPECT_TRUE(DialogueBrowseDirectories(nullptr, folder));
  EXPECT_EQ(QDir::currentPath(), dir.filePath(QStringLiteral("Lumvera/Chosen")));

  AnswerPickerSoon(&startedAt, QString());
  EXPECT_FALSE(DialogueBrowseDirectories(nullptr, folder));
  EXPECT_EQ(folder, QString());
}
