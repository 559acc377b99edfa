#pragma once
// The bundled King James Version (data/modules/KJV) compiled by qelbuild into
// a folder that is kept and reused: its name is a digest of the module
// sources and of the compiler's sources, so a changed compiler or source
// builds it again and an unchanged one costs nothing. Several test programs
// may ask at once; one builds, the others wait for it.

#include <QString>

namespace TestSupport {

// The compiled module folder (with a trailing "/") below `cacheRoot`; empty
// when it could not be built, with the reason in `error`. `qelbuild` is the
// compiler program, `sourceDir` the project's source folder.
QString CompiledKjv(const QString& qelbuild, const QString& sourceDir, const QString& cacheRoot, QString& error);

}  // namespace TestSupport
