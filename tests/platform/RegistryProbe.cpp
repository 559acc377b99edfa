// A second program for the registry tests: reads or writes one value of the
// INI registry store in a given folder, so a test can show that what one
// process writes the next one reads.
//   qel_registry_probe <folder> write <HKCU|HKLM> <key> <name> <value>
//   qel_registry_probe <folder> read <HKCU|HKLM> <key> <name>   (prints the value)
#include <QCoreApplication>
#include <cstdio>

#include "platform/Registry.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 6) return 2;
  Platform::IniRegistryStore store(args[1]);
  const Platform::RegistryRoot root = args[3] == QLatin1String("HKLM") ? Platform::RegistryRoot::LocalMachine
                                                                       : Platform::RegistryRoot::CurrentUser;
  if (args[2] == QLatin1String("write") && args.size() == 7) {
    return store.WriteString(root, args[4], args[5], args[6]) ? 0 : 1;
  }
  if (args[2] == QLatin1String("read")) {
    const std::optional<QString> value = store.ReadString(root, args[4], args[5]);
    if (!value) return 1;
    std::fputs(value->toUtf8().constData(), stdout);
    return 0;
  }
  return 2;
}
