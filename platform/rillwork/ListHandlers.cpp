#include "platform/rillwork/ListHandlers.h"

#include "platform/rillwork/Actions.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/detail/QmlList.h"

namespace wm::rillwork {

ListScrollStateHandler::Builder::Builder(ListView* list) : m_handler(new ListScrollStateHandler(list)) {}

ListView* ListScrollStateHandler::listView() const { return qobject_cast<ListView*>(parent()); }

void ListScrollStateHandler::setState(bool atBeginning, bool atEnd, bool scrolling, QVariantList const& firstVisible) {
    if (atBeginning != m_atBeginning) emit atBeginningChanged(m_atBeginning = atBeginning);
    if (atEnd != m_atEnd) emit atEndChanged(m_atEnd = atEnd);
    if (scrolling != m_scrolling) emit scrollingChanged(m_scrolling = scrolling);
    if (firstVisible != m_firstVisible) emit firstVisibleItemChanged(m_firstVisible = firstVisible);
}

MultiSelectHandler::MultiSelectHandler(QObject* parent) : QObject(parent), m_cancel(new ActionItem(this)) {
    m_cancel->setObjectName(QStringLiteral("multiSelectCancel"));
    m_cancel->setTitle(QStringLiteral("Cancel"));
    connect(m_cancel, &AbstractActionItem::triggered, this, &MultiSelectHandler::cancel);
}

void MultiSelectHandler::cancel() {
    if (auto* list = qobject_cast<ListView*>(parent())) list->clearSelection();
    setActive(false);
}

void MultiSelectHandler::addAction(AbstractActionItem* action) {
    if (!action || m_actions.contains(action)) return;
    action->setParent(this);
    m_actions.append(action);
}

void MultiSelectHandler::removeAllActions() {
    auto actions = std::move(m_actions);
    m_actions.clear();
    for (auto& action : actions) delete action.data();
}

AbstractActionItem* MultiSelectHandler::actionAt(int i) const {
    return i >= 0 && i < m_actions.size() ? m_actions[i] : nullptr;
}

QQmlListProperty<AbstractActionItem> MultiSelectHandler::actionList() {
    return detail::qmlList<MultiSelectHandler, AbstractActionItem, &MultiSelectHandler::addAction,
                           &MultiSelectHandler::actionCount, &MultiSelectHandler::actionAt>(this);
}

}  // namespace wm::rillwork
