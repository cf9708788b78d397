#include "platform/rillwork/pickers/ContactPicker.h"

#include "platform/pim/contacts/ContactService.h"

#include <QDebug>
#include <QTimer>

#include <algorithm>

namespace wm::rillwork::pickers {

namespace {

int st_nextContact = -1;
QByteArray st_nextEvent;
int st_nextEventError = CalendarEventPickerError::None;

}  // namespace

void ContactPicker::setNextContact(int id) { st_nextContact = id; }

bool ContactPicker::offers(int contactId) const {
    wm::pim::contacts::Contact const contact = wm::pim::contacts::ContactService().contactDetails(contactId);
    if (!contact.isValid()) return false;
    if (m_kinds.isEmpty()) return true;
    QList<wm::pim::contacts::ContactAttribute> const attributes = contact.attributes();
    return std::any_of(attributes.begin(), attributes.end(), [this](wm::pim::contacts::ContactAttribute const& a) {
        if (!m_kinds.contains(a.kind())) return false;
        bool const narrowed = std::any_of(m_subKinds.begin(), m_subKinds.end(),
                                          [&](QPair<int, int> const& sub) { return sub.first == a.kind(); });
        return !narrowed || m_subKinds.contains(qMakePair(a.kind(), a.subKind()));
    });
}

QList<int> ContactPicker::offered() const {
    QList<int> ids;
    for (wm::pim::contacts::Contact const& contact :
         wm::pim::contacts::ContactService().contacts(wm::pim::contacts::ContactListFilters()))
        if (offers(contact.id())) ids << contact.id();
    return ids;
}

void ContactPicker::open() {
    int id = st_nextContact;
    st_nextContact = -1;
    if (id >= 0 && !offers(id)) {
        qWarning().noquote() << QStringLiteral("ContactPicker: contact %1 is not among those it offers").arg(id);
        id = -1;
    }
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
