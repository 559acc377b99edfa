#pragma once
// The fixed folders of the developer tools, each a setting of the
// [Registry] section of User.Ini (IniRegistryRead): the work folder of the
// interlinear tools and converters ("DeveloperWorkFolder"), the module
// source folder ("ModuleSourceFolder"), the program's own source folder
// ("ProgramSourceFolder") and the folder where archives are dropped
// ("ArchiveDropFolder"). Each answer ends in the path delimiter. An unset
// folder is the user data folder (UDPath), so that a machine without the
// developer's drives still finds and writes its files in one known place.

#include <QString>

QString DeveloperWorkFolder();
QString ModuleSourceFolder();
QString ProgramSourceFolder();
QString ArchiveDropFolder();
