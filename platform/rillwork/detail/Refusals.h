// What the stand-in refuses loudly: a property it cannot honour, set to anything but its default,
// or a use of it that shows nothing (a fade with no target), is logged once and kept here for the
// layout check to name on the screen that holds it.
#ifndef WM_RILLWORK_DETAIL_REFUSALS_H
#define WM_RILLWORK_DETAIL_REFUSALS_H

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace wm::rillwork::detail {

struct Refusal {
    QPointer<QObject> owner;
    // What of the owner is refused (a property, a play): one refusal of each stands.
    QString property;
    // What the owner does that is refused ("sets camera to QObject*, which the stand-in does not
    // honour").
    QString why;
};

// The owner's property was set; refused when not to its default (which takes the refusal back).
void refuse(QObject* owner, char const* property, bool refused, QVariant const& value);
// The owner's use (what) shows nothing, for why; an empty why takes the refusal back.
void refuseUse(QObject* owner, QString const& what, QString const& why);
// The refusals standing, of owners still alive.
QList<Refusal> refusals();

}  // namespace wm::rillwork::detail

#endif
