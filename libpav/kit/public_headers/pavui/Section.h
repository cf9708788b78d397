// One section of a sectioned data model: its elements in source order, the first shown as the
// header. Sections are identified by their model and header element.
#ifndef PAVUI_SECTION_H
#define PAVUI_SECTION_H

#include <QtCore/QList>
#include <QtCore/QMetaType>

#include <boost/functional/hash.hpp>

namespace pavui {

template <class T>
class SectionDataModel;

template <class T>
struct Section {
    SectionDataModel<T>* model = nullptr;
    QList<T> items;

    bool operator==(const Section& other) const {
        return model == other.model && items.isEmpty() == other.items.isEmpty() &&
               (items.isEmpty() || items.first() == other.items.first());
    }
    bool operator!=(const Section& other) const { return !(*this == other); }
};

template <class T>
std::size_t hash_value(const Section<T>& section) {
    return section.items.isEmpty() ? 0 : boost::hash<T>()(section.items.first());
}

}  // namespace pavui

// Registered as "pavui::Section<" + the element's meta-type name + ">", e.g.
// "pavui::Section<pavui::UpdatesElement>".
template <typename T>
struct QMetaTypeId<pavui::Section<T>> {
    enum { Defined = QMetaTypeId2<T>::Defined };
    static int qt_metatype_id() {
        static QBasicAtomicInt st_id = Q_BASIC_ATOMIC_INITIALIZER(0);
        if (const int id = st_id.loadAcquire()) return id;
        const QByteArray name =
            QByteArrayLiteral("pavui::Section<") + QMetaType::typeName(qMetaTypeId<T>()) + QByteArrayLiteral(">");
        // The dummy says "not yet registered" (as Qt's own declarations do); without it this recurses.
        const int id =
            qRegisterNormalizedMetaType<pavui::Section<T>>(name, reinterpret_cast<pavui::Section<T>*>(quintptr(-1)));
        st_id.storeRelease(id);
        return id;
    }
};

#endif
