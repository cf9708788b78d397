#include "pavui/invitations/RecommendedContactListItemRenderer.h"

#include "iface/ObservableMonitor.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/LocaleManager.h"
#include "pavui/deviceContacts.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Gestures.h"

#include <QtCore/QPointer>

namespace pavui {

RecommendedContactListItemRenderer::RecommendedContactListItemRenderer(HighlightingListItem* row)
    : RowRenderer(row), m_row(row) {
    auto* handler = new wm::rillwork::ContextMenuHandler(row);
    connect(handler, &wm::rillwork::ContextMenuHandler::populating, this,
            &RecommendedContactListItemRenderer::handleLongPressEvent);
    row->setContextMenuHandler(handler);
}

void RecommendedContactListItemRenderer::setData(const QVariant& element) {
    m_deviceContact = element.value<wm::pim::contacts::Contact>();
    prv_redraw();
}

void RecommendedContactListItemRenderer::prv_redraw() {
    m_row->setTitle(m_deviceContact.displayName());
    m_row->setDescription(m_deviceContact.displayCompanyName(), false);
    const QString photo = m_deviceContact.smallPhotoFilepath();
    m_row->setIconSource(photo.isEmpty() ? QUrl(QStringLiteral("asset:///images/defaultAvatar.png"))
                                         : QUrl::fromUserInput(photo));
    if (m_row->actionSetCount() > 0) {
        wm::rillwork::ActionSet* set = m_row->actionSetAt(0);
        set->setTitle(m_deviceContact.displayName());
        set->setSubtitle(m_deviceContact.displayCompanyName());
    }
}

void RecommendedContactListItemRenderer::handleLongPressEvent(wm::rillwork::ContextMenuShowingEvent*) {
    if (m_row->actionSetCount() > 0) return;
    auto* action = new wm::rillwork::ActionItem;
    action->setObjectName(QStringLiteral("openContactCardAction"));
    action->setImageSource(QUrl(QStringLiteral("file:///usr/share/icons/ic_open_contacts.png")));
    connect(action, &wm::rillwork::ActionItem::triggered, this, &RecommendedContactListItemRenderer::openContactCard);
    auto* set = new wm::rillwork::ActionSet;
    set->add(action);
    m_row->addActionSet(set);
    const QPointer<wm::rillwork::ActionItem> guarded = action;
    pro_monitor([guarded] {
        if (guarded) guarded->setTitle(tr("Open in Contacts"));
        LocaleManager::trackLocale();
    })->evaluate();
    prv_redraw();
}

void RecommendedContactListItemRenderer::openContactCard() {
    pavui::openContactCard(pinOfDeviceContact(m_deviceContact));
}

}  // namespace pavui
