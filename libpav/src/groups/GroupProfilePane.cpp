#include "pavui/groups/GroupProfilePane.h"

#include "iface/MapUtil.h"
#include "iface/ObservableMonitor.h"
#include "iface/RunUntilTrue.h"
#include "pav/ContactManager.h"
#include "pav/Conversation.h"
#include "pav/ConversationManager.h"
#include "pav/GlobalsManager.h"
#include "pav/GroupContactManager.h"
#include "pav/GroupEventsManager.h"
#include "pav/GroupGlobalsManager.h"
#include "pav/GroupListsManager.h"
#include "pav/GroupManager.h"
#include "pav/GroupPicturesManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pav/RandomUtil.h"
#include "pav/UserUri.h"
#include "pavui/AllServices.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/EditableLabel.h"
#include "pavui/LocaleManager.h"
#include "pavui/ProfileBannerForGroup.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/SmartTextArea.h"
#include "pavui/SmartTextField.h"
#include "pavui/UIStyleManager.h"
#include "pavui/UiServices.h"
#include "pavui/groups/GroupIconPicker.h"
#include "pavui/groups/GroupProfileUpdateListItem.h"
#include "pavui/groups/groupUpdateOpeners.h"
#include "pavui/listSupport.h"
#include "pavui/registerMultimediaTypes.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Color.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Events.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/QmlDocument.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/TextStyle.h"
#include "platform/rillwork/multimedia/Camera.h"

#include <stdexcept>

namespace pavui {

namespace {

const int st_submitKey = 7;
const quint32 st_noDescriptionColor = 0xFF555555;

using Update = pav::GroupTimelineUpdateElement;

}  // namespace

GroupProfilePane::GroupProfilePane(const PageContext& context, QString groupUri,
                                   QSharedPointer<GroupProfilePaneCallbacks> callbacks)
    : GroupActivity(context.services->groupManager(), groupUri, context.navigation, context.activity, false, true),
      m_callbacks(std::move(callbacks)),
      m_groupManager(context.services->groupManager()),
      m_services(context.services),
      m_pendingInvitations(new iface::ObservableListImpl<pav::PendingContact>) {
    if (!m_callbacks || !m_callbacks->createGroupBanner || !m_callbacks->conversationPage)
        throw std::bad_function_call();
    m_rowCallbacks.reset(new GroupMemberListItemCallbacks(*m_callbacks));
    m_group = m_groupManager->group(groupUri);

    // The members at once; both list views once the groups service has told the user's own URI.
    const auto contacts = m_groupManager->groupContactManager();
    const auto globals = m_groupManager->groupGlobalsManager();
    GroupProfileLists::Sources sources;
    sources.members = contacts->memberContacts(groupUri);
    sources.selfUri = [globals] { return globals->selfUri(); };
    const QSharedPointer<pav::GroupManager> groups = m_groupManager;
    sources.updates = [groups, groupUri] {
        return iface::ObservableList<Update>(groups->groupUpdates(groupUri).data());
    };
    sources.bound = [this] {
        prv_setUpMemberList();
        prv_setUpUpdateList();
    };
    m_lists = new GroupProfileLists(sources, LocaleManager::instance(), this);

    wm::rillwork::QmlDocument* document = QmlDocumentMgr::createDocument(QStringLiteral("GroupProfilePane.qml"), this);
    document->setContextProperty(QStringLiteral("gpp"), this);
    QObject* root = document->createRootObject();
    m_page = qobject_cast<wm::rillwork::Page*>(root);
    if (root && !m_page) delete root;

    if (auto* bannerContainer = prv_child<wm::rillwork::Container>("profileBannerContainer")) {
        if (ProfileBannerForGroup* banner = m_callbacks->createGroupBanner(this->navigationContext(), groupUri)) {
            banner->setObjectName(QStringLiteral("groupProfileBanner"));
            m_avatar = banner->findChild<wm::rillwork::ImageView*>(QStringLiteral("avatar"));
            // The profile's own banner opens no profile; it stays enabled, as what lies under a
            // disabled control takes no touch and its picture must (an administrator changes it there).
            QObject::disconnect(banner, &wm::rillwork::VisualNode::touch, banner, &ProfileBannerForGroup::onTouch);
            banner->setDescriptionVisible(false);
            bannerContainer->insert(-1, banner);
        }
        if (auto* descContainer = prv_child<wm::rillwork::Container>("descContainer")) {
            m_description = new SmartTextField([](const QString&) { return false; }, textBounds::groupDescription,
                                               descContainer, wm::system::SystemUiPosition::MiddleCenter, false);
            m_description->setObjectName(QStringLiteral("groupDescriptionTextArea"));
            descContainer->add(m_description);
            m_description->setText(m_group.description());
            if (auto* input = m_description->input()) {
                input->setSubmitKey(st_submitKey);
                connect(input, &wm::rillwork::TextInputProperties::submitted, this,
                        qOverload<>(&GroupProfilePane::onGroupDescriptionChanged));
            }
            connect(m_description.data(), &SmartTextField::textChanged, this,
                    qOverload<QString>(&GroupProfilePane::onGroupDescriptionChanged));
            const bool admin = m_group.isAdmin();
            if (auto* label = prv_child<wm::rillwork::Control>("descLabelContainer")) label->setVisible(!admin);
            m_description->setVisible(admin);
        }
        if (m_avatar)
            connect(m_avatar.data(), &wm::rillwork::VisualNode::touch, this, &GroupProfilePane::selectGroupIcon);
    }

    m_cookie = QString::number(pav::RandomUtil::random64());
    connect(m_groupManager.data(), &pav::GroupManager::qrCodeToDisplayResponded, this,
            &GroupProfilePane::displayBarcode);
    m_groupManager->requestQRCode(groupUri, m_cookie);

    if (auto* segments = prv_child<wm::rillwork::SegmentedControl>("segments")) {
        connect(segments, &wm::rillwork::OptionList::selectedIndexChanged, this, &GroupProfilePane::segmentChanged);
        segments->setSelectedIndex(m_segment);
    }

    registerMultimediaTypes();
    m_barcodeSheet = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Sheet>(
        QStringLiteral("asset:///GroupBarcodeSheet.qml"), this);
    if (m_barcodeSheet) {
        connect(m_barcodeSheet.data(), &wm::rillwork::AbstractDialog::opened, this, &GroupProfilePane::onBarcodeShown);
        connect(m_barcodeSheet.data(), &wm::rillwork::AbstractDialog::closed, this, &GroupProfilePane::onBarcodeHidden);
        if (auto* show = prv_child<wm::rillwork::AbstractActionItem>("showBarcodeSheet"))
            connect(show, &wm::rillwork::AbstractActionItem::triggered, m_barcodeSheet.data(),
                    &wm::rillwork::AbstractDialog::open);
    }

    m_groupManager->clearSplatUpdate(groupUri);
    iface::ObservableMonitor::create([this] { prv_refresh(); }, this, QString(), true);
}

GroupProfilePane::~GroupProfilePane() {
    if (m_inviteSheet) {
        // An open sheet goes when the user closes it.
        if (m_inviteSheet->isOpened())
            connect(m_inviteSheet.data(), &wm::rillwork::AbstractDialog::closed, m_inviteSheet.data(),
                    &QObject::deleteLater);
        else
            delete m_inviteSheet.data();
    }
    // The rows go before the lists they read.
    for (const char* name : {"membersListView", "updatesListView"})
        if (auto* list = prv_child<wm::rillwork::ListView>(name)) list->resetDataModel();
    if (auto* list = prv_child<wm::rillwork::ListView>("membersListView")) list->setListItemTypeMapper(nullptr);
    if (m_page && !m_page->parent()) delete m_page.data();
}

template <class T>
T* GroupProfilePane::prv_child(const char* name) const {
    return m_page ? m_page->findChild<T*>(QLatin1String(name)) : nullptr;
}

GroupMembers GroupProfilePane::members() const { return m_lists->members(); }

iface::ObservableList<pav::GroupTimelineUpdateElement> GroupProfilePane::updates() const { return m_lists->updates(); }

void GroupProfilePane::handleGroupDeleted() { PAV_USER_EVENT("handleGroupDeleted"); }

QString GroupProfilePane::memberItemType(const QVariant& data) const {
    const auto record = iface::MapUtil::variantTo<pav::GroupMemberContact>(data);
    return record.member().uri() == m_lists->selfUri() ? QStringLiteral("Self") : QStringLiteral("Contact");
}

void GroupProfilePane::prv_setUpMemberList() {
    auto* list = prv_child<wm::rillwork::ListView>("membersListView");
    if (!list) return;
    list->setListItemProvider(new GroupProfileMemberListItemManager(m_services, navigationContext(), activityContext(),
                                                                    m_rowCallbacks, m_group));
    list->setDataModel(new pav::DataModelAdapter<pav::GroupMemberContact>(m_lists->members(), this));
    m_memberTypes.reset(
        createItemTypeMapper([this](const QVariant& data, const QVariantList&) { return memberItemType(data); }));
    list->setListItemTypeMapper(m_memberTypes.get());
    connect(list, &wm::rillwork::ListView::triggered, this, &GroupProfilePane::memberSelected);
}

void GroupProfilePane::prv_setUpUpdateList() {
    auto* list = prv_child<wm::rillwork::ListView>("updatesListView");
    if (!list) return;
    list->setListItemProvider(
        new GroupProfileUpdateListItemManager(m_services, navigationContext(), activityContext(), groupUri()));
    list->setDataModel(new pav::DataModelAdapter<Update>(m_lists->updates(), this));
    connect(list, &wm::rillwork::ListView::triggered, this, &GroupProfilePane::updateSelected);
}

void GroupProfilePane::prv_refresh() {
    m_pendingInvitations = m_services->pavServices()->requestManager()->pendingContacts(2);
    if (auto* segments = prv_child<wm::rillwork::SegmentedControl>("segments")) {
        const QString texts[] = {tr("Details"), tr("Updates"), tr("Members")};
        for (int i = 0; i < 3; ++i)
            if (wm::rillwork::Option* option = segments->at(i)) option->setText(texts[i]);
    }
    if (prv_child<wm::rillwork::Container>("infoContainer") && m_segment >= 0 && m_segment <= 2) {
        if (auto* updates = prv_child<wm::rillwork::Control>("updatesListView")) updates->setVisible(m_segment == 1);
        if (auto* details = prv_child<wm::rillwork::Control>("descContainer")) details->setVisible(m_segment == 0);
        if (auto* members = prv_child<wm::rillwork::Control>("membersView")) members->setVisible(m_segment == 2);
    }
    m_group = m_groupManager->group(groupUri());
    const QString iconPath = pav::GroupManager::groupIconPath(m_group);
    if (auto* avatar = prv_child<wm::rillwork::ImageView>("avatar"))
        avatar->setImageSource(iconPath.startsWith('/') ? QUrl::fromLocalFile(iconPath) : QUrl(iconPath));
    if (m_page) m_page->setProperty("numberOfMembersStr", tr("%1").arg(m_lists->members().size()));

    const bool admin = m_group.isAdmin();
    if (m_description) {
        m_description->setVisible(admin);
        if (admin) m_description->setHintText(tr("Enter Description"));
    }
    if (auto* labelContainer = prv_child<wm::rillwork::Control>("descLabelContainer"))
        labelContainer->setVisible(!admin);
    if (auto* label = prv_child<wm::rillwork::Label>("descLabel"); label && !admin) {
        // The description is a member's text: never markup.
        label->setTextFormat(wm::rillwork::TextFormat::Plain);
        if (!m_group.description().isEmpty()) {
            label->setText(m_group.description());
            label->textStyle()->setColor(m_services->uiServices()->uiStyleManager()->primaryTextColor());
        } else {
            label->setText(tr("No Description"));
            label->textStyle()->setColor(wm::rillwork::Color::fromARGB(st_noDescriptionColor));
        }
    }
    if (m_sentDescription == m_group.description()) m_sentDescription.clear();
    LocaleManager::trackLocale();
}

void GroupProfilePane::segmentChanged(int selectedIndex) {
    PAV_USER_EVENT("segmentChanged");
    m_segment = selectedIndex;
    prv_refresh();
}

void GroupProfilePane::displayBarcode(QString cookie, QString barCode) {
    if (cookie != m_cookie) return;
    disconnect(m_groupManager.data(), &pav::GroupManager::qrCodeToDisplayResponded, this,
               &GroupProfilePane::displayBarcode);
    m_barcode = barCode;
    if (!m_page || !m_barcodeSheet) return;
    if (auto* image = m_barcodeSheet->findChild<wm::rillwork::multimedia::QrCodeView*>(QStringLiteral("barcodeImage")))
        image->setData(barCode);
}

void GroupProfilePane::onBarcodeShown() { m_groupManager->setPersonalQRCodeDisplayed(true, m_barcode); }

void GroupProfilePane::onBarcodeHidden() { m_groupManager->setPersonalQRCodeDisplayed(false, QString()); }

void GroupProfilePane::selectGroupIcon(wm::rillwork::TouchEvent* event) {
    if (!event || !event->isUp()) return;
    // Only an administrator changes the group's icon.
    if (!m_groupManager->group(groupUri()).isAdmin()) return;
    PAV_USER_EVENT("selectGroupIcon");
    QPointer<GroupProfilePane> self(this);
    new GroupIconPicker(m_services, [self](QString key, bool& custom) {
        if (self) self->iconSelected(key, custom);
    });
}

void GroupProfilePane::iconSelected(QString key, bool& customIconSelected) {
    m_iconKey = key;
    m_customIcon = customIconSelected;
    m_group = m_groupManager->group(groupUri());
    if (m_customIcon)
        m_group.setCustomIcon(key).setIcon(QString());
    else
        m_group.setIcon(key).setCustomIcon(QString());
    m_groupManager->changeGroup(m_group);
}

void GroupProfilePane::onGroupDescriptionChanged(QString textContent) {
    PAV_USER_EVENT("onGroupDescriptionChanged");
    m_group = m_groupManager->group(groupUri());
    if (!m_group.isAdmin() || !m_description) return;
    const QString text = textContent.isEmpty() ? m_description->text() : textContent;
    // Sent once per change: the field reports the same text on submit and again when it loses focus.
    if (text == m_group.description() || text == m_sentDescription) return;
    m_sentDescription = text;
    m_description->loseFocus();
    m_group.setDescription(text);
    m_groupManager->changeGroup(m_group);
}

void GroupProfilePane::onGroupDescriptionChanged() { onGroupDescriptionChanged(QString()); }

void GroupProfilePane::handleInviteClosed() {
    if (m_inviteSheet) m_inviteSheet->deleteLater();
    m_inviteSheet.clear();
}

void GroupProfilePane::prv_deferred(std::function<bool()> opener) { new iface::RunUntilTrue(opener, this, QString()); }

void GroupProfilePane::prv_toast(const QString& text) {
    activityContext()->showSystemToast(text, QUrl(), wm::system::SystemUiPosition::Type(0), QString(), {},
                                       wm::system::SystemUiModality::Type(1));
}

void GroupProfilePane::prv_openOwnProfile() {
    const QString own = m_services->pavServices()->globalsManager()->profile().uri();
    if (m_callbacks->profilePage)
        navigationContext()->push(m_callbacks->profilePage(pageContext(m_services), {own, 0}), true);
}

void GroupProfilePane::memberSelected(QVariantList indexPath) {
    PAV_USER_EVENT("memberSelected");
    if (auto* list = prv_child<wm::rillwork::ListView>("membersListView")) list->clearSelection();
    const int index = indexPath.isEmpty() ? -1 : indexPath.first().toInt();
    const GroupMembers& members = m_lists->members();
    if (index < 0 || index >= members.size()) return;
    const QString uri = members.at(index).member().uri();
    prv_deferred([this, uri] { return openMember(uri); });
}

bool GroupProfilePane::openMember(const QString& memberUri) {
    if (memberUri == m_lists->selfUri()) {
        prv_openOwnProfile();
        return true;
    }
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    const QSharedPointer<pav::ContactManager> contacts = pav->contactManager();
    const QString pin = pav::UserUri::pinFromGroupContactUri(memberUri).toLower();
    const QString userUri = contacts->userForPin(pin).get().userUri();
    if (contacts->pinLookupState(pin) == 2) return false;
    if (contacts->contactLoadState(userUri) == 2) return false;
    switch (contacts->contactPresence(userUri)) {
    case 1: {
        const pav::PendingContact invitation = pendingInvitationForPin(m_services, m_pendingInvitations, pin);
        if (!invitation.userUri().isEmpty()) {
            if (m_callbacks->sentRequestPage)
                navigationContext()->push(
                    m_callbacks->sentRequestPage(
                        pageContext(m_services),
                        {contacts, pav->requestManager(), m_services->uiServices()->timestampManager(), invitation}),
                    true);
            return true;
        }
        handleInviteClosed();
        const QString name = m_groupManager->groupContactManager()->groupContact(memberUri).name();
        if (m_callbacks->openComposeInvite)
            m_inviteSheet = m_callbacks->openComposeInvite(pageContext(m_services),
                                                           {{this, &GroupProfilePane::handleInviteClosed}, pin, name});
        return true;
    }
    case 0: {
        const QString chatUri = pav->conversationManager()->conversationWithContact(userUri).conversationUri();
        navigationContext()->push(m_callbacks->conversationPage(pageContext(m_services), {chatUri}), true);
        return true;
    }
    default: return false;
    }
}

void GroupProfilePane::updateSelected(QVariantList indexPath) {
    PAV_USER_EVENT("updateSelected");
    if (auto* list = prv_child<wm::rillwork::ListView>("updatesListView")) list->clearSelection();
    const auto updates = m_lists->updates();
    const int index = indexPath.isEmpty() ? -1 : indexPath.first().toInt();
    if (index < 0 || index >= updates.size()) return;
    const Update update = updates.at(index);
    const QString type = update.updateType();
    if (type == QLatin1String("SomebodyNewJoinsTheGroup")) {
        if (update.contactUri() == m_lists->selfUri()) {
            prv_openOwnProfile();
            return;
        }
        const QString uri = update.contactUri();
        prv_deferred([this, uri] { return openMember(uri); });
    } else if (type == QLatin1String("PicturePost") || type == QLatin1String("PictureCommentPost") ||
               type == QLatin1String("PictureCaptionChange")) {
        const QString uri = update.pictureUri();
        const auto pictures = m_groupManager->groupPicturesManager()->pictures(groupUri());
        prv_deferred([this, uri, pictures] {
            return openPictureUpdate(
                uri, GroupPictures(pictures.data()), pictures->live().isLoading(),
                [this, uri](GroupPictures sorted) { prv_openPicture(uri, sorted); },
                [this] { prv_toast(tr("The picture was deleted")); });
        });
    } else if (type == QLatin1String("ListItemNew") || type == QLatin1String("ListItemCompleted") ||
               type == QLatin1String("ListItemChange") || type == QLatin1String("ListItemDeleted")) {
        const QString uri = update.groupListUri();
        const auto lists = m_groupManager->groupListsManager()->groupLists(groupUri());
        prv_deferred([this, uri, lists] { return prv_openList(lists, uri, false); });
    } else if (type == QLatin1String("ListCommentPost")) {
        const QString uri = update.groupListUri();
        const auto lists = m_groupManager->groupListsManager()->groupLists(groupUri());
        prv_deferred([this, uri, lists] { return prv_openList(lists, uri, true); });
    } else if (type == QLatin1String("CalendarEventNew") || type == QLatin1String("CalendarEventChange")) {
        const QString uri = update.calendarAppointmentUri();
        if (uri.isEmpty()) {
            PAV_LOG(pav::LogFilter::Warning) << "Empty event uri";
            return;
        }
        const auto events = m_groupManager->groupEventsManager()->events(groupUri());
        prv_deferred([this, uri, events] { return prv_openEvent(events, uri); });
    } else {
        PAV_LOG(pav::LogFilter::Warning) << "Invalid update type received: " << type;
    }
}

void GroupProfilePane::prv_openPicture(const QString& pictureUri, const GroupPictures& sorted) {
    if (!m_callbacks->openPictureComments) return;
    PictureCommentPageParams params;
    params.setPictures(sorted).setPictureUri(pictureUri).setGroupUri(groupUri());
    m_callbacks->openPictureComments(navigationContext(), params);
}

bool GroupProfilePane::prv_openList(const pav::GroupListsManager::ListView::Handle& lists, const QString& listUri,
                                    bool comments) {
    return openGroupListUpdate(pageContext(m_services), lists, {groupUri(), listUri, comments, false},
                               [this] { prv_toast(tr("The list was deleted")); });
}

bool GroupProfilePane::prv_openEvent(const pav::GroupEventsManager::EventList::Handle& events,
                                     const QString& eventUri) {
    return openGroupEventUpdate(*m_groupManager->groupEventsManager(), events, eventUri,
                                [this] { prv_toast(tr("The event was deleted")); });
}

}  // namespace pavui
