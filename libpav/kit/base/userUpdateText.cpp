#include "pavui/userUpdateText.h"

#include "pav/RecentUpdate.h"
#include "pavui/RecentUpdateType.h"

#include <QtCore/QObject>

namespace pavui {

QString userUpdateText(const pav::RecentUpdate& update, const QString& name, bool isSelf, bool withName,
                       const QStringList& pins) {
    const QString you = QObject::tr("You");
    const QString actor =
        withName ? QStringLiteral("<b>") + (isSelf ? you : name).toHtmlEscaped() + QStringLiteral("</b>") : QString();
    const QString data = update.newData().toHtmlEscaped();
    const QString oldName =
        pins.contains(update.oldData(), Qt::CaseInsensitive) ? update.oldData().toUpper() : update.oldData();
    QString body;
    switch (recentUpdateType(update.type())) {
    case RecentUpdateType::DisplayPicture: body = QObject::tr("%1 changed display picture.").arg(actor); break;
    case RecentUpdateType::DisplayName:
        body =
            QObject::tr("%1 changed display name to <b>%2</b>.")
                .arg(isSelf ? you : oldName.toHtmlEscaped(), update.newData().isEmpty() ? name.toHtmlEscaped() : data);
        break;
    case RecentUpdateType::NewContact: body = QObject::tr("%1 is now a contact.").arg(actor); break;
    case RecentUpdateType::PersonalMessage: body = QObject::tr("%1 said \"%2\"").arg(actor, data); break;
    case RecentUpdateType::NowPlaying:
        body = isSelf ? QObject::tr("%1 are listening to \"%2\"").arg(actor, data)
                      : QObject::tr("%1 is listening to \"%2\"").arg(actor, data);
        break;
    case RecentUpdateType::Other: break;
    }
    return QStringLiteral("<html>") + body.trimmed() + QStringLiteral("</html>");
}

}  // namespace pavui
