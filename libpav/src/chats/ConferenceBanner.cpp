#include "pavui/chats/ConferenceBanner.h"

#include "iface/LazyTransformedObservableListImpl.h"
#include "iface/ObservableMonitor.h"
#include "pav/AvatarManager.h"
#include "pav/ContactManager.h"
#include "pav/Conversation.h"
#include "pav/ConversationManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/createFromAsset.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Image.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"

#include <QtCore/QCoreApplication>

namespace pavui {

namespace {

using ImagePtr = QSharedPointer<wm::rillwork::Image>;

class ConferenceListItemManager : public wm::rillwork::ListItemProvider {
public:
    using wm::rillwork::ListItemProvider::ListItemProvider;

    wm::rillwork::VisualNode* createItem(wm::rillwork::ListView*, const QString&) override {
        return createFromAsset(QStringLiteral("ConferenceListCell.qml"));
    }

    void updateItem(wm::rillwork::ListView*, wm::rillwork::VisualNode* item, const QString&, const QVariantList&,
                    const QVariant& data) override {
        auto* avatar = item ? item->findChild<wm::rillwork::ImageView*>(QStringLiteral("avatar")) : nullptr;
        if (!avatar) return;
        const ImagePtr image = data.toMap().value(QStringLiteral("avatar")).value<ImagePtr>();
        avatar->setImage(image ? *image : wm::rillwork::Image());
    }
};

}  // namespace

ConferenceBanner::ConferenceBanner(const QString& conversationUri, const PageContext& context,
                                   OpenProfileCallback openProfile, wm::rillwork::Container* parent)
    : wm::rillwork::CustomControl(parent),
      m_participants(iface::WritableList<QString>::create()),
      m_navigationContext(context.navigation),
      m_activityContext(context.activity),
      m_services(context.services),
      m_openProfile(std::move(openProfile)) {
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    QSharedPointer<pav::AvatarManager> avatars = pav ? pav->avatarManager() : nullptr;
    QSharedPointer<pav::ContactManager> contacts = pav ? pav->contactManager() : nullptr;
    m_members = iface::lazyTransform<QString, QMap<QString, QVariant>>(
        iface::ObservableList<QString>(m_participants.data()), [avatars, contacts](const QString& uri) {
            QMap<QString, QVariant> row;
            // Reading the contact follows its record, so a new avatar redraws the row.
            if (contacts) contacts->contact(uri);
            row.insert(QStringLiteral("avatar"), QVariant::fromValue(avatars ? avatars->getAvatar(uri) : ImagePtr()));
            row.insert(QStringLiteral("participantUri"), uri);
            return row;
        });
    setRoot(createFromAsset(QStringLiteral("ConferenceBanner.qml")));
    if (auto* list = findChild<wm::rillwork::ListView*>(QStringLiteral("conferenceMembers"))) {
        list->setDataModel(new pav::DataModelAdapter<QMap<QString, QVariant>>(m_members, list));
        list->setListItemProvider(new ConferenceListItemManager(list));
        connect(list, &wm::rillwork::ListView::triggered, this, &ConferenceBanner::handleContactTriggered);
    }
    const QSharedPointer<AllServices> bound = m_services;
    m_monitor = new iface::ObservableMonitor([this, conversationUri, bound] { updateMembers(conversationUri, bound); },
                                             this, QString(), true);
}

ConferenceBanner::~ConferenceBanner() = default;

void ConferenceBanner::updateMembers(const QString& conversationUri, const QSharedPointer<AllServices>& services) {
    const QSharedPointer<pav::PAVServices> pav = services ? services->pavServices() : nullptr;
    const QStringList uris =
        pav ? pav->conversationManager()->conversation(conversationUri).participants() : QStringList();
    m_participants->replaceAll(uris);
    if (auto* count = findChild<wm::rillwork::Label*>(QStringLiteral("numMembers")))
        count->setText(uris.size() <= 99 ? QString::number(uris.size())
                                         : QCoreApplication::translate("pavui::ConferenceBanner", "99+"));
}

void ConferenceBanner::handleContactTriggered(QVariantList indexPath) {
    PAV_USER_EVENT("Contact triggered");
    if (indexPath.isEmpty()) return;
    const QString uri = m_members.at(indexPath.first().toInt()).value(QStringLiteral("participantUri")).toString();
    if (uri.isEmpty()) return;
    if (m_openProfile)
        m_openProfile(PageContext{m_navigationContext, m_activityContext, m_services}, ViewProfileParams(uri, false));
    if (auto* list = findChild<wm::rillwork::ListView*>(QStringLiteral("conferenceMembers"))) list->clearSelection();
}

}  // namespace pavui
