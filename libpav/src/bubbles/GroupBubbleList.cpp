#include "pavui/bubbles/GroupBubbleList.h"

#include "iface/CompositeMap.h"
#include "iface/GetterMap.h"
#include "iface/LazyTransformedObservableListImpl.h"
#include "iface/MessageColorMaps.h"
#include "iface/TableMap.h"
#include "pav/Log.h"
#include "pavui/AllServices.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/bubbles/BubbleList.h"
#include "pavui/bubbles/DecoratedMessageList.h"
#include "pavui/bubbles/GroupMessageListItemManager.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListView.h"

namespace pavui {

namespace {

using Key = DecoratedMessage;

iface::ObservableMap<Key, GroupBubbleElement> prv_rowMap(const GroupBubbleList::SenderContacts& senderContacts) {
    const auto message = iface::DecoratedMessageToMessageMap<Key, pav::Message>::create();
    auto table = iface::TableMap<Key, GroupBubbleElement>::create();
    table
        ->addColumn<0>(iface::CompositeMap<Key, pav::Message, int>::create(
            message, iface::MessageToIncomingMessageColorIndexMap<pav::Message>::create()))
        ->addColumn<1>(iface::CompositeMap<Key, pav::Message, pav::GroupContact>::create(message, senderContacts))
        ->addColumn<2>(message)
        ->addColumn<3>(
            iface::GetterValueTypeMapWrapper<Key, MessageSection::Type>::getterMap(&DecoratedMessage::section));
    return table;
}

}  // namespace

GroupBubbleList::GroupBubbleList(const Messages& messages, const SenderContacts& senderContacts,
                                 QSharedPointer<AllServices> services, QObject* parent)
    : wm::rillwork::CustomControl(parent) {
    m_rows = iface::LazyTransformedObservableListImpl<Key, GroupBubbleElement>::create(
        DecoratedMessageList::create(messages), prv_rowMap(senderContacts));
    bool sticks = false;
    m_listView = createBubbleListView(20, &sticks);
    m_listView->setDataModel(new pav::DataModelAdapter<GroupBubbleElement>(m_rows, this));
    m_listView->setListItemProvider(new GroupMessageListItemManager(services));
    if (!sticks) {
        scrollToEnd(wm::rillwork::ScrollAnimation::Default);
        m_scrollStateHandler = wm::rillwork::ListScrollStateHandler::Builder(m_listView);
        connect(m_scrollStateHandler, &wm::rillwork::ListScrollStateHandler::atEndChanged, this,
                &GroupBubbleList::onAtEndChanged);
    }
    setRoot(m_listView);
}

void GroupBubbleList::scrollToEnd(int animation) {
    m_listView->scrollToPosition(wm::rillwork::ScrollPosition::End, animation);
}

QString GroupBubbleList::conversationText() const {
    QString text;
    const int n = m_rows->size();
    for (int i = 0; i < n; ++i) {
        const GroupBubbleElement row = m_rows->at(i);
        text += tr("%1: %2\n").arg(row.sender.name(), row.message.text());
    }
    return text;
}

void GroupBubbleList::onAtEndChanged(bool atEnd) {
    PAV_USER_EVENT("onAtEndChanged");
    if (m_scrollStateHandler && !m_scrollStateHandler->isScrolling() && !atEnd)
        scrollToEnd(wm::rillwork::ScrollAnimation::Default);
}

}  // namespace pavui
