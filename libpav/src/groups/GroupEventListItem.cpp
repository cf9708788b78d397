#include "pavui/groups/GroupEventListItem.h"

#include "iface/MapUtil.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListItems.h"
#include "platform/utility/i18n/CustomDateFormatter.h"

#include <QtCore/QDateTime>

namespace pavui {

namespace {
const char* const st_eventType = "pav::GroupEvent";
}

GroupEventListItem::GroupEventListItem(const QString& type) {
    if (type == QLatin1String(st_eventType))
        setRoot(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
            QStringLiteral("asset:///GroupEventListItem.qml")));
    else
        setRoot(new wm::rillwork::Header);
}

QString GroupEventListItem::timeSkeleton(const QDateTime& start, const QDateTime& end) {
    if (start.daysTo(end) < 1) return QStringLiteral("hm");
    if (end.date().year() - start.date().year() < 1) return QStringLiteral("MMMdhm");
    return QStringLiteral("MMMdyhm");
}

QString GroupEventListItem::timeText(const pav::GroupEvent& event) {
    if (event.allDayEvent()) return tr("All Day");
    const QDateTime start = QDateTime::fromSecsSinceEpoch(event.start(), Qt::LocalTime);
    const QDateTime end = QDateTime::fromSecsSinceEpoch(event.end(), Qt::LocalTime);
    const wm::utility::i18n::CustomDateFormatter formatter(timeSkeleton(start, end));
    return tr("%1 - %2").arg(formatter.format(start), formatter.format(end));
}

void GroupEventListItem::updateContent() {
    if (!root()) return;
    if (m_type == QLatin1String(st_eventType)) {
        const auto event = iface::MapUtil::variantTo<pav::GroupEvent>(m_data);
        if (auto* name = root()->findChild<wm::rillwork::Label*>(QStringLiteral("groupEventNameTextArea"))) {
            name->setTextFormat(wm::rillwork::TextFormat::Plain);
            name->setText(event.subject());
        }
        if (auto* time = root()->findChild<wm::rillwork::Label*>(QStringLiteral("groupEventTimeTextArea")))
            time->setText(timeText(event));
        if (auto* location = root()->findChild<wm::rillwork::Label*>(QStringLiteral("groupEventLocationTextArea"))) {
            location->setVisible(!event.location().isEmpty());
            location->setTextFormat(wm::rillwork::TextFormat::Plain);
            if (!event.location().isEmpty()) location->setText(event.location());
        }
        if (auto* splat = root()->findChild<wm::rillwork::ImageView*>(QStringLiteral("splat")))
            splat->setVisible(event.isUnread());
    } else if (auto* header = qobject_cast<wm::rillwork::Header*>(root())) {
        header->setTitle(m_data.toString());
    }
    LocaleManager::trackLocale();
}

}  // namespace pavui
