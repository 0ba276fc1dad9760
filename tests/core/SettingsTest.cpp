/*
 * Checks how settings move between the built-in defaults, the object in memory and settings.json
 * in a temporary folder. Construction reads the file over the defaults, set() changes memory, and
 * save() or reset_to_defaults() writes the file. Tests therefore put bytes in place before
 * constructing a Settings, and read the file back, or construct a second object, to see what was
 * stored. Messages about failed loads and saves go to standard output, so a capture has to be in
 * place before the call that prints them.
 */
#include "StoreTestSupport.h"
#include "store/Settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <iostream>
#include <sstream>

using store_test::StdoutCapture;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    QString path(const char* name = "settings.json") const { return QDir(m_dir.path()).filePath(name); }

    // ASSERT_TRUE needs a function returning void, and on failure it leaves this helper but not
    // the test that called it.
    void write_file(const QByteArray& bytes) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A missing file and an empty one both give an empty array; use QFile::exists to tell them
    // apart.
    QByteArray read_file() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    Json read_json() const { return Json::parse(read_file().toStdString()); }

    // The sorting puts settings.json ahead of any settings.json.unreadable- copy, which lets a
    // test address them by index.
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir m_dir;
};


} // namespace

TEST_F(SettingsTest, WithoutAFileEveryDefaultIsPresent)
{
    const Settings settings(m_dir.path());
    EXPECT_EQ(settings.all(), Settings::defaults());
    std::vector<std::string> categories;
    for (const auto& [key, value] : Settings::defaults().items())
        categories.push_back(key);
    // Comparing vectors checks the order too, which is also the order in which the categories are
    // written to the file.
    EXPECT_EQ(categories, (std::vector<std::string>{"text_field", "text_label", "multiline", "number", "date",
                                                     "checkbox", "radio", "dropdown", "signature", "image", "table",
                                                     "formula", "line", "arrow", "redact", "app", "practice"}));
    EXPECT_EQ(settings.get("checkbox", "check_style"), "X Mark (\u2717)");
    EXPECT_EQ(settings.get("text_field", "font_size"), 12);
    EXPECT_EQ(settings.get("app", "recent_colors"), Json::array());
    EXPECT_EQ(settings.get("practice").size(), 13u);
    // "edi" and "print" have no defaults, so the answer is the caller's fallback, or null when
    // none is given.
    EXPECT_EQ(settings.get("edi", "sender_id", ""), "");
    EXPECT_EQ(settings.get("print", "date_padding", 3), 3);
    EXPECT_TRUE(settings.get("edi").is_null());
    EXPECT_TRUE(settings.get("text_field", "no_such_member").is_null());
    EXPECT_FALSE(QFile::exists(path())) << "loading writes nothing";
}

TEST_F(SettingsTest, StoredMembersOverrideDefaultsAndUnknownCategoriesSurvive)
{
    // Four cases in one file: a category with an added member, a category without defaults, a
    // category that is a string where a map is expected, and one that overrides a single member.
    write_file(R"({"practice": {"name": "Harbor Clinic", "motto": "care"},
                   "edi": {"sender_id": "S1"}, "app": "flat", "checkbox": {"size": 14}})");
    Settings settings(m_dir.path());
    EXPECT_EQ(settings.get("practice", "name"), "Harbor Clinic");
    EXPECT_EQ(settings.get("practice", "city"), ""); // a default member the file lacks
    EXPECT_EQ(settings.get("practice", "motto"), "care");
    EXPECT_EQ(settings.get("checkbox", "size"), 14);
    EXPECT_EQ(settings.get("checkbox", "check_style"), "X Mark (\u2717)");
    EXPECT_EQ(settings.get("edi", "sender_id"), "S1");

    // A built-in category stored as something other than a map is taken over as stored; asking
    // for one of its members is answered with the caller's default.
    EXPECT_EQ(settings.get("app"), "flat");
    EXPECT_EQ(settings.get("app", "theme", "dark"), "dark");
    // A category that is not a map cannot supply field settings, so the complete defaults are
    // returned in its place.
    EXPECT_EQ(settings.get_field_settings("app"), Settings::defaults()["app"]);
    // Setting a member replaces the string with a new map. It holds that one member: the defaults
    // of "app" are not merged in at this point.
    settings.set("app", "theme", "light");
    EXPECT_EQ(settings.get("app"), (Json{{"theme", "light"}}));

    ASSERT_TRUE(settings.save());
    const Json saved = read_json();
    EXPECT_EQ(saved["edi"], (Json{{"sender_id", "S1"}}));
    EXPECT_EQ(saved["practice"]["motto"], "care");
    EXPECT_EQ(saved["practice"]["zip"], ""); // defaults written beside the stored members
}

TEST_F(SettingsTest, FieldSettingsFallBackToTheDefaults)
{
    write_file(R"({"text_field": {"font_family": "Courier New"}})");
    const Settings settings(m_dir.path());
    EXPECT_EQ(settings.get_field_settings("text_field")["font_family"], "Courier New");
    EXPECT_EQ(settings.get_field_settings("text_field")["font_size"], 12);
    EXPECT_EQ(settings.get_field_settings("practice"), Settings::defaults()["practice"]);
    // An unknown type gives an empty map, not null, so a caller can look up members without a
    // check.
    EXPECT_EQ(settings.get_field_settings("no_such_type"), Json::object());
}

TEST_F(SettingsTest, SetChangesMemoryOnlyUntilSave)
{
    Settings settings(m_dir.path());
    // "print" exists neither in the defaults nor in a file, so set() has to create the category.
    settings.set("print", "date_padding", 5);
    settings.set("practice", "name", "Harbor Clinic");
    EXPECT_EQ(settings.get("print", "date_padding", 3), 5);
    EXPECT_FALSE(QFile::exists(path()));
    ASSERT_TRUE(settings.save());

    const Settings reloaded(m_dir.path());
    EXPECT_EQ(reloaded.get("print", "date_padding", 3), 5);
    EXPECT_EQ(reloaded.get("practice", "name"), "Harbor Clinic");
    // Each object changes its own copy; a value that leaked into the shared defaults would turn up
    // in later objects and in a reset.
    EXPECT_EQ(Settings::defaults()["practice"]["name"], "") << "defaults stay untouched";
}

TEST_F(SettingsTest, FileIsIndentedAndEscapesNonAscii)
{
    Settings settings(m_dir.path());
    // The last character is U+1F600, given as its four UTF-8 bytes. It lies above U+FFFF, so JSON
    // escapes it as a surrogate pair: 0x1F600 - 0x10000 = 0xF600, whose upper ten bits give d83d
    // and lower ten de00.
    settings.set("practice", "name", "Clínica Müller \xF0\x9F\x98\x80");
    ASSERT_TRUE(settings.save());
    const QByteArray bytes = read_file();
    EXPECT_TRUE(bytes.startsWith("{\n  \"text_field\": {\n    \"font_family\": \"Arial\",")) << bytes.left(80).data();
    EXPECT_TRUE(bytes.contains(R"x("check_style": "X Mark (\u2717)")x"));
    EXPECT_TRUE(bytes.contains(R"("name": "Cl\u00ednica M\u00fcller \ud83d\ude00")"));
    EXPECT_TRUE(bytes.contains("\"recent_colors\": [],"));
    for (const char c : bytes)
        ASSERT_EQ(static_cast<unsigned char>(c) & 0x80, 0) << "only ASCII in the file";
    EXPECT_EQ(Settings(m_dir.path()).get("practice", "name"), "Clínica Müller \xF0\x9F\x98\x80");
}

TEST_F(SettingsTest, ResetBringsBackDefaultsAndDropsCategoriesWithoutThem)
{
    {
        Settings settings(m_dir.path());
        settings.set("practice", "name", "Harbor Clinic");
        settings.set("text_field", "font_size", 9);
        settings.set("edi", "sender_id", "S1");
        settings.set("print", "date_padding", 4);
        ASSERT_TRUE(settings.save());
    }
    // The reset runs on an object that loaded the changed values from disk, not on the one that
    // set them.
    Settings settings(m_dir.path());
    ASSERT_TRUE(settings.reset_to_defaults());
    EXPECT_EQ(settings.all(), Settings::defaults());
    // No save() comes in between: the reset has written the file itself.
    const Json saved = read_json();
    EXPECT_EQ(saved, Settings::defaults());
    EXPECT_FALSE(saved.contains("edi"));
    EXPECT_FALSE(saved.contains("print"));
}

TEST_F(SettingsTest, UnreadableFileGivesDefaultsAndIsKeptBeforeTheFirstSave)
{
    // Each entry fails in its own way. In the UTF-8 case the byte ED opens a three-byte sequence
    // but a plain "n" follows; 1e400 is beyond the largest double, about 1.8e308.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", ""},
        {"not JSON", "{\"practice\": {\"name\": "},
        {"not an object", "[{\"practice\": 1}]"},
        {"invalid UTF-8", "{\"practice\": {\"name\": \"Cl\xEDnica\"}}"},
        // Copying or merging this would overflow the stack: it is refused when read.
        {"100,000 nested lists", "{\"practice\": " + QByteArray(100000, '[') + QByteArray(100000, ']') + "}"},
        {"a number out of range", "{\"practice\": {\"fee\": 1e400}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one folder, and each leaves two files behind. They are removed first so
        // that the count of 2 below belongs to the current case.
        for (const QString& name : files())
            QFile::remove(path(name.toUtf8().constData()));
        write_file(c.bytes);

        StdoutCapture out;
        Settings settings(m_dir.path());
        // rfind with position 0 can match at the start alone, so this tests for a prefix.
        EXPECT_EQ(out.text().rfind("Error loading settings: ", 0), 0u) << out.text();
        EXPECT_EQ(settings.all(), Settings::defaults());
        EXPECT_EQ(read_file(), c.bytes) << "loading leaves the bad file alone";

        // The first save has to set the unreadable bytes aside before writing the defaults over
        // them, or the user's data would be lost.
        ASSERT_TRUE(settings.save());
        const QStringList names = files();
        ASSERT_EQ(names.size(), 2) << names.join(", ").toStdString();
        EXPECT_EQ(names[0], "settings.json");
        EXPECT_TRUE(names[1].startsWith("settings.json.unreadable-")) << names[1].toStdString();
        QFile copy(path(names[1].toUtf8().constData()));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), c.bytes);
        EXPECT_EQ(read_json(), Settings::defaults());

        ASSERT_TRUE(settings.save());
        EXPECT_EQ(files().size(), 2) << "only the unreadable file is kept aside";
    }
}

TEST_F(SettingsTest, SaveIntoAMissingFolderFailsWithAMessage)
{
    Settings settings(m_dir.path());
    // The folder is removed after construction because the constructor would create it again.
    ASSERT_TRUE(QDir(m_dir.path()).removeRecursively());
    settings.set("practice", "name", "Harbor Clinic");
    StdoutCapture out;
    EXPECT_FALSE(settings.save());
    EXPECT_EQ(out.text().rfind("Error saving settings: ", 0), 0u) << out.text();
    // A failed save keeps the change in memory, so it can be tried again.
    EXPECT_EQ(settings.get("practice", "name"), "Harbor Clinic");
}

TEST_F(SettingsTest, ConstructionCreatesTheFolder)
{
    // Both "a" and "a/b" are missing, so the parent folders have to be made as well.
    const QString nested = QDir(m_dir.path()).filePath("a/b");
    const Settings settings(nested);
    EXPECT_TRUE(QDir(nested).exists());
    EXPECT_EQ(settings.file_path(), nested + "/settings.json");
}

TEST(SettingsLocation, FollowsThePlatform)
{
    // The platform and both folders are arguments, so either platform's answer can be checked on
    // any machine. With false the second argument is ignored.
    EXPECT_EQ(Settings::default_dir_for(false, "C:/x", "/home/u"), "/home/u/.quillery");
    EXPECT_EQ(Settings::default_dir_for(true, "C:/Users/u/AppData/Roaming", "C:/Users/u"),
              "C:/Users/u/AppData/Roaming/Quillery");
    // An empty application data folder does not fall back to the home folder; the name is resolved
    // against the current directory.
    EXPECT_EQ(Settings::default_dir_for(true, "", "C:/Users/u"), QDir::current().absoluteFilePath("Quillery"));
}
