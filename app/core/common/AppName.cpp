/*
 * Supplies the application's name and passes it on through the process environment.
 */
#include "common/AppName.h"

QString AppName::display_name()
{
    return QStringLiteral("Veradesk Medical Billing");
}

QString AppName::placeholder()
{
    return QStringLiteral("__APP_NAME__");
}

QString AppName::fallback()
{
    return QStringLiteral("Veradesk Software");
}

void AppName::hand_off(const QString& name)
{
    const QByteArray bytes = name.toUtf8();
    qputenv("CMS1500_APP_NAME", bytes);
    qputenv("APP_DISPLAY_NAME", bytes);
}

QString AppName::_get_app_name()
{
    return _get_app_name(display_name());
}

// A blank name or the placeholder sends the search to the environment; an unset variable reads as
// empty and so leads to the fallback, which keeps the answer from being blank.
QString AppName::_get_app_name(const QString& stage_name)
{
    if (stage_name != placeholder() && !stage_name.trimmed().isEmpty())
        return stage_name.trimmed();
    const QString from_env = qEnvironmentVariable("CMS1500_APP_NAME").trimmed();
    if (!from_env.isEmpty())
        return from_env;
    return fallback();
}
