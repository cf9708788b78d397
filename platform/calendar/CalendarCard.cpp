#include "platform/calendar/CalendarCard.h"

#include "platform/calendar/GroupCalendarLink.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/ArrayDataModel.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"
#include "platform/system/InvokeManager.h"
#include "platform/wm/PpsObject.h"

#include <QTimeZone>
#include <QUrl>
#include <QUrlQuery>

namespace wm::calendar {

namespace {

// The event's times, seconds since 1970, as the groups service lists them (numbers or texts).
QDateTime timeOf(QVariant const& seconds) { return QDateTime::fromSecsSinceEpoch(seconds.toLongLong()); }

// The phone's zone for the events it makes; UTC where the system names none.
QString zoneName() {
    QByteArray const id = QTimeZone::systemTimeZoneId();
    return id.isEmpty() ? QStringLiteral("UTC") : QString::fromUtf8(id);
}

// The group of a calendar view's query, "calendars=31-GROUP" with GROUP's characters encoded
// (once more by the query); empty for another account's calendar.
QString calendarGroup(QByteArray const& data) {
    QString value =
        QUrlQuery(QString::fromLatin1(data)).queryItemValue(QStringLiteral("calendars"), QUrl::FullyDecoded);
    QString const prefix = QLatin1String(CalendarCard::groupsAccount) + QLatin1Char('-');
    if (!value.startsWith(prefix)) return QString();
    value = value.mid(prefix.size());
    // Encoded once by the caller: "tuqpim%3A%2F%2F...".
    if (!value.contains(QLatin1Char(':'))) value = QUrl::fromPercentEncoding(value.toLatin1());
    return value;
}

// A sheet of the calendar's with its title and a dismiss action of that title, which closes it.
wm::rillwork::Sheet* calendarSheet(QString const& title, QString const& dismiss, wm::rillwork::Control* content,
                                   wm::rillwork::ActionItem* accept = nullptr) {
    using namespace wm::rillwork;
    auto* sheet = new Sheet;
    sheet->setObjectName(QStringLiteral("calendarCard"));
    auto* page = new Page;
    auto* bar = new TitleBar;
    bar->setTitle(title);
    auto* close = new ActionItem;
    close->setTitle(dismiss);
    bar->setDismissAction(close);
    if (accept) bar->setAcceptAction(accept);
    page->setTitleBar(bar);
    page->setContent(content);
    sheet->setContent(page);
    QObject::connect(close, &ActionItem::triggered, sheet, [sheet] {
        sheet->close();
        sheet->deleteLater();
    });
    return sheet;
}

}  // namespace

CalendarCard::CalendarCard(GroupCalendarLink* link, QObject* parent)
    : QObject(parent), m_link(link ? link : new GroupCalendarLink(this)) {
    if (!m_link->parent()) m_link->setParent(this);
    connect(m_link, &GroupCalendarLink::found, this, &CalendarCard::prv_edit);
    connect(m_link, &GroupCalendarLink::missing, this, &CalendarCard::prv_missing);
    connect(m_link, &GroupCalendarLink::listed, this, &CalendarCard::prv_showCalendar);
    QPointer<CalendarCard> self(this);
    auto const serve = [self](wm::system::InvokeRequest const& request) {
        if (self) self->take(request);
    };
    wm::system::InvokeManager::serve(QString::fromLatin1(createTarget), serve);
    wm::system::InvokeManager::serve(QString::fromLatin1(viewTarget), serve);
    // The calendar application opens on a calendar whatever target asked.
    wm::system::InvokeManager::serve(QString(), serve);
}

CalendarCard::~CalendarCard() {
    wm::system::InvokeManager::serve(QString::fromLatin1(createTarget), {});
    wm::system::InvokeManager::serve(QString::fromLatin1(viewTarget), {});
    wm::system::InvokeManager::serve(QString(), {});
    delete m_composer;
    delete m_notice;
}

bool CalendarCard::take(wm::system::InvokeRequest const& request) {
    if (request.target().isEmpty()) {
        QString const groupUri =
            request.action() == QLatin1String(openAction) ? calendarGroup(request.data()) : QString();
        if (groupUri.isEmpty()) return false;
        prv_closeCards();
        m_link->list(groupUri);
        return true;
    }
    QVariantMap const data = wm::PpsObject::decode(request.data());
    if (data.value("accountId").toString() != QLatin1String(groupsAccount)) return false;
    if (request.target() == QLatin1String(createTarget) && request.action() == QLatin1String("wm.action.CREATE")) {
        QString const groupUri = data.value("syncId").toString();
        if (groupUri.isEmpty()) return false;
        prv_create(groupUri);
        return true;
    }
    if (request.target() == QLatin1String(viewTarget) && request.action() == QLatin1String("wm.action.OPEN") &&
        data.value("type").toString() == QLatin1String("event")) {
        QString const guid = data.value("guid").toString();
        if (guid.isEmpty()) return false;
        prv_closeCards();
        m_link->find(guid);
        return true;
    }
    return false;
}

void CalendarCard::prv_create(QString const& groupUri) {
    // The next whole hour, for an hour: what a calendar offers for a new event.
    QDateTime const now = QDateTime::currentDateTime();
    QDateTime const start = QDateTime(now.date(), QTime(now.time().hour(), 0)).addSecs(3600);
    EventComposer* const composer = prv_open({QString(), start, start.addSecs(3600)}, false);
    connect(composer, &EventComposer::saved, this, [this, groupUri](EventComposer::Event const& event) {
        m_link->add(groupUri, {{"subject", event.subject},
                               {"start", event.start.toSecsSinceEpoch()},
                               {"end", event.end.toSecsSinceEpoch()},
                               {"timezone", zoneName()}});
    });
}

void CalendarCard::prv_edit(QString const& groupUri, QVariantMap const& event) {
    EventComposer* const composer =
        prv_open({event.value("subject").toString(), timeOf(event.value("start")), timeOf(event.value("end"))}, true);
    // The event goes back as the service listed it, with what the user changed.
    connect(composer, &EventComposer::saved, this, [this, groupUri, event](EventComposer::Event const& changed) {
        QVariantMap out = event;
        out.insert("subject", changed.subject);
        out.insert("start", changed.start.toSecsSinceEpoch());
        out.insert("end", changed.end.toSecsSinceEpoch());
        if (!out.contains("timezone")) out.insert("timezone", zoneName());
        m_link->change(groupUri, out);
    });
    connect(composer, &EventComposer::deleted, this,
            [this, groupUri, uri = event.value("uri").toString()] { m_link->remove(groupUri, uri); });
}

void CalendarCard::prv_missing() {
    auto* text = new wm::rillwork::Label;
    text->setMultiline(true);
    text->setText(tr("This event is no longer in the calendar."));
    auto* content = new wm::rillwork::Container;
    content->add(text);
    prv_closeCards();
    wm::rillwork::Sheet* const sheet = calendarSheet(tr("Event"), tr("Close"), content);
    m_notice = sheet;
    sheet->open();
}

void CalendarCard::prv_showCalendar(QString const& groupUri, QVariantList const& events) {
    using namespace wm::rillwork;
    auto* content = new Container;
    if (events.isEmpty()) {
        auto* none = new Label;
        none->setText(tr("No events in this calendar."));
        content->add(none);
    }
    auto* list = new ListView;
    list->setObjectName(QStringLiteral("calendarEvents"));
    auto* rows = new ArrayDataModel;
    for (QVariant const& element : events) {
        QVariantMap const event = element.toMap();
        rows->append(event.value("subject").toString() + QStringLiteral(", ") +
                     timeOf(event.value("start")).toString(QLatin1String(EventComposer::timeFormat)));
    }
    list->setDataModel(rows);
    list->setVisible(!events.isEmpty());
    content->add(list);
    auto* add = new ActionItem;
    add->setTitle(tr("New Event"));
    prv_closeCards();
    Sheet* const sheet = calendarSheet(tr("Calendar"), tr("Close"), content, add);
    connect(list, &ListView::triggered, this, [this, groupUri, events](QVariantList const& indexPath) {
        int const row = indexPath.value(0, -1).toInt();
        if (row >= 0 && row < events.size()) prv_edit(groupUri, events.at(row).toMap());
    });
    connect(add, &ActionItem::triggered, this, [this, groupUri] { prv_create(groupUri); });
    m_notice = sheet;
    sheet->open();
}

void CalendarCard::prv_closeCards() {
    delete m_composer;
    // Later: a row or an action of it may be what opens the next card.
    if (m_notice) {
        if (auto* sheet = qobject_cast<wm::rillwork::Sheet*>(m_notice.data())) sheet->close();
        m_notice->deleteLater();
        m_notice.clear();
    }
}

EventComposer* CalendarCard::prv_open(EventComposer::Event const& event, bool editing) {
    prv_closeCards();
    auto* composer = new EventComposer(event, editing, this);
    connect(composer, &EventComposer::closed, composer, &QObject::deleteLater);
    m_composer = composer;
    composer->open();
    return composer;
}

}  // namespace wm::calendar
