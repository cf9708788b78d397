// The phone calendar's link to the groups service, which keeps the calendars of the groups'
// account: its list requests of "groupCalendarAppointment" on the service's UI object (an event
// added to, changed in or removed from a group's calendar), and the look-up of an event by its
// identifier among every group's calendar, from the lists the service answers with.
#ifndef WM_CALENDAR_GROUPCALENDARLINK_H
#define WM_CALENDAR_GROUPCALENDARLINK_H

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace wm {
class PpsObject;
}

namespace wm::calendar {

class GroupCalendarLink : public QObject {
    Q_OBJECT
public:
    static constexpr char const* objectPath = "/pps/services/wmgroups/tuq";
    // One frame for the service; false when it could not go.
    using Writer = std::function<bool(QByteArray const& frame)>;

    // Over the service's object through zeld, opened at the first request.
    explicit GroupCalendarLink(QObject* parent = nullptr);
    // Over the writer; the service's frames come through take().
    explicit GroupCalendarLink(Writer writer, QObject* parent = nullptr);
    ~GroupCalendarLink() override;

    // False when the request could not be written.
    bool add(QString const& groupUri, QVariantMap const& event);
    // The event as listed, with its "uri".
    bool change(QString const& groupUri, QVariantMap const& event);
    bool remove(QString const& groupUri, QString const& uri);
    // Answers found() or missing() once the groups' calendars were listed.
    void find(QString const& uri);
    // Answers listed() with the group's events.
    void list(QString const& groupUri);

    // One frame of the service.
    void take(QByteArray const& frame);

signals:
    void found(QString groupUri, QVariantMap event);
    void missing(QString uri);
    void listed(QString groupUri, QVariantList events);

private:
    bool prv_send(QString const& name, QVariantMap const& members);
    bool prv_list(QString const& type, QString const& id);
    void prv_read();
    void prv_chunk(QString const& type, QString const& id, QVariantList const& elements, bool last);
    void prv_lookupFailed();

    Writer m_writer;
    QPointer<wm::PpsObject> m_object;
    // The identifier looked for, empty when none; the groups whose calendars it waits for.
    QString m_sought;
    bool m_groupsListed = false;
    QSet<QString> m_waiting;
    // The group whose calendar is being listed, and what came so far.
    QString m_listing;
    QVariantList m_listed;
};

}  // namespace wm::calendar

#endif
