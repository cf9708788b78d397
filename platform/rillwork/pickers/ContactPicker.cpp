#include "platform/rillwork/pickers/ContactPicker.h"

#include <QTimer>

namespace wm::rillwork::pickers {

namespace {

int st_nextContact = -1;
QByteArray st_nextEvent;
int st_nextEventError = CalendarEventPickerError::None;

}  // namespace

void ContactPicker::setNextContact(int id) { st_nextContact = id; }

void ContactPicker::open() {
    int id = st_nextContact;
    st_nextContact = -1;
    int run = ++m_run;
    QTimer::singleShot(0, this, [this, id, run] {
        if (run != m_run) return;
        if (id < 0)
            emit canceled();
        else
            emit contactSelected(id);
    });
}

void CalendarEventPicker::setNextEvent(QByteArray const& event) { st_nextEvent = event; }
void CalendarEventPicker::setNextError(int error) { st_nextEventError = error; }

void CalendarEventPicker::open() {
    QByteArray event = st_nextEvent;
    int failure = st_nextEventError;
    st_nextEvent.clear();
    st_nextEventError = CalendarEventPickerError::None;
    m_open = true;
    int closes = m_closes;
    QTimer::singleShot(0, this, [this, event, failure, closes] {
        if (closes != m_closes) return;
        if (failure != CalendarEventPickerError::None)
            emit error(CalendarEventPickerError::Type(failure));
        else if (event.isEmpty())
            emit canceled();
        else
            emit eventSelected(event);
    });
}

void CalendarEventPicker::close() {
    m_open = false;
    ++m_closes;
}

}  // namespace wm::rillwork::pickers
