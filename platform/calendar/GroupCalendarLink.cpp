#include "platform/calendar/GroupCalendarLink.h"

#include "platform/wm/PpsObject.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace wm::calendar {

namespace {

char const st_pipe[] = "tuq-pps";
char const st_appointments[] = "groupCalendarAppointment";
char const st_groups[] = "group";

}  // namespace

GroupCalendarLink::GroupCalendarLink(QObject* parent) : QObject(parent) {
    m_writer = [this](QByteArray const& frame) {
        if (!m_object) {
            m_object = new wm::PpsObject(QString::fromLatin1(objectPath), this);
            if (!m_object->open()) {
                delete m_object;
                return false;
            }
            connect(m_object, &wm::PpsObject::readyRead, this, &GroupCalendarLink::prv_read);
        }
        return m_object->write(frame);
    };
}

GroupCalendarLink::GroupCalendarLink(Writer writer, QObject* parent) : QObject(parent), m_writer(std::move(writer)) {}

GroupCalendarLink::~GroupCalendarLink() = default;

bool GroupCalendarLink::add(QString const& groupUri, QVariantMap const& event) {
    return prv_send(QStringLiteral("requestListAdd"),
                    {{"type", st_appointments}, {"id", groupUri}, {"elements", QVariantList{event}}});
}

bool GroupCalendarLink::change(QString const& groupUri, QVariantMap const& event) {
    return prv_send(QStringLiteral("requestListChange"),
                    {{"type", st_appointments}, {"id", groupUri}, {"elements", QVariantList{event}}});
}

bool GroupCalendarLink::remove(QString const& groupUri, QString const& uri) {
    return prv_send(
        QStringLiteral("requestListRemove"),
        {{"type", st_appointments}, {"id", groupUri}, {"elements", QVariantList{QVariantMap{{"uri", uri}}}}});
}

void GroupCalendarLink::find(QString const& uri) {
    m_sought = uri;
    m_groupsListed = false;
    m_waiting.clear();
    if (!prv_list(QString::fromLatin1(st_groups), QString())) prv_lookupFailed();
}

void GroupCalendarLink::list(QString const& groupUri) {
    m_listing = groupUri;
    m_listed.clear();
    if (!prv_list(QString::fromLatin1(st_appointments), groupUri)) {
        m_listing.clear();
        emit listed(groupUri, {});
    }
}

bool GroupCalendarLink::prv_send(QString const& name, QVariantMap const& members) {
    QByteArray const json =
        QJsonDocument(QJsonObject{{name, QJsonObject::fromVariantMap(members)}}).toJson(QJsonDocument::Compact);
    return m_writer(QByteArray("msg::") + st_pipe + "\ndat:json:" + json + "\n");
}

bool GroupCalendarLink::prv_list(QString const& type, QString const& id) {
    QVariantMap members{{"type", type}};
    if (!id.isEmpty()) members.insert("id", id);
    return prv_send(QStringLiteral("requestListAll"), members);
}

void GroupCalendarLink::prv_read() {
    // One frame a turn: a read blocks when none waits, and the notifier tells of the next.
    bool ok = false;
    QByteArray const frame = m_object->read(&ok);
    if (ok) take(frame);
}

void GroupCalendarLink::take(QByteArray const& frame) {
    if (m_sought.isEmpty() && m_listing.isEmpty()) return;
    QVariantMap const attributes = wm::PpsObject::decode(frame);
    if (attributes.value("msg").toString() != QLatin1String(st_pipe)) return;
    QVariantMap const chunk = attributes.value("dat").toMap().value("listChunk").toMap();
    if (chunk.isEmpty()) return;
    prv_chunk(chunk.value("type").toString(), chunk.value("id").toString(), chunk.value("elements").toList(),
              chunk.value("last").toBool());
}

void GroupCalendarLink::prv_chunk(QString const& type, QString const& id, QVariantList const& elements, bool last) {
    if (type == QLatin1String(st_appointments) && !m_listing.isEmpty() && id == m_listing) {
        m_listed += elements;
        if (last) {
            QString const group = m_listing;
            QVariantList const events = m_listed;
            m_listing.clear();
            m_listed.clear();
            emit listed(group, events);
        }
    }
    if (m_sought.isEmpty()) return;
    if (type == QLatin1String(st_groups) && !m_groupsListed) {
        for (QVariant const& element : elements) {
            QString const group = element.toMap().value("uri").toString();
            if (group.isEmpty() || m_waiting.contains(group)) continue;
            m_waiting.insert(group);
            if (!prv_list(QString::fromLatin1(st_appointments), group)) m_waiting.remove(group);
        }
        m_groupsListed = last;
    } else if (type == QLatin1String(st_appointments) && m_waiting.contains(id)) {
        for (QVariant const& element : elements) {
            QVariantMap const event = element.toMap();
            if (event.value("uri").toString() != m_sought) continue;
            m_sought.clear();
            m_waiting.clear();
            emit found(id, event);
            return;
        }
        if (last) m_waiting.remove(id);
    } else {
        return;
    }
    if (m_groupsListed && m_waiting.isEmpty()) prv_lookupFailed();
}

void GroupCalendarLink::prv_lookupFailed() {
    QString const uri = m_sought;
    m_sought.clear();
    m_waiting.clear();
    emit missing(uri);
}

}  // namespace wm::calendar
