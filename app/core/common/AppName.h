#pragma once

#include <QString>

// The application's display name and its hand-off from the start-up stage to the entry and to
// child code: two environment variables, inherited by every process the program starts. No file
// carries it: a fixed name in the shared temporary folder is a file any local user can plant a
// link as, and the name is not worth a file of its own elsewhere.
class AppName final {
public:
    // The build's display name (the start-up stage's own name).
    static QString display_name();
    // What an unfilled build carries instead of a name.
    static QString placeholder();
    // Used when no hand-off yields a name.
    static QString fallback();

    // Sets CMS1500_APP_NAME and APP_DISPLAY_NAME.
    static void hand_off(const QString& name);

    // The first non-blank of: the stage's name (unless the placeholder), CMS1500_APP_NAME, the
    // fallback. Trimmed.
    static QString _get_app_name();
    static QString _get_app_name(const QString& stage_name);
};
