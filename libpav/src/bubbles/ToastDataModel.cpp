#include "pavui/bubbles/ToastDataModel.h"

#include "pavui/AllServices.h"
#include "pavui/UILayoutManager.h"
#include "pavui/UiServices.h"

namespace pavui {

ToastDataModel::ToastDataModel(QSharedPointer<AllServices> services) : m_services(std::move(services)) {}

void ToastDataModel::add(const QString& conversationUri) {
    const int index = m_items.indexOf(conversationUri);
    if (index >= 0) {
        notifyItemUpdated(index);
        return;
    }
    const int limit = prv_limit();
    while (!m_items.isEmpty() && m_items.size() >= limit) removeAt(m_items.size() - 1);
    append(conversationUri);
}

void ToastDataModel::remove(const QString& conversationUri) { removeAt(m_items.indexOf(conversationUri)); }

int ToastDataModel::prv_limit() const {
    if (!m_services || !m_services->uiServices()) return 1;
    return qMax(1, m_services->uiServices()->uiLayoutManager()->maxConversationToasts());
}

}  // namespace pavui
