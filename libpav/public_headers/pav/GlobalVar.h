// One global variable of a service: its name and its value. A plain value.
#ifndef PAV_GLOBALVAR_H
#define PAV_GLOBALVAR_H

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace pav {

class GlobalVar {
public:
    GlobalVar() = default;
    GlobalVar(const QString& name, const QVariant& value) : m_name(name), m_value(value) {}

    const QString& name() const { return m_name; }
    const QVariant& value() const { return m_value; }
    void setName(const QString& name) { m_name = name; }
    void setValue(const QVariant& value) { m_value = value; }

    bool operator==(const GlobalVar& other) const { return m_value == other.m_value && m_name == other.m_name; }
    bool operator!=(const GlobalVar& other) const { return !(*this == other); }

private:
    QString m_name;
    QVariant m_value;
};

}  // namespace pav

#endif
