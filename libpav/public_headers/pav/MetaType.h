// Elements into QVariants. A type's meta-type is registered, together with its equality (so that
// equal records make equal variants), the first time one of its elements goes into a QVariant.
#ifndef PAV_METATYPE_H
#define PAV_METATYPE_H

#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace pav {

template <class T>
int metaTypeId() {
    static const int st_id = [] {
        const int id = qMetaTypeId<T>();
        if constexpr (!QMetaTypeId2<T>::IsBuiltIn) {
            if (!QMetaType::hasRegisteredComparators(id)) QMetaType::registerEqualsComparator<T>();
        }
        return id;
    }();
    return st_id;
}

// The name the element type is registered under, e.g. "pav::Category".
template <class T>
QString metaTypeName() {
    return QString::fromLatin1(QMetaType::typeName(metaTypeId<T>()));
}

// A QVariant element goes out as it is; a QVariantMap as a map variant.
template <class T>
QVariant variantOf(const T& value) {
    metaTypeId<T>();
    return QVariant::fromValue(value);
}
inline QVariant variantOf(const QVariant& value) { return value; }

}  // namespace pav

#endif
