// An item provider that hands each item type to the provider registered for it; types without
// one get an empty standard list item and no updates. Registered providers without a parent
// become its children; a type registered again takes the new provider.
#ifndef PAVUI_TYPEDITEMMANAGER_H
#define PAVUI_TYPEDITEMMANAGER_H

#include "platform/rillwork/ListItems.h"

#include <QtCore/QMap>

namespace pavui {

class TypedItemManager : public wm::rillwork::ListItemProvider {
    Q_OBJECT
public:
    explicit TypedItemManager(QObject* parent = nullptr) : wm::rillwork::ListItemProvider(parent) {}

    // A null provider stops the program ("pItemManager != NULL"). Returns this manager.
    TypedItemManager& put(const QString& type, wm::rillwork::ListItemProvider* provider);
    // Adopts a parentless provider; a null one stops the program ("toReparent != NULL").
    void reparent(wm::rillwork::ListItemProvider* provider);
    // Null when none is registered.
    wm::rillwork::ListItemProvider* providerFor(const QString& type) const { return m_providers.value(type); }

    wm::rillwork::VisualNode* createItem(wm::rillwork::ListView* list, const QString& type) override;
    void updateItem(wm::rillwork::ListView* list, wm::rillwork::VisualNode* listItem, const QString& type,
                    const QVariantList& indexPath, const QVariant& data) override;

private:
    QMap<QString, wm::rillwork::ListItemProvider*> m_providers;
};

}  // namespace pavui

#endif
