/*
 * Tests how the application's name is passed on and read back. hand_off puts one name into two
 * files in each of two folders and into two environment variables; _get_app_name reads it again
 * from the first source that is not blank. As the environment belongs to the whole process, the
 * fixture clears both variables before a test and puts them back afterwards, while temporary
 * folders stand in for the real ones.
 */
#include "common/AppName.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The marker keeps a file that cannot be opened apart from one that is empty.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// ASSERT_TRUE leaves only this function, so after a failure here the calling test runs on.
void write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Keeps the process environment as it was around each test.
class AppNameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved_name = qgetenv("CMS1500_APP_NAME");
        m_saved_title = qgetenv("APP_DISPLAY_NAME");
        // qgetenv gives an empty value both for an unset variable and for an empty one, so whether
        // it was set is kept separately for restore.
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

    QTemporaryDir m_temp;
    QTemporaryDir m_home;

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

TEST_F(AppNameTest, HandOffWritesFourFilesAndTwoVariables)
{
    // The dash and the umlaut show that the files hold UTF-8.
    const QString name = QStringLiteral("Veradesk Medical Billing \u2013 Praxis M\u00fcller");
    AppName::hand_off(name, m_temp.path(), m_home.path());
    for (const QString& dir : {m_temp.path(), m_home.path()})
        for (const char* file : {"cms1500_appname.txt", "app_display_title.txt"})
            EXPECT_EQ(contents(QDir(dir).filePath(file)), name.toUtf8()) << dir.toStdString() << "/" << file;
    EXPECT_EQ(qEnvironmentVariable("CMS1500_APP_NAME"), name);
    EXPECT_EQ(qEnvironmentVariable("APP_DISPLAY_NAME"), name);
}

TEST_F(AppNameTest, HandOffIgnoresAFolderItCannotWrite)
{
    // Its parent folders do not exist either, so opening a file there fails.
    const QString missing = QDir(m_temp.path()).filePath("no/such/folder");
    AppName::hand_off("Name", missing, m_home.path());
    EXPECT_EQ(contents(QDir(m_home.path()).filePath("app_display_title.txt")), "Name");
    EXPECT_EQ(qEnvironmentVariable("CMS1500_APP_NAME"), "Name");
}

// The order is argument, environment variable, file, then the fixed default. Blank values and
// "__APP_NAME__" are passed over, and the chosen name is trimmed.
TEST_F(AppNameTest, FirstNonBlankSourceWins)
{
    const QString temp = m_temp.path();
    const QString file = QDir(temp).filePath("cms1500_appname.txt");

    EXPECT_EQ(AppName::_get_app_name("__APP_NAME__", temp), "Veradesk Software");
    EXPECT_EQ(AppName::_get_app_name("   ", temp), "Veradesk Software");

    write_file(file, "  From File\n");
    EXPECT_EQ(AppName::_get_app_name("__APP_NAME__", temp), "From File");

    qputenv("CMS1500_APP_NAME", " \t ");
    EXPECT_EQ(AppName::_get_app_name("__APP_NAME__", temp), "From File") << "a blank variable counts as missing";
    qputenv("CMS1500_APP_NAME", "From Env");
    EXPECT_EQ(AppName::_get_app_name("__APP_NAME__", temp), "From Env");
    EXPECT_EQ(AppName::_get_app_name(" Stage ", temp), "Stage");

    write_file(file, "   ");
    qunsetenv("CMS1500_APP_NAME");
    EXPECT_EQ(AppName::_get_app_name("", temp), "Veradesk Software");
}

TEST_F(AppNameTest, TheBuildCarriesItsDisplayName)
{
    EXPECT_EQ(AppName::display_name(), "Veradesk Medical Billing");
    EXPECT_EQ(AppName::_get_app_name(), "Veradesk Medical Billing");
}
