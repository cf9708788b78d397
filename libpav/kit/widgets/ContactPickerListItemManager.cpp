#include "pavui/ContactPickerListItemManager.h"

#include "iface/ObservableMonitor.h"
#include "iface/WritableObservableValue.h"
#include "pav/AvatarManager.h"
#include "pav/Contact.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/UiServices.h"
#include "pavui/formatStatusLine.h"

namespace pavui {
namespace {

// Keeps one row in step with the contact it is handed.
class ContactListItemRenderer : public QObject {
public:
    ContactListItemRenderer(ContactPickerListItemManager::AvatarOf avatarOf, HighlightingListItem* row)
        : QObject(row),
          m_avatarOf(std::move(avatarOf)),
          m_row(row),
          m_uri(iface::WritableObservableValue<QString>::create(QString())) {
        setObjectName(QStringLiteral("renderer"));
        new iface::ObservableMonitor([this] { prv_showAvatar(); }, this, QString(), true);
    }

    void setData(const QVariant& data) {
        const pav::Contact contact = data.value<pav::Contact>();
        m_row->setTitle(contact.name());
        m_row->setDescription(formatStatusLine(contact.personalMessage(), contact.currentStatus(),
                                               contact.nowPlayingMessage(), contact.showBusy()),
                              false);
        m_row->setBusy(contact.showBusy());
        m_uri->set(contact.uri());  // an equal URI notifies no one
    }

private:
    void prv_showAvatar() {
        const QString uri = m_uri.get();
        if (uri.isEmpty() || !m_avatarOf) return;
        const QSharedPointer<wm::rillwork::Image> avatar = m_avatarOf(uri);
        if (avatar) m_row->setImage(*avatar);
    }

    ContactPickerListItemManager::AvatarOf m_avatarOf;
    HighlightingListItem* m_row;
    iface::WritableObservableValue<QString>::Handle m_uri;
};

}  // namespace

ContactPickerListItemManager::ContactPickerListItemManager(QSharedPointer<AllServices> services)
    : ContactPickerListItemManager(services->uiServices()->uiLayoutManager(), services->uiServices()->uiStyleManager(),
                                   [avatars = services->pavServices()->avatarManager()](const QString& uri) {
                                       return avatars->getAvatar(uri);
                                   }) {}

ContactPickerListItemManager::ContactPickerListItemManager(QSharedPointer<UILayoutManager> layout,
                                                           QSharedPointer<UIStyleManager> style, AvatarOf avatarOf)
    : m_layout(std::move(layout)), m_style(std::move(style)), m_avatarOf(std::move(avatarOf)) {}

ContactPickerListItemManager::~ContactPickerListItemManager() = default;

wm::rillwork::VisualNode* ContactPickerListItemManager::createItem(wm::rillwork::ListView*, const QString&) {
    auto* row = new HighlightingListItem(m_layout, m_style, true);
    auto* renderer = new ContactListItemRenderer(m_avatarOf, row);
    row->setAvatar([renderer](const QVariant& data) { renderer->setData(data); });
    return row;
}

void ContactPickerListItemManager::updateItem(wm::rillwork::ListView*, wm::rillwork::VisualNode* item, const QString&,
                                              const QVariantList&, const QVariant& data) {
    if (auto* row = qobject_cast<HighlightingListItem*>(item)) row->updateAvatar(data);
}

}  // namespace pavui
