#include "pavui/bubbles/DecoratedMessageList.h"

#include <cstdlib>

namespace pavui {

namespace {

const qint64 st_runSeconds = 300;

}  // namespace

DecoratedMessageList::DecoratedMessageList(const Messages& messages)
    : m_messages(messages),
      m_adapter(
          messages.data(), [this](int i) { prv_added(i); }, [this](int i) { prv_updated(i); },
          [this](int i) { prv_removed(i); },
          [this](const iface::ObservableListBase::Mapper& mapper) { notifyItemsChanged(mapper); }) {}

DecoratedMessageList::Handle DecoratedMessageList::create(const Messages& messages) {
    return Handle(new DecoratedMessageList(messages));
}

bool DecoratedMessageList::sameRun(const pav::Message& a, const pav::Message& b) {
    if (a.type() == pav::MessageType::Unknown || b.type() == pav::MessageType::Unknown) return true;
    if (a.type() != b.type() || a.type() != pav::MessageType::Text) return false;
    return a.senderUri() == b.senderUri() && a.incoming() == b.incoming() &&
           std::llabs(a.timestamp() - b.timestamp()) < st_runSeconds;
}

int DecoratedMessageList::size() const { return m_messages.size(); }

DecoratedMessage DecoratedMessageList::at(int index) const {
    const int n = m_messages.size();
    if (index < 0 || index >= n) return DecoratedMessage();
    const pav::Message message = m_messages.at(index);
    const bool first = index < 1 || !sameRun(m_messages.at(index - 1), message);
    const bool last = index >= n - 1 || !sameRun(message, m_messages.at(index + 1));
    const MessageSection::Type section = first ? (last ? MessageSection::Full : MessageSection::Top)
                                               : (last ? MessageSection::Bottom : MessageSection::Middle);
    return DecoratedMessage(message, section);
}

QString DecoratedMessageList::className() const {
    return m_messages->className() + QStringLiteral(" -> DecoratedMessageList");
}

void DecoratedMessageList::prv_updateWithin(int index) {
    if (index >= 0 && index < m_messages->size()) notifyItemUpdated(index);
}

void DecoratedMessageList::prv_added(int index) {
    const Handle keep(this);
    notifyItemAdded(index);
    prv_updateWithin(index - 1);
    prv_updateWithin(index + 1);
}

void DecoratedMessageList::prv_updated(int index) {
    const Handle keep(this);
    notifyItemUpdated(index);
    prv_updateWithin(index - 1);
    prv_updateWithin(index + 1);
}

void DecoratedMessageList::prv_removed(int index) {
    const Handle keep(this);
    notifyItemRemoved(index);
    if (index < 0) return;
    prv_updateWithin(index - 1);
    prv_updateWithin(index);
}

}  // namespace pavui
