/*
 * Picks the Qt platform plugin from the environment and writes it into QT_QPA_PLATFORM for this
 * process; platformToUse only reads the environment it is given, and choosePlatform applies it,
 * before the application object exists.
 */
#include "platform/ui/PlatformChoice.h"

namespace ui {

QString platformToUse(const QProcessEnvironment &environment)
{
    // A variable holding empty text counts as unset.
    const auto set = [&environment](const char *name) {
        return !environment.value(QString::fromLatin1(name)).isEmpty();
    };
    if (set("QT_QPA_PLATFORM") || !set("DISPLAY"))
        return QString();
    const bool wayland = set("WAYLAND_DISPLAY")
                         || environment.value(QStringLiteral("XDG_SESSION_TYPE")).compare(QLatin1String("wayland"),
                                                                                           Qt::CaseInsensitive)
                                == 0;
    return wayland ? QStringLiteral("xcb") : QString();
}

void choosePlatform()
{
    const QString platform = platformToUse(QProcessEnvironment::systemEnvironment());
    // Empty leaves Qt's own choice, so nothing is written.
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform.toLatin1());
}

} // namespace ui
