// What the stand-in refuses loudly: a property it cannot honour, set to anything but its default,
// is logged once and kept here for the layout check to name on the screen that holds it.
#ifndef WM_RILLWORK_DETAIL_REFUSALS_H
#define WM_RILLWORK_DETAIL_REFUSALS_H

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace wm::rillwork::detail {

struct Refusal {
    QPointer<QObject> owner;
    QString property;
    QString value;
};

// The owner's property was set; refused when not to its default (which takes the refusal back).
void refuse(QObject* owner, char const* property, bool refused, QVariant const& value);
// The refusals standing, of owners still alive.
QList<Refusal> refusals();

}  // namespace wm::rillwork::detail

#endif
