#include "common/paths.h"

#include <gtest/gtest.h>

#include <QDir>

TEST(Paths, DevelopmentLayoutUsesTheSourceTree)
{
    // The test binary is built inside the source tree, so it runs in the development layout.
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
