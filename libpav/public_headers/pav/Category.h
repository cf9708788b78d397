// A contact category as the list "category" carries it: {"canDelete", "id", "name"}.
#ifndef PAV_CATEGORY_H
#define PAV_CATEGORY_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"

#include <QtCore/QMetaType>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <cstddef>

namespace pav {

class Category {
public:
    Category() = default;
    Category(int id, const QString& name, bool canDelete) : m_id(id), m_name(name), m_canDelete(canDelete) {}

    int id() const { return m_id; }
    const QString& name() const { return m_name; }
    bool canDelete() const { return m_canDelete; }

    bool operator==(const Category& other) const {
        return m_id == other.m_id && m_name == other.m_name && m_canDelete == other.m_canDelete;
    }
    bool operator!=(const Category& other) const { return !(*this == other); }

private:
    friend void fromJson(Category& record, const iface::JsonReaderAttribute& element);
    friend void toJson(const Category& record, const QSharedPointer<JsonWriter>& object);

    int m_id = 0;
    QString m_name;
    bool m_canDelete = false;
};

// Takes the members present with their JSON type.
void fromJson(Category& record, const iface::JsonReaderAttribute& element);
void toJson(const Category& record, const QSharedPointer<JsonWriter>& object);
inline int recordKey(const Category& record) { return record.id(); }
// By the id, so that equal categories hash alike.
inline std::size_t hash_value(const Category& record) { return std::size_t(record.id()); }

}  // namespace pav

Q_DECLARE_METATYPE(pav::Category)

#endif
