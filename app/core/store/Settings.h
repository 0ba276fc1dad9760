#pragma once

#include "common/Json.h"
#include "common/WriteResult.h"

#include <QString>

#include <string>

// The user's preferences: a map of categories, each a map of members, over a built-in table of
// defaults. Stored in settings.json with two-space indentation and non-ASCII as \uXXXX escapes.
// Failures print "Error loading settings: …" / "Error saving settings: …" on standard output;
// nothing throws.
class Settings final {
public:
    // Without a folder: %APPDATA%/Quillery on Windows, ~/.quillery elsewhere. Created here.
    explicit Settings(const QString& settings_dir = QString());

    // The whole category, or null when the category does not exist.
    Json get(const std::string& category) const;
    // A member; default_value when the category or the member is missing, or when the stored
    // category is not an object.
    Json get(const std::string& category, const std::string& member, const Json& default_value = nullptr) const;
    // Creates the category when missing. Changes memory only; save() writes.
    void set(const std::string& category, const std::string& member, const Json& value);
    // The category's map; the built-in default's map when it is not loaded (or not a map); else {}.
    Json get_field_settings(const std::string& category) const;
    // Replaces settings.json atomically; on failure a message on standard output, the old file
    // kept, and the system's reason in the answer.
    WriteResult save();
    // A fresh copy of the defaults, saved at once.
    WriteResult reset_to_defaults();

    QString file_path() const { return m_file_path; }
    const Json& all() const { return m_settings; }
    static const Json& defaults();

    static QString default_dir();
    static QString default_dir_for(bool windows, const QString& appdata_env, const QString& home);

private:
    void load_settings();
    void merge(const Json& stored);
    void keep_unreadable_copy();

    QString m_dir;
    QString m_file_path;
    Json m_settings;
    // settings.json existed but could not be read: keep a copy before the first save replaces it.
    bool m_unreadable = false;
};
