#include "pavui/TypedItemManager.h"

namespace pavui {

TypedItemManager& TypedItemManager::put(const QString& type, wm::rillwork::ListItemProvider* provider) {
    if (!provider) qFatal("pItemManager != NULL");
    reparent(provider);
    m_providers.insert(type, provider);
    return *this;
}

void TypedItemManager::reparent(wm::rillwork::ListItemProvider* provider) {
    if (!provider) qFatal("toReparent != NULL");
    if (!provider->parent()) provider->setParent(this);
}

wm::rillwork::VisualNode* TypedItemManager::createItem(wm::rillwork::ListView* list, const QString& type) {
    if (wm::rillwork::ListItemProvider* provider = providerFor(type)) return provider->createItem(list, type);
    return new wm::rillwork::StandardListItem;
}

void TypedItemManager::updateItem(wm::rillwork::ListView* list, wm::rillwork::VisualNode* listItem, const QString& type,
                                  const QVariantList& indexPath, const QVariant& data) {
    if (wm::rillwork::ListItemProvider* provider = providerFor(type))
        provider->updateItem(list, listItem, type, indexPath, data);
}

}  // namespace pavui
