// The system contact and calendar-event pickers: open() answers on the next turn with the
// scripted choice (a cancel when none was scripted). The contact picker offers the device's
// address book (wm::pim::contacts::ContactService) as its filters narrow it: a choice it does not
// offer is refused loudly (a warning) and answered as a cancel.
#ifndef WM_RILLWORK_PICKERS_CONTACTPICKER_H
#define WM_RILLWORK_PICKERS_CONTACTPICKER_H

#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>

namespace wm::rillwork::pickers {

class ContactPicker : public QObject {
    Q_OBJECT
public:
    explicit ContactPicker(QObject* parent = nullptr) : QObject(parent) {}
    // Offered: the contacts with an attribute of one of these kinds (none: every contact)...
    void setKindFilters(QSet<int> const& kinds) { m_kinds = kinds; }
    QSet<int> kindFilters() const { return m_kinds; }
    // ... of one of these sub-kinds (kind, sub-kind) where a kind is named here.
    void setSubKindFilters(QSet<QPair<int, int>> const& subKinds) { m_subKinds = subKinds; }
    QSet<QPair<int, int>> subKindFilters() const { return m_subKinds; }
    // The ids of the device contacts it offers, by display name.
    QList<int> offered() const;
    bool offers(int contactId) const;

    // Test hook: the contact id the next open() selects; -1 cancels.
    static void setNextContact(int id);

public slots:
    void open();
    void close() { ++m_run; }

signals:
    void canceled();
    void contactSelected(int contactId);

private:
    QSet<int> m_kinds;
    QSet<QPair<int, int>> m_subKinds;
    int m_run = 0;
};

class CalendarEventPickerError : public QObject {
    Q_OBJECT
public:
    enum Type { None = 0, Internal = 1, InvalidEvent = 2 };
    Q_ENUM(Type)
};

class CalendarEventPicker : public QObject {
    Q_OBJECT
public:
    explicit CalendarEventPicker(QObject* parent = nullptr) : QObject(parent) {}

    // Test hooks: the next open() selects this event (vCalendar bytes), or fails.
    static void setNextEvent(QByteArray const& event);
    static void setNextError(int error);
    // Open from open() until close(); an answer the picker gave does not close it.
    bool isOpen() const { return m_open; }

public slots:
    void open();
    // Drops the answers not given yet.
    void close();

signals:
    void eventSelected(const QByteArray& event);
    void canceled();
    void error(wm::rillwork::pickers::CalendarEventPickerError::Type error);

private:
    bool m_open = false;
    int m_closes = 0;
};

}  // namespace wm::rillwork::pickers

#endif
