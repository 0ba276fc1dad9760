#pragma once

#include <QString>

// The folder scheme. Every value is computed once, on first use, and stays constant for the
// life of the process.
namespace paths {

const QString& APP_DIR();        // application folder (the entry calls it BASE_DIR)
const QString& BUNDLE_DIR();     // read-only resources shipped with the program
const QString& ASSETS_DIR();     // BUNDLE_DIR/assets
const QString& DATA_DIR();       // BUNDLE_DIR/data (code databases)
const QString& STYLES_DIR();     // BUNDLE_DIR/styles
const QString& DATA_LOCAL_DIR(); // per-user, writable data folder: chosen (below), else the layout's

// The data folder for this run: `--data DIR` of the command line, which wins over the variable
// VERADESK_DATA, which wins over the layout's per-user folder. Called before DATA_LOCAL_DIR()
// is first used (an empty dir leaves the choice to the variable).
void choose_data_dir(const QString& dir);
// The rule itself: the folder `given` or `env_value` names, absolute and clean (a symbolic link
// is kept, so the system follows it), or empty when neither names one.
QString chosen_data_dir_for(const QString& given, const QString& env_value);

// True when the running executable is an installed build (is_installed_layout).
bool is_installed_build();
// The source tree the program was built from (may not exist on an installed machine).
QString source_root();
// The build folder the program was built in.
QString build_root();
// Full path of the running executable, found without a QCoreApplication.
QString executable_path();

// Layout rules, separated from the running process so they can be checked directly.
// An executable with ../share/veradesk beside it is installed. Otherwise one inside the source
// tree, or inside the build folder it was built in (an IDE's build folder beside the sources),
// runs in the development layout as long as that source tree is there; anywhere else it is
// installed.
bool is_installed_layout(const QString& executable, const QString& source_root, const QString& build_root);
QString data_local_dir_for(bool installed, const QString& app_dir, const QString& home,
                           const QString& appdata_env, bool macos);

} // namespace paths
