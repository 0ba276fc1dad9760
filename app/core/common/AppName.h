#pragma once

#include <QString>

// The application's display name and its hand-off from the start-up stage to the entry and to
// child code: two environment variables and two files in each of the temporary and home folders.
class AppName final {
public:
    // The build's display name (the start-up stage's own name).
    static QString display_name();
    // What an unfilled build carries instead of a name.
    static QString placeholder();
    // Used when no hand-off yields a name.
    static QString fallback();

    // Writes the name (UTF-8, no line end) to cms1500_appname.txt and app_display_title.txt in
    // both folders, each write on its own and failures ignored, and sets CMS1500_APP_NAME and
    // APP_DISPLAY_NAME.
    static void hand_off(const QString& name);
    static void hand_off(const QString& name, const QString& temp_dir, const QString& home_dir);

    // The first non-blank of: the stage's name (unless the placeholder), CMS1500_APP_NAME,
    // cms1500_appname.txt in the temporary folder, the fallback. Trimmed.
    static QString _get_app_name();
    static QString _get_app_name(const QString& stage_name, const QString& temp_dir);
};
