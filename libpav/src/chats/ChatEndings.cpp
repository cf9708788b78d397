#include "pavui/chats/ChatEndings.h"

#include "pavui/ChatsPageElement.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/ListView.h"

#include <utility>

namespace pavui {

ChatEndings::ChatEndings(wm::rillwork::ListView* list, QObject* parent) : QObject(parent), m_list(list) {}

void ChatEndings::add(const QStringList& uris, const QStringList& removed, std::function<void()> tell) {
    const QSet<QString> ended(uris.begin(), uris.end());
    for (auto it = m_endings.begin(); it != m_endings.end();)
        it = it->uris.intersects(ended) ? m_endings.erase(it) : it + 1;
    m_endings.append(Ending{ended, QSet<QString>(removed.begin(), removed.end()), std::move(tell)});
    prv_check();
}

std::function<void()> ChatEndings::removedBy(const QString& uri) {
    return [self = QPointer<ChatEndings>(this), uri] {
        if (!self) return;
        for (Ending& ending : self->m_endings) ending.removing.remove(uri);
        self->prv_check();
    };
}

void ChatEndings::prv_check() {
    using wm::rillwork::DataModel;
    DataModel* model = m_list ? m_list->dataModel() : nullptr;
    if (model != m_followed) {
        if (m_followed) disconnect(m_followed, nullptr, this, nullptr);
        m_followed = model;
        // The list's rows change as the model says; a new model comes with its own rows.
        if (model) {
            for (auto signal : {&DataModel::itemAdded, &DataModel::itemRemoved, &DataModel::itemUpdated})
                connect(model, signal, this, &ChatEndings::prv_check);
            connect(model, &DataModel::itemsChanged, this, &ChatEndings::prv_check);
        }
    }
    if (m_endings.isEmpty()) return;
    const QSet<QString> listed = prv_listed();
    QList<std::function<void()>> told;
    for (auto it = m_endings.begin(); it != m_endings.end();) {
        if (it->removing.isEmpty() && !it->uris.intersects(listed)) {
            told << it->tell;
            it = m_endings.erase(it);
        } else {
            ++it;
        }
    }
    for (const std::function<void()>& tell : told) tell();
}

QSet<QString> ChatEndings::prv_listed() const {
    QSet<QString> uris;
    wm::rillwork::DataModel* model = m_followed;
    if (!model) return uris;
    for (int i = 0, n = model->childCount(QVariantList()); i < n; ++i)
        uris << chatsPageElementOf(model->data({i})).uri();
    return uris;
}

}  // namespace pavui
