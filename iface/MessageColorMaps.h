// Maps of the chat lists: a colour index (0..9, -1 for none) per incoming message's sender,
// handed out in the order senders are first asked for, and the message part of a decorated one.
// M needs incoming() and senderUri().
#ifndef IFACE_MESSAGECOLORMAPS_H
#define IFACE_MESSAGECOLORMAPS_H

#include "iface/ComputedMap.h"
#include "iface/ObservableListImpl.h"

#include <QtCore/QMap>

namespace iface {

// Sender to colour index; indexes once given are kept, the eleventh sender shares 0.
class SenderColorIndex {
public:
    static constexpr int st_colors = 10;
    int indexOf(const QString& senderUri) {
        auto it = m_indexes.constFind(senderUri);
        if (it != m_indexes.cend()) return it.value();
        const int index = m_next;
        m_indexes.insert(senderUri, index);
        m_next = (m_next + 1) % st_colors;
        return index;
    }

private:
    QMap<QString, int> m_indexes;
    int m_next = 0;
};

// Group chats: a plain map that observes nothing and never notifies.
template <class M>
class MessageToIncomingMessageColorIndexMap : public BaseMap<M, int> {
public:
    static ObservableMap<M, int> create() {
        return ObservableMap<M, int>(new MessageToIncomingMessageColorIndexMap, QStringLiteral(""));
    }
    int value(const M& message) override { return message.incoming() ? m_colors.indexOf(message.senderUri()) : -1; }
    QString className() const override { return QStringLiteral("MessageToIncomingMessageColorIndexMap"); }

private:
    SenderColorIndex m_colors;
};

// One-to-one and conference chats: only a conference colours its senders. The conference test
// reads the conversation through observables, so a change of it makes every colour be re-read.
template <class M>
class MessageToColorMap : public ComputedMap<M, int> {
public:
    explicit MessageToColorMap(boost::function<bool()> isConference) : m_isConference(std::move(isConference)) {}
    static ObservableMap<M, int> create(boost::function<bool()> isConference) {
        return ObservableMap<M, int>(new MessageToColorMap(std::move(isConference)), QStringLiteral(""));
    }
    int value(const M& message) override {
        if (!message.incoming() || !m_isConference()) return -1;
        return m_colors.indexOf(message.senderUri());
    }

private:
    boost::function<bool()> m_isConference;
    SenderColorIndex m_colors;
};

// The message part of a decorated message (D::message()); never notifies.
template <class D, class M>
class DecoratedMessageToMessageMap : public BaseMap<D, M> {
public:
    static ObservableMap<D, M> create() {
        return ObservableMap<D, M>(new DecoratedMessageToMessageMap, QStringLiteral(""));
    }
    M value(const D& decorated) override { return decorated.message(); }
    QString className() const override { return QStringLiteral("DecoratedMessageToMessageMap"); }
};

// The last message of a list, an empty one for an empty list; the size read is recorded too.
template <class M>
M lastMessage(const ObservableList<M, ObservableListImpl<M>>& list) {
    const int n = list.size();
    return n > 0 ? list.at(n - 1) : M();
}

}  // namespace iface

#endif
