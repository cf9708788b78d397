// The calendar's event card: a sheet with the event's title, start and end (typed as
// "yyyy-MM-dd hh:mm", local time), Save and Cancel on its title bar, and Delete Event below when it
// edits an event already in the calendar. Save checks what was typed and says what is wrong on the
// card; what passes goes out as saved(), and the card closes on Save, Delete Event and Cancel alike.
#ifndef WM_CALENDAR_EVENTCOMPOSER_H
#define WM_CALENDAR_EVENTCOMPOSER_H

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

namespace wm::rillwork {
class Label;
class Sheet;
class TextField;
}  // namespace wm::rillwork

namespace wm::calendar {

class EventComposer : public QObject {
    Q_OBJECT
public:
    static constexpr char const* timeFormat = "yyyy-MM-dd hh:mm";

    struct Event {
        QString subject;
        QDateTime start;
        QDateTime end;
    };

    // A new event when editing is false; the fields start with the event's values.
    EventComposer(Event const& event, bool editing, QObject* parent = nullptr);
    ~EventComposer() override;

    // Shows the card over what the application shows.
    void open();
    wm::rillwork::Sheet* sheet() const;

    // What the fields hold, when it makes an event; else the complaint, shown on the card.
    static QString check(QString const& subject, QString const& start, QString const& end, Event* event);

signals:
    void saved(wm::calendar::EventComposer::Event event);
    void deleted();
    // Once, whichever way the card went.
    void closed();

private:
    void prv_save();
    void prv_close();

    QPointer<wm::rillwork::Sheet> m_sheet;
    wm::rillwork::TextField* m_subject = nullptr;
    wm::rillwork::TextField* m_start = nullptr;
    wm::rillwork::TextField* m_end = nullptr;
    wm::rillwork::Label* m_problem = nullptr;
    bool m_closed = false;
};

}  // namespace wm::calendar

#endif
