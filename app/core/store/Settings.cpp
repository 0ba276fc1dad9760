/*
 * Keeps the preferences as one JSON object in memory and carries it to and from a file.
 * Construction settles the folder and the path, then loads: the built-in table is copied first and
 * the stored categories are merged over it, so lookups work the same whether or not a file exists.
 * The get calls hand out copies, set() changes memory, and save() writes the whole object back. A
 * file that exists but cannot be used sets m_unreadable, and that flag makes the next save put a
 * copy of the old file aside before it is replaced.
 */
#include "store/Settings.h"

#include "common/AtomicFile.h"
#include "common/FileBytes.h"
#include "store/json/JsonReader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <iostream>
#include <stdexcept>

namespace {

const char* const kFileName = "settings.json";

// A nested brace list turns into a JSON object because each of its entries is a pair that starts
// with a string; an entry of another shape would turn the whole list into an array. An empty list
// value therefore has to be spelt Json::array(), as recent_colors does.
Json build_defaults()
{
    const Json font = "Arial";
    const Json black = "#000000";
    const Json white = "#FFFFFF";
    const Json grey = "#CCCCCC";
    return Json{
        {"text_field",
         {{"font_family", font}, {"font_size", 12}, {"font_color", black}, {"bold", false}, {"italic", false},
          {"underline", false}, {"align", "left"}, {"text_align", "Left"}, {"text_valign", "Top"},
          {"background", white}, {"border_color", grey}, {"border_width", 1}, {"default_width", 150},
          {"default_height", 30}}},
        {"text_label",
         {{"font_family", font}, {"font_size", 12}, {"font_color", black}, {"bold", false}, {"italic", false},
          {"underline", false}, {"align", "left"}, {"text_align", "Left"}, {"text_valign", "Top"},
          {"background", white}, {"default_width", 100}, {"default_height", 25}}},
        {"multiline",
         {{"font_family", font}, {"font_size", 12}, {"font_color", black}, {"bold", false}, {"italic", false},
          {"align", "left"}, {"text_align", "Left"}, {"text_valign", "Top"}, {"background", white},
          {"border_color", grey}, {"border_width", 1}, {"rows", 3}, {"default_width", 200},
          {"default_height", 80}}},
        {"number",
         {{"font_family", font}, {"font_size", 12}, {"font_color", black}, {"align", "right"}, {"decimals", 2},
          {"min_value", 0}, {"max_value", 999999}, {"background", white}, {"border_color", grey},
          {"border_width", 1}, {"default_width", 100}, {"default_height", 30}}},
        {"date",
         {{"font_family", font}, {"font_size", 12}, {"font_color", black}, {"format", "MM/DD/YYYY"},
          {"background", white}, {"border_color", grey}, {"border_width", 1}, {"default_width", 120},
          {"default_height", 30}}},
        {"checkbox",
         {{"check_style", "X Mark (\u2717)"}, {"size", 20}, {"color", black}, {"font_color", black},
          {"background", white}, {"border_color", black}, {"border_width", 1}, {"label", "Checkbox"},
          {"default_width", 200}, {"default_height", 30}}},
        {"radio",
         {{"size", 20}, {"color", black}, {"font_color", black}, {"background", white}, {"border_color", black},
          {"border_width", 1}, {"label", "Option"}, {"radio_group", "group1"}, {"default_width", 200},
          {"default_height", 30}}},
        {"dropdown",
         {{"font_family", font}, {"font_size", 12}, {"font_color", black}, {"background", white},
          {"border_color", grey}, {"border_width", 1}, {"default_width", 150}, {"default_height", 30}}},
        {"signature",
         {{"background", white}, {"border_color", black}, {"border_style", "solid"}, {"border_width", 1},
          {"default_width", 200}, {"default_height", 60}}},
        {"image",
         {{"default_width", 200}, {"default_height", 150}, {"border_color", "transparent"}, {"border_width", 0},
          {"fit_mode", "contain"}}},
        {"table",
         {{"rows", 3}, {"columns", 4}, {"headers", "Col1, Col2, Col3, Col4"}, {"row_labels", "Row1, Row2, Row3"},
          {"header_height", 25}, {"row_label_width", 60}, {"header_background", "#E0E0E0"},
          {"cell_background", white}, {"border_color", black}, {"font_family", font}, {"font_size", 11},
          {"default_width", 300}, {"default_height", 100}}},
        {"formula",
         {{"font_family", font}, {"font_size", 12}, {"font_color", black}, {"format", "number"}, {"decimals", 2},
          {"background", white}, {"border_width", 1}, {"default_width", 100}, {"default_height", 30}}},
        {"line",
         {{"color", black}, {"thickness", 2}, {"style", "solid"}, {"default_width", 100}, {"default_height", 2}}},
        {"arrow",
         {{"color", black}, {"thickness", 2}, {"style", "solid"}, {"head_style", "filled"}, {"default_width", 100},
          {"default_height", 20}}},
        {"redact", {{"fill_color", black}, {"default_width", 100}, {"default_height", 20}}},
        {"app",
         {{"theme", "light"}, {"grid_size", 10}, {"show_grid", true}, {"snap_to_grid", true},
          {"recent_colors", Json::array()}, {"auto_save", true}, {"auto_save_interval", 60}}},
        {"practice",
         // Empty until the user gives the practice's details (asked for on the first start).
         {{"name", ""}, {"domain", ""}, {"address", ""}, {"city", ""}, {"state", ""}, {"zip", ""}, {"phone", ""},
          {"fax", ""}, {"email", ""}, {"npi", ""}, {"tax_id", ""}, {"taxonomy", ""}, {"logo_path", ""}}},
    };
}

// The settings file as text: two-space indentation, non-ASCII as \uXXXX escapes. Text that is
// not valid UTF-8 (it cannot come from the dialogs, but a caller could set it) is written with
// replacement characters rather than losing the whole save.
std::string serialise(const Json& settings)
{
    return settings.dump(2, ' ', true, Json::error_handler_t::replace);
}

// The stored settings. Read with the store's reader, which refuses nesting deeper than any
// settings file holds, so nothing later copies or merges a value without bound.
Json read_settings_file(const QString& path)
{
    FileBytes bytes;
    std::string reason;
    // Both ways of failing leave by exception: an unreadable file through the throw here,
    // malformed JSON through the parser. load_settings() catches either one.
    if (!bytes.read(path, &reason))
        throw std::runtime_error(reason + ": '" + path.toStdString() + "'");
    return JsonReader::parse(bytes.begin(), bytes.end());
}

} // namespace

// The order matters: load_settings() reads m_file_path, which is built from m_dir. mkpath also
// creates missing parent folders and accepts a folder that is already there.
Settings::Settings(const QString& settings_dir)
    : m_dir(settings_dir.isEmpty() ? default_dir() : settings_dir)
{
    QDir().mkpath(m_dir);
    m_file_path = QDir(m_dir).filePath(QString::fromLatin1(kFileName));
    load_settings();
}

// Just the inputs depend on the platform; the choice itself is made in default_dir_for(), which
// can work out either layout on any system.
QString Settings::default_dir()
{
#ifdef Q_OS_WIN
    return default_dir_for(true, qEnvironmentVariable("APPDATA"), QDir::homePath());
#else
    return default_dir_for(false, QString(), QDir::homePath());
#endif
}

QString Settings::default_dir_for(bool windows, const QString& appdata_env, const QString& home)
{
    // For example, home "/home/user" gives "/home/user/.quillery"; appdata_env is ignored on this
    // branch.
    if (!windows)
        return QDir(home).filePath(QStringLiteral(".quillery"));
    // With APPDATA unset the folder is taken relative to the working folder.
    if (appdata_env.isEmpty())
        return QDir::current().absoluteFilePath(QStringLiteral("Quillery"));
    return QDir(appdata_env).filePath(QStringLiteral("Quillery"));
}

const Json& Settings::defaults()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and iterators from separate calls belong to the same table, which get_field_settings()
    // relies on when it compares with end().
    static const Json table = build_defaults();
    return table;
}

void Settings::load_settings()
{
    // The defaults go in before the file is looked for, so a missing file is a normal first start:
    // full settings, no message, and m_unreadable stays false.
    m_settings = defaults();
    m_unreadable = false;
    if (!QFileInfo::exists(m_file_path))
        return;
    try {
        const Json stored = read_settings_file(m_file_path);
        // Valid JSON of another shape, such as [], is handled like a damaged file: the defaults
        // apply and the next save keeps a copy of it.
        if (!stored.is_object())
            throw std::runtime_error("the file does not hold a JSON object");
        merge(stored);
    } catch (const std::exception& e) {
        std::cout << "Error loading settings: " << e.what() << std::endl;
        // Drops whatever merge() had already taken over before the exception, so the settings are
        // either fully merged or plain defaults.
        m_settings = defaults();
        m_unreadable = true;
    }
}

// A stored built-in category adds to and overrides the default members, so a file from an
// older version still yields every member; anything else is taken over as stored.
void Settings::merge(const Json& stored)
{
    for (const auto& [key, value] : stored.items()) {
        const auto known = m_settings.find(key);
        // With {"app": {"theme": "dark"}} stored, theme becomes dark while grid_size stays 10. The
        // merge goes one level down: a member that is itself an object or a list is replaced
        // whole. A stored {"app": 5} replaces the whole category, and the readers below cope with
        // that by checking is_object().
        if (known != m_settings.end() && known->is_object() && value.is_object()) {
            for (const auto& [member, member_value] : value.items())
                (*known)[member] = member_value;
        } else {
            m_settings[key] = value;
        }
    }
}

// Returns a copy, so changing the result does not touch the settings. A category stored as null
// looks the same to the caller as a missing one.
Json Settings::get(const std::string& category) const
{
    const auto found = m_settings.find(category);
    return found == m_settings.end() ? Json() : *found;
}

Json Settings::get(const std::string& category, const std::string& member, const Json& default_value) const
{
    const auto found = m_settings.find(category);
    if (found == m_settings.end() || !found->is_object())
        return default_value;
    const auto value = found->find(member);
    // default_value stands in for a missing member, not for a null one: a member stored as null
    // comes back as null.
    return value == found->end() ? default_value : *value;
}

void Settings::set(const std::string& category, const std::string& member, const Json& value)
{
    // operator[] inserts null for an unknown category; null is not an object, so the check below
    // turns it into an empty map before the member is assigned.
    Json& target = m_settings[category];
    // A category stored as something other than a map cannot take members: it becomes one.
    if (!target.is_object())
        target = Json::object();
    target[member] = value;
}

// The fallback works on whole categories, not on single members. If "checkbox" was stored as true,
// the built-in checkbox map is returned; an unknown category gives {}, so callers can look up
// members without checking for null.
Json Settings::get_field_settings(const std::string& category) const
{
    const auto found = m_settings.find(category);
    if (found != m_settings.end() && found->is_object())
        return *found;
    const auto fallback = defaults().find(category);
    if (fallback != defaults().end())
        return *fallback;
    return Json::object();
}

WriteResult Settings::save()
{
    WriteResult result;
    try {
        // The copy has to come before the replace, which puts new content in place of the old
        // file. If the copy fails, the exception skips the replace and settings.json stays as it
        // was.
        if (m_unreadable)
            keep_unreadable_copy();
        result = AtomicFile::replace(m_file_path, serialise(m_settings));
    } catch (const std::exception& e) {
        result = WriteResult::failure(e.what());
    }
    // m_unreadable is left as it is on this path, so the next attempt to save still keeps a copy
    // first. The changes also stay in memory.
    if (!result) {
        std::cout << "Error saving settings: " << result.reason << ": '" << m_file_path.toStdString() << "'"
                  << std::endl;
        return result;
    }
    // From here on the file holds what this object wrote, so later saves have nothing to put
    // aside.
    m_unreadable = false;
    return result;
}

WriteResult Settings::reset_to_defaults()
{
    // Memory holds the defaults even when the save fails; the returned result tells the caller
    // whether the file followed.
    m_settings = defaults();
    return save();
}

// The file could not be read at start-up; the user may still want what was in it, so it is
// kept beside the new one (settings.json.unreadable-20261220-141501) before a save replaces it.
void Settings::keep_unreadable_copy()
{
    // The file may have been removed since loading; then there is nothing to preserve and the save
    // goes on.
    if (!QFileInfo::exists(m_file_path))
        return;
    const QString stem = m_file_path + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = stem;
    // The time stamp is exact to the second, so a second copy within the same second gets "-1",
    // the next "-2". A free name is needed because QFile::copy does not overwrite an existing
    // file.
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = stem + QLatin1Char('-') + QString::number(n);
    // Throwing is what stops save() from replacing the original; its handler turns the message
    // into the failed result.
    if (!QFile::copy(m_file_path, target))
        throw std::runtime_error("could not keep a copy of the unreadable file as '" + target.toStdString()
                                 + "'");
}
