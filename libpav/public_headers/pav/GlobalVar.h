// One of the core's named globals: its name and its value as the UI holds it (null until known).
#ifndef PAV_GLOBALVAR_H
#define PAV_GLOBALVAR_H

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace pav {

struct GlobalVar {
    GlobalVar() = default;
    GlobalVar(const QString& name, const QVariant& value) : name(name), value(value) {}

    bool operator==(const GlobalVar& other) const { return value == other.value && name == other.name; }
    bool operator!=(const GlobalVar& other) const { return !(*this == other); }

    QString name;
    QVariant value;
};

}  // namespace pav

#endif
