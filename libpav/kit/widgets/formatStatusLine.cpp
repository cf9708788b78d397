#include "pavui/formatStatusLine.h"

#include "pavui/LocaleManager.h"

#include <QtCore/QCoreApplication>

namespace pavui {

QString formatStatusLine(const QString& personalMessage, const QString& currentStatus, const QString& nowPlayingMessage,
                         bool showBusy) {
    LocaleManager::trackLocale();
    const bool custom = !currentStatus.isEmpty() && currentStatus != QLatin1String("Available") &&
                        currentStatus != QLatin1String("Busy");
    const auto joined = [&](const QString& second) {
        return QCoreApplication::translate("QObject", "%1 - %2").arg(currentStatus, second);
    };
    if (custom && !nowPlayingMessage.isEmpty()) return joined(nowPlayingMessage);
    if (custom && !personalMessage.isEmpty()) return joined(personalMessage);
    if (custom) return currentStatus;
    if (!nowPlayingMessage.isEmpty()) return nowPlayingMessage;
    if (!personalMessage.isEmpty()) return personalMessage;
    return showBusy ? QCoreApplication::translate("QObject", "Busy")
                    : QCoreApplication::translate("QObject", "Available");
}

}  // namespace pavui
