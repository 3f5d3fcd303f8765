#pragma once
// Where the program keeps its files. With a run's home (`--home DIR`) every path lies under DIR, so runs
// with different homes never see each other.

#include <QString>

namespace platform::paths {

// Sets the run's home; an empty text uses the session's own folders.
void setHome(const QString& home);
QString home();
// $XDG_CONFIG_HOME, else ~/.config (DIR/.config with a home).
QString configHome();
// $XDG_RUNTIME_DIR, else a private folder under the temporary folder (DIR/run with a home).
QString runtimeDir();
// The folder of the diagnostic reports that are written to fixed paths in /tmp (DIR/tmp with a home).
QString reportDir();
// The path of a report named `fileName` in `reportDir()`.
QString reportPath(const QString& fileName);

}  // namespace platform::paths
