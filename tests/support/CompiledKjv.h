#pragma once
// Modules compiled by qelbuild into folders that are kept and reused: each
// folder's name is a digest of what the module is made from (its sources or
// converter and data, and the compiler's sources), so a changed compiler or
// source builds it again and an unchanged one costs nothing. Several test
// programs may ask at once; one builds, the others wait for it.

#include <QString>
#include <QStringList>
#include <functional>

namespace TestSupport {

// How a cached module is made: `inputs` are the files and folders (relative
// to the source folder, or absolute) whose contents it depends on besides
// the compiler; `build` makes the module folders inside the folder it is
// given and returns an error text, empty on success.
struct TModuleRecipe {
  QStringList inputs;
  std::function<QString(const QString& folder)> build;
};

// The cached folder (with a trailing "/") below `cacheRoot` that the recipe
// filled; empty when it could not be made, with the reason in `error`.
QString CompiledModules(const QString& sourceDir, const QString& cacheRoot, const TModuleRecipe& recipe,
                        QString& error);

// Runs qelbuild (`arguments` after its user-data folder, which is `logs`);
// an error text with its output and Tools.Err, or empty when it compiled
// (with errors or without).
QString RunQelBuild(const QString& qelbuild, const QStringList& arguments, const QString& logs);

// The bundled King James Version (data/modules/KJV): the compiled module
// folder (with a trailing "/") below `cacheRoot`; empty when it could not be
// built, with the reason in `error`. `qelbuild` is the compiler program,
// `sourceDir` the project's source folder.
QString CompiledKjv(const QString& qelbuild, const QString& sourceDir, const QString& cacheRoot,
                    QString& error);

}  // namespace TestSupport
