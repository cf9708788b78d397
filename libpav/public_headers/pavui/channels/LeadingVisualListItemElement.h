// A row of a list headed by a leading visual: the leading row itself (default, or made from an
// int) or one data element.
#ifndef PAVUI_LEADINGVISUALLISTITEMELEMENT_H
#define PAVUI_LEADINGVISUALLISTITEMELEMENT_H

#include <QtCore/QMetaType>
#include <QtCore/QVariant>

namespace pavui {

template <class E>
struct LeadingVisualListItemElement {
    E element;
    bool isLeadingVisual = true;

    LeadingVisualListItemElement() = default;
    explicit LeadingVisualListItemElement(int) {}
    explicit LeadingVisualListItemElement(const E& data) : element(data), isLeadingVisual(false) {}

    bool operator==(const LeadingVisualListItemElement& other) const {
        return isLeadingVisual == other.isLeadingVisual && element == other.element;
    }
    bool operator!=(const LeadingVisualListItemElement& other) const { return !(*this == other); }

    // The element a variant holds; the leading element for a variant of any other type.
    static LeadingVisualListItemElement fromVariant(const QVariant& data) {
        const int id = qMetaTypeId<LeadingVisualListItemElement>();
        return data.userType() == id ? *static_cast<const LeadingVisualListItemElement*>(data.constData())
                                     : LeadingVisualListItemElement();
    }
};

}  // namespace pavui

// Registered as "pavui::LeadingVisualListItemElement<" + the element's meta-type name + ">".
template <typename E>
struct QMetaTypeId<pavui::LeadingVisualListItemElement<E>> {
    enum { Defined = QMetaTypeId2<E>::Defined };
    static int qt_metatype_id() {
        using Element = pavui::LeadingVisualListItemElement<E>;
        static QBasicAtomicInt st_id = Q_BASIC_ATOMIC_INITIALIZER(0);
        if (const int id = st_id.loadAcquire()) return id;
        const QByteArray name = QByteArrayLiteral("pavui::LeadingVisualListItemElement<") +
                                QMetaType::typeName(qMetaTypeId<E>()) + QByteArrayLiteral(">");
        // The dummy says "not yet registered", as in Qt's own declarations.
        const int id = qRegisterNormalizedMetaType<Element>(name, reinterpret_cast<Element*>(quintptr(-1)));
        st_id.storeRelease(id);
        return id;
    }
};

#endif
