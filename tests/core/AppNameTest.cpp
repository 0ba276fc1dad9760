/*
 * Checks that the application name is handed on through two environment variables without leaving
 * a file, and that a lookup takes the argument first, then CMS1500_APP_NAME, then a default. The
 * fixture clears both variables before each test and puts them back afterwards, so each test
 * starts with no name in the environment and can set its own.
 */
#include "common/AppName.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

// Keeps the process environment as it was around each test.
class AppNameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved_name = qgetenv("CMS1500_APP_NAME");
        m_saved_title = qgetenv("APP_DISPLAY_NAME");
        // qgetenv returns an empty array both for an unset variable and for one set to nothing;
        // the flags keep the two apart for restore.
        m_had_name = qEnvironmentVariableIsSet("CMS1500_APP_NAME");
        m_had_title = qEnvironmentVariableIsSet("APP_DISPLAY_NAME");
        qunsetenv("CMS1500_APP_NAME");
        qunsetenv("APP_DISPLAY_NAME");
    }
    void TearDown() override
    {
        restore("CMS1500_APP_NAME", m_had_name, m_saved_name);
        restore("APP_DISPLAY_NAME", m_had_title, m_saved_title);
    }

private:
    static void restore(const char* name, bool was_set, const QByteArray& value)
    {
        if (was_set)
            qputenv(name, value);
        else
            qunsetenv(name);
    }

    QByteArray m_saved_name, m_saved_title;
    bool m_had_name = false, m_had_title = false;
};

} // namespace

TEST_F(AppNameTest, HandOffSetsTwoVariablesAndWritesNoFile)
{
    const QString name = QStringLiteral("Veradesk Medical Billing \u2013 Praxis M\u00fcller");
    const QStringList temp_before = QDir(QDir::tempPath()).entryList(QDir::Files | QDir::Hidden);
    AppName::hand_off(name);
    EXPECT_EQ(qEnvironmentVariable("CMS1500_APP_NAME"), name);
    EXPECT_EQ(qEnvironmentVariable("APP_DISPLAY_NAME"), name);
    // A file already there before the call is skipped, since its presence says nothing about
    // hand_off.
    for (const char* file : {"cms1500_appname.txt", "app_display_title.txt"})
        if (!temp_before.contains(QString::fromLatin1(file)))
            EXPECT_FALSE(QFileInfo::exists(QDir(QDir::tempPath()).filePath(file))) << file;
}

TEST_F(AppNameTest, FirstNonBlankSourceWins)
{
    EXPECT_EQ(AppName::_get_app_name("__APP_NAME__"), "Veradesk Software");
    EXPECT_EQ(AppName::_get_app_name("   "), "Veradesk Software");
    qputenv("CMS1500_APP_NAME", " \t ");
    EXPECT_EQ(AppName::_get_app_name("__APP_NAME__"), "Veradesk Software") << "a blank variable counts as missing";
    qputenv("CMS1500_APP_NAME", "From Env");
    EXPECT_EQ(AppName::_get_app_name("__APP_NAME__"), "From Env");
    // The argument beats the variable, which still holds "From Env", and loses its outer spaces.
    EXPECT_EQ(AppName::_get_app_name(" Stage "), "Stage");
}

TEST_F(AppNameTest, TheBuildCarriesItsDisplayName)
{
    EXPECT_EQ(AppName::display_name(), "Veradesk Medical Billing");
    EXPECT_EQ(AppName::_get_app_name(), "Veradesk Medical Billing");
}
