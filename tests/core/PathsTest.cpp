#include "common/paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <vector>

TEST(Paths, DevelopmentLayoutUsesTheSourceTree)
{
    // The test binary is built inside the source tree or in a build folder of its own, so it
    // runs in the development layout.
    EXPECT_FALSE(paths::is_installed_build());
    EXPECT_EQ(paths::APP_DIR(), paths::source_root());
    EXPECT_EQ(paths::BUNDLE_DIR(), paths::APP_DIR());
    EXPECT_EQ(paths::ASSETS_DIR(), paths::APP_DIR() + "/assets");
    EXPECT_EQ(paths::DATA_LOCAL_DIR(), paths::APP_DIR() + "/data_local");
}

TEST(Paths, InstalledDataFolderFollowsThePlatform)
{
    const QString home = "/home/u";
    EXPECT_EQ(paths::data_local_dir_for(true, "/opt/v", home, "", true),
              "/home/u/Library/Application Support/Veradesk Medical Billing/data_local");
    EXPECT_EQ(paths::data_local_dir_for(true, "/opt/v", home, "C:/Users/u/AppData/Roaming", false),
              "C:/Users/u/AppData/Roaming/Veradesk Medical Billing/data_local");
    EXPECT_EQ(paths::data_local_dir_for(true, "/opt/v", home, "", false),
              "/home/u/Veradesk Medical Billing/data_local");
    EXPECT_EQ(paths::data_local_dir_for(false, "/src", home, "x", false), "/src/data_local");
}

TEST(Paths, InstalledBuildsAreToldApartByWhereTheExecutableSits)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString r = root.path();
    QDir(r).mkpath("src/app");
    QDir(r).mkpath("gone");
    QDir(r).mkpath("usr/share/veradesk");
    QDir(r).mkpath("src/stage/share/veradesk");
    const struct {
        const char* executable;
        const char* source;
        const char* build;
        bool installed;
    } cases[] = {
        {"src/build/veradesk", "src", "src/build", false},          // build folder inside the tree
        {"build-veradesk/veradesk", "src", "build-veradesk", false}, // an IDE's folder beside it
        {"build-veradesk/tests/core_tests", "src", "build-veradesk", false},
        {"elsewhere/veradesk", "src", "build-veradesk", true},       // copied out of both
        {"usr/bin/veradesk", "src", "build-veradesk", true},         // installed with share/veradesk
        {"src/stage/bin/veradesk", "src", "src/build", true},         // installed into the tree
        {"build-veradesk/veradesk", "gone", "build-veradesk", true}, // no source tree left
    };
    for (const auto& c : cases)
        EXPECT_EQ(paths::is_installed_layout(r + "/" + c.executable, r + "/" + c.source, r + "/" + c.build), c.installed)
            << c.executable;
}

// --data wins over VERADESK_DATA, which wins over the layout's folder (empty: no choice made);
// the folder named is made absolute and clean but a link in it is kept for the system to follow.
TEST(PathsChosenDataDir, DataWinsOverTheVariable)
{
    const QString here = QDir::currentPath();
    struct Case {
        const char* given;
        const char* variable;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"", "", QString()},
        {"", "/srv/office", QStringLiteral("/srv/office")},
        {"/mnt/backup/data", "/srv/office", QStringLiteral("/mnt/backup/data")},
        {"relative//data/../data", "", QDir::cleanPath(here + QStringLiteral("/relative/data"))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paths::chosen_data_dir_for(QString::fromLatin1(c.given), QString::fromLatin1(c.variable)), c.expected)
            << c.given << " / " << c.variable;
}
