#include "pavui/RowActionHandler.h"

#include "iface/ObservableMonitor.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Control.h"
#include "platform/rillwork/Gestures.h"

#include <QtCore/QUrl>

namespace pavui {

namespace {

wm::rillwork::AbstractActionItem* prv_newAction(RowActionHandler::Action::Kind kind) {
    switch (kind) {
    case RowActionHandler::Action::Delete: return new wm::rillwork::DeleteActionItem;
    case RowActionHandler::Action::MultiSelect: return new wm::rillwork::MultiSelectActionItem;
    case RowActionHandler::Action::Plain: break;
    }
    return new wm::rillwork::ActionItem;
}

}  // namespace

RowActionHandler::RowActionHandler(wm::rillwork::Control* row)
    : QObject(row),
      m_titleMonitor(iface::ObservableMonitor::create([this] { writeTitles(); }, this, QString(), false)) {
    if (!row) return;
    auto* menu = new wm::rillwork::ContextMenuHandler(row);
    connect(menu, &wm::rillwork::ContextMenuHandler::populating, this, &RowActionHandler::onContextMenuShowing);
    connect(menu, &wm::rillwork::ContextMenuHandler::visualStateChanged, this, &RowActionHandler::onVisualStateChanged);
    row->setContextMenuHandler(menu);
}

void RowActionHandler::updateTitles() { m_titleMonitor->evaluate(); }

void RowActionHandler::onVisualStateChanged(wm::rillwork::ContextMenuVisualState::Type) {}

wm::rillwork::Control* RowActionHandler::pro_row() const { return qobject_cast<wm::rillwork::Control*>(parent()); }

bool RowActionHandler::pro_buildMenu(const QVector<Action>& actions) {
    wm::rillwork::Control* row = pro_row();
    if (!row || row->actionSetCount() > 0) return false;
    auto* set = new wm::rillwork::ActionSet;
    for (const Action& entry : actions) {
        wm::rillwork::AbstractActionItem* action = prv_newAction(entry.kind);
        action->setObjectName(QLatin1String(entry.objectName));
        if (entry.image) action->setImageSource(QUrl(QLatin1String(entry.image)));
        connect(action, &wm::rillwork::AbstractActionItem::triggered, this, entry.slot);
        set->add(action);
    }
    row->addActionSet(set);
    return true;
}

}  // namespace pavui
