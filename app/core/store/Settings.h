#pragma once

#include "Json.h"

#include <QString>

#include <string>

// The user's preferences: a map of categories, each a map of members, over a built-in table of
// defaults. Stored in settings.json with two-space indentation and non-ASCII as \uXXXX escapes.
class Settings final {
public:
    // Without a folder: %APPDATA%/Quillery on Windows, ~/.quillery elsewhere. Created here.
    explicit Settings(const QString& settings_dir = QString());

    // The whole category map, or default_value when the category does not exist.
    Json get(const std::string& category) const;
    // A member; default_value when the category or the member is missing, or when the stored
    // category is not an object.
    Json get(const std::string& category, const std::string& member, const Json& default_value = nullptr) const;
    void set(const std::string& category, const std::string& member, const Json& value);
    Json get_field_settings(const std::string& category) const;
    bool save();
    bool reset_to_defaults();

    QString file_path() const { return m_file_path; }
    const Json& all() const { return m_settings; }
    static const Json& defaults();

private:
    void load_settings();

    QString m_dir;
    QString m_file_path;
    Json m_settings;
};
