// The item provider of a bubble list: names the item type of every message ("TextNoHeader",
// "Unknown", or the message type's key followed by "Incoming" or "Outgoing"), holds one provider
// per item type, creates the bubble of the message's type and direction, hands it its rows and
// relays the bubbles' user actions. The bubbles of the other message types register here as they
// come (registerBubble).
#ifndef PAVUI_MESSAGELISTITEMMANAGER_H
#define PAVUI_MESSAGELISTITEMMANAGER_H

#include "pavui/TypedItemManager.h"
#include "pavui/bubbles/BubbleElement.h"
#include "platform/rillwork/ListItems.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QVariant>

namespace pavui {

class AllServices;

class MessageListItemManager : public wm::rillwork::ListItemProvider {
    Q_OBJECT
public:
    // Creates bubbles of class T (T(services)) and gives each the rows of its items; data that is
    // no bubble row gives a default row.
    template <class T>
    class BasicMessageMgr : public wm::rillwork::ListItemProvider {
    public:
        explicit BasicMessageMgr(QSharedPointer<AllServices> services) : m_services(std::move(services)) {}
        wm::rillwork::VisualNode* createItem(wm::rillwork::ListView*, const QString&) override {
            return new T(m_services);
        }
        void updateItem(wm::rillwork::ListView*, wm::rillwork::VisualNode* listItem, const QString&,
                        const QVariantList&, const QVariant& data) override {
            if (auto* bubble = qobject_cast<T*>(listItem)) bubble->setData(BubbleElement::fromVariant(data));
        }

    private:
        QSharedPointer<AllServices> m_services;
    };

    explicit MessageListItemManager(QSharedPointer<AllServices> services, QObject* parent = nullptr);

    // messageType as pav::MessageType; the constructor names its types with showHeader true.
    static QString itemType(int messageType, bool incoming, bool showHeader);
    // The enumerator name of the type ("Text" …); empty for a value outside the enumeration.
    static QString messageTypeKey(int messageType);

    // Both directions of the message type, each with a provider of its own.
    template <class Incoming, class Outgoing = Incoming>
    void registerBubble(int messageType) {
        m_typed->put(itemType(messageType, true, true), new BasicMessageMgr<Incoming>(m_services));
        m_typed->put(itemType(messageType, false, true), new BasicMessageMgr<Outgoing>(m_services));
    }
    TypedItemManager* typedItemManager() const { return m_typed; }

    // Created bubbles let touches pass on to the list; bubble list controls are connected to
    // bubbleListControlUserAction.
    wm::rillwork::VisualNode* createItem(wm::rillwork::ListView* list, const QString& type) override;
    void updateItem(wm::rillwork::ListView* list, wm::rillwork::VisualNode* listItem, const QString& type,
                    const QVariantList& indexPath, const QVariant& data) override;

signals:
    void bubbleListControlUserAction(QVariant actionType, QVariant actionData);

private:
    QSharedPointer<AllServices> m_services;
    TypedItemManager* m_typed;
};

}  // namespace pavui

#endif
