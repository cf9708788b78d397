#include "pavui/invitations/InvitationListItemProvider.h"

#include "iface/ObservableMonitor.h"
#include "pav/AvatarManager.h"
#include "pav/ContactManager.h"
#include "pav/GroupGlobalsManager.h"
#include "pav/GroupInvitationManager.h"
#include "pav/GroupManager.h"
#include "pav/InvitationAcceptance.h"
#include "pav/Log.h"
#include "pav/MetaType.h"
#include "pav/PAVServices.h"
#include "pav/PendingContact.h"
#include "pav/PendingGroupInvitation.h"
#include "pav/RequestManager.h"
#include "pav/SentPendingGroupInvitation.h"
#include "pav/SocialPlatformManager.h"
#include "pav/SpImageManager.h"
#include "pav/TpaDownloadInvitation.h"
#include "pav/UserUri.h"
#include "pavui/AllServices.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/InformationDialog.h"
#include "pavui/LocaleManager.h"
#include "pavui/RowRenderer.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "pavui/invitations/InvitationDialogs.h"
#include "pavui/invitations/RecommendedContactListItemRenderer.h"
#include "pavui/listSupport.h"
#include "platform/pim/contacts/Contact.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>

namespace pavui {
namespace {

using wm::rillwork::ActionItem;
using wm::rillwork::ActionSet;
using wm::rillwork::DataModel;
using wm::rillwork::Header;

const int st_timeMode = 4;
const QString st_appRequests = QStringLiteral("header_app_requests");
const QString st_pavInvites = QStringLiteral("header_pav_invites");
const QString st_groupInvites = QStringLiteral("header_group_invites");

bool isHeader(const QString& type) {
    return type == st_appRequests || type == st_pavInvites || type == st_groupInvites;
}

template <class T>
bool isType(const QString& type) {
    return type == QLatin1String(QMetaType::typeName(pav::metaTypeId<T>()));
}

template <class T>
T recordOf(const QVariant& data) {
    return data.canConvert<T>() ? data.value<T>() : T();
}

template <class Receiver, class Slot>
ActionItem* newAction(const char* name, const char* image, Receiver* receiver, Slot slot, bool isDelete = false) {
    ActionItem* action = isDelete ? new wm::rillwork::DeleteActionItem : new ActionItem;
    action->setObjectName(QLatin1String(name));
    if (image) action->setImageSource(QUrl(QLatin1String(image)));
    QObject::connect(action, &ActionItem::triggered, receiver, slot);
    return action;
}

// The row's first action set, or null.
ActionSet* actionSet(HighlightingListItem* row) { return row->actionSetCount() > 0 ? row->actionSetAt(0) : nullptr; }

wm::rillwork::AbstractActionItem* actionOf(HighlightingListItem* row, const char* name) {
    ActionSet* set = actionSet(row);
    return set ? set->findChild<wm::rillwork::AbstractActionItem*>(QLatin1String(name)) : nullptr;
}

void setActionTitle(HighlightingListItem* row, const char* name, const QString& title) {
    if (auto* action = actionOf(row, name)) action->setTitle(title);
}

QString relativeTime(const QSharedPointer<AllServices>& services, qint64 seconds) {
    return services->uiServices()->timestampManager()->formatRelativeTime(seconds, st_timeMode);
}

// Base of the four invitation renderers: the row, its services and its context.
class InvitationRenderer : public RowRenderer {
    Q_OBJECT
public:
    InvitationRenderer(HighlightingListItem* row, QSharedPointer<AllServices> services, SpActivityContext context)
        : RowRenderer(row), m_row(row), m_services(std::move(services)), m_context(std::move(context)) {
        setObjectName(QStringLiteral("renderer"));
    }
    virtual void setData(const QVariant& data) = 0;

protected:
    pav::PAVServices& pro_pav() const { return *m_services->pavServices(); }
    // The person's picture; one who has none shows the default face, as an unknown one does,
    // never a blank.
    void pro_setAvatar(const QString& userUri) {
        const auto avatar = pro_pav().avatarManager()->getAvatar(userUri);
        if (avatar && !avatar->isNull())
            m_row->setImage(*avatar);
        else
            pro_setDefaultAvatar();
    }
    void pro_setDefaultAvatar() { m_row->setIconSource(QUrl(QStringLiteral("asset:///images/defaultAvatar.png"))); }

    HighlightingListItem* m_row;
    QSharedPointer<AllServices> m_services;
    SpActivityContext m_context;
};

class PendingContactListItemRenderer : public InvitationRenderer {
    Q_OBJECT
public:
    using InvitationRenderer::InvitationRenderer;

    void setData(const QVariant& data) override {
        const pav::PendingContact next = recordOf<pav::PendingContact>(data);
        const bool turned = next.incoming() != m_invitation.incoming();
        if (!(next == m_invitation)) m_invitation = next;
        m_row->setTitleBold(!m_invitation.read());
        if (turned && actionSet(m_row)) m_row->removeAllActionSets();
        m_texts->evaluate();
        m_title->evaluate();
    }

public slots:
    void onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent*) {
        if (actionSet(m_row)) return;
        auto* set = new ActionSet;
        if (m_invitation.incoming()) {
            set->add(newAction("acceptAction", "file:///usr/share/icons/ic_accept.png", this,
                               &PendingContactListItemRenderer::handleAccept));
            set->add(newAction("ignoreAction", "asset:///images/GroupsGeneral/ic_ignore.png", this,
                               &PendingContactListItemRenderer::handleIgnore));
        } else {
            set->add(newAction("deleteAction", nullptr, this, &PendingContactListItemRenderer::handleDelete, true));
        }
        m_row->addActionSet(set);
        m_texts->evaluate();
        m_title->evaluate();
    }
    void handleAccept() {
        PAV_USER_EVENT("accept");
        if (!m_invitation.securityQuestion().isEmpty())
            InvitationDialogs::showSecurityQuestionDialog(pro_pav().requestManager(), m_invitation.id(), nullptr, -1);
        else
            pro_pav().requestManager()->acceptInvitation({m_invitation.id(), -1, QString()});
    }
    void handleIgnore() {
        InvitationDialogs::showIgnoreInvitationDialog(pro_pav().contactManager(), pro_pav().requestManager(),
                                                      m_invitation.id(), m_invitation.userUri(), nullptr);
    }
    void handleDelete() {
        PAV_USER_EVENT("handleDelete");
        if (m_invitation.status() != pav::PendingContactStatus::Rejected)
            InvitationDialogs::showDeleteOutgoingPendingContactDialog(pro_pav().requestManager(), m_context,
                                                                      m_invitation.id(), nullptr);
        else
            pro_pav().requestManager()->deleteInvitation({m_invitation.id(), false, false});
    }

private:
    static QString prv_tr(const char* text) {
        return QCoreApplication::translate("PendingContactListItemRenderer", text);
    }
    void prv_drawTexts() {
        m_row->setTime(relativeTime(m_services, qint64(m_invitation.timestamp())));
        const bool badAnswer = m_invitation.status() == pav::PendingContactStatus::BadPassword;
        const QString description = badAnswer ? prv_tr("Answer incorrect") : m_invitation.greeting();
        m_row->setDescription(description, false);
        // The greeting stays plain text; only the fixed notice is rich.
        if (auto* label = m_row->findChild<wm::rillwork::Label*>(QStringLiteral("description")))
            label->setTextFormat(badAnswer ? wm::rillwork::TextFormat::Html : wm::rillwork::TextFormat::Plain);
        if (ActionSet* set = actionSet(m_row)) {
            set->setSubtitle(description);
            setActionTitle(m_row, "acceptAction", prv_tr("Accept"));
            setActionTitle(m_row, "ignoreAction", prv_tr("Ignore"));
            setActionTitle(m_row, "deleteAction", prv_tr("Delete Invitation"));
        }
        LocaleManager::trackLocale();
    }
    void prv_drawTitle() {
        const QString name = pro_pav().contactManager()->contact(m_invitation.userUri()).name();
        m_row->setTitle(name);
        if (ActionSet* set = actionSet(m_row)) set->setTitle(name);
    }

    pav::PendingContact m_invitation;
    iface::ObservableMonitor* m_texts = pro_monitor([this] { prv_drawTexts(); });
    iface::ObservableMonitor* m_title = pro_monitor([this] { prv_drawTitle(); });
};

class TpaListItemRenderer : public InvitationRenderer {
    Q_OBJECT
public:
    using InvitationRenderer::InvitationRenderer;

    void setData(const QVariant& data) override {
        const pav::TpaDownloadInvitation next = recordOf<pav::TpaDownloadInvitation>(data);
        if (next != m_invitation) m_invitation = next;
        m_row->setTitleBold(!m_invitation.read());
        for (iface::ObservableMonitor* each : {m_title, m_times, m_description, m_icon, m_enabled}) each->evaluate();
    }

public slots:
    void onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent*) {
        if (actionSet(m_row)) return;
        auto* set = new ActionSet;
        set->add(newAction("acceptAction", "asset:///images/MainScreen/overflow/downloadTpa.png", this,
                           &TpaListItemRenderer::handleAccept));
        set->add(newAction("ignoreAction", "asset:///images/GroupsGeneral/ic_ignore.png", this,
                           &TpaListItemRenderer::handleIgnore));
        m_row->addActionSet(set);
        for (iface::ObservableMonitor* each : {m_enabled, m_times, m_description, m_title}) each->evaluate();
    }
    void handleAccept() {
        PAV_USER_EVENT("accept");
        pro_pav().socialPlatformManager()->respondToDownloadInvitation(m_invitation,
                                                                       pav::SocialPlatformManager::DownloadAccept);
    }
    void handleIgnore() {
        PAV_USER_EVENT("ignore");
        InvitationDialogs::showDownloadInviteIgnoreDialog(pro_pav().contactManager(), pro_pav().socialPlatformManager(),
                                                          m_invitation, nullptr);
    }

private:
    static QString prv_tr(const char* text) { return QCoreApplication::translate("TpaListItemRenderer", text); }
    pav::Tpa prv_tpa() const { return pro_pav().socialPlatformManager()->tpa(m_invitation.tpaUri()); }
    void prv_drawTimes() {
        m_row->setTime(relativeTime(m_services, qint64(m_invitation.timestamp().toULongLong())));
        setActionTitle(m_row, "acceptAction", prv_tr("Download"));
        setActionTitle(m_row, "ignoreAction", prv_tr("Ignore"));
        LocaleManager::trackLocale();
    }
    void prv_drawTitle() {
        const QString name = prv_tpa().appName();
        m_row->setTitle(name);
        if (ActionSet* set = actionSet(m_row)) set->setTitle(name);
    }
    void prv_drawIcon() {
        const auto icon = pro_pav().spImageManager()->tpaIcon(m_invitation.tpaUri());
        if (icon && !icon->isNull())
            m_row->setImage(*icon);
        else
            m_row->setIconSource(QUrl(QStringLiteral("asset:///images/defaultTpaIcon.png")));
    }
    void prv_drawDescription() {
        const QString sender = pro_pav().contactManager()->contact(m_invitation.userUri()).name();
        m_row->setDescription(sender, false);
        if (ActionSet* set = actionSet(m_row)) set->setSubtitle(sender);
    }
    void prv_drawEnabled() {
        const bool known = !prv_tpa().bazaarlyId().isEmpty();
        if (auto* action = actionOf(m_row, "acceptAction")) action->setEnabled(known);
    }

    pav::TpaDownloadInvitation m_invitation;
    iface::ObservableMonitor* m_times = pro_monitor([this] { prv_drawTimes(); });
    iface::ObservableMonitor* m_title = pro_monitor([this] { prv_drawTitle(); });
    iface::ObservableMonitor* m_icon = pro_monitor([this] { prv_drawIcon(); });
    iface::ObservableMonitor* m_description = pro_monitor([this] { prv_drawDescription(); });
    iface::ObservableMonitor* m_enabled = pro_monitor([this] { prv_drawEnabled(); });
};

bool failedToJoin(const QString& state) {
    return state == QLatin1String("FailedToJoinBadPassword") || state == QLatin1String("FailedToJoinTooManyMembers") ||
           state == QLatin1String("FailedToJoinNoInvitation");
}

class PendingGroupInvitationListItemRenderer : public InvitationRenderer {
    Q_OBJECT
public:
    PendingGroupInvitationListItemRenderer(HighlightingListItem* row, QSharedPointer<AllServices> services,
                                           SpActivityContext context)
        : InvitationRenderer(row, std::move(services), std::move(context)) {
        m_maxGroupsMonitor->evaluate();
    }

    void setData(const QVariant& data) override {
        m_invitation = recordOf<pav::PendingGroupInvitation>(data);
        m_row->setTitleBold(m_invitation.isUnread());
        m_texts->evaluate();
        m_title->evaluate();
    }

public slots:
    void onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent*) {
        if (actionSet(m_row)) return;
        auto* set = new ActionSet;
        set->add(newAction("acceptAction", "file:///usr/share/icons/ic_accept.png", this,
                           &PendingGroupInvitationListItemRenderer::handleAccept));
        set->add(newAction("ignoreAction", "asset:///images/GroupsGeneral/ic_ignore.png", this,
                           &PendingGroupInvitationListItemRenderer::handleIgnore));
        m_row->addActionSet(set);
        m_texts->evaluate();
        m_title->evaluate();
    }
    void handleAccept() {
        PAV_USER_EVENT("accept");
        const QSharedPointer<pav::GroupManager> groups = pro_pav().groupManager();
        const int count = groups->groups()->size();
        // A limit of 0 is not known yet and refuses nothing.
        if (m_maxGroups <= 0 || count < m_maxGroups) {
            if (!m_invitation.securityQuestion().isEmpty())
                InvitationDialogs::showGroupSecurityQuestionDialog(groups->groupInvitationManager(), m_invitation,
                                                                   nullptr);
            else
                groups->groupInvitationManager()->respondToInvitation(m_invitation, QStringLiteral("Accept"),
                                                                      QString());
            return;
        }
        handleIgnore();
        new InformationDialog(prv_tr("Max number of groups reached. Please leave an existing group before joining or "
                                     "creating a new group."),
                              prv_tr("Warning"), prv_tr("OK"));
    }
    void handleIgnore() {
        const QSharedPointer<pav::GroupInvitationManager> invitations =
            pro_pav().groupManager()->groupInvitationManager();
        if (failedToJoin(m_invitation.state())) {
            invitations->removeInvitation(m_invitation.invitationId());
            if (m_context)
                m_context->showSystemToast(prv_tr("Invitation deleted"), QUrl(), wm::system::SystemUiPosition::Type(0),
                                           QString(), {}, wm::system::SystemUiModality::Type(1));
            return;
        }
        InvitationDialogs::showIgnoreGroupInvitationDialog(invitations, m_invitation, nullptr);
    }

private:
    static QString prv_tr(const char* text) {
        return QCoreApplication::translate("PendingGroupInvitationListItemRenderer", text);
    }
    void prv_drawTexts() {
        m_row->setTime(relativeTime(m_services, qint64(m_invitation.timestamp())));
        const QString state = m_invitation.state();
        const char* format = "Denied: %1";
        if (state == QLatin1String("New"))
            format = "Pending: %1";
        else if (state == QLatin1String("InvitationAcceptedWaitingForConfirmation"))
            format = "Accepted: %1";
        else if (state == QLatin1String("InvitationAcceptedWaitingForPasswordVerification"))
            format = "Verifying Answer: %1";
        const QString description = prv_tr(format).arg(m_invitation.groupName());
        m_row->setDescription(description, false);
        if (ActionSet* set = actionSet(m_row)) {
            set->setSubtitle(description);
            setActionTitle(m_row, "acceptAction", prv_tr("Accept"));
            const bool failed = failedToJoin(state);
            if (auto* accept = actionOf(m_row, "acceptAction")) accept->setEnabled(!failed);
            setActionTitle(m_row, "ignoreAction", failed ? prv_tr("Delete") : prv_tr("Ignore"));
        }
        LocaleManager::trackLocale();
    }
    void prv_drawTitle() {
        const QSharedPointer<pav::ContactManager> contacts = pro_pav().contactManager();
        const QString pin = pav::UserUri::pinFromUserUri(m_invitation.inviterUri());
        const QString userUri = contacts->userForPin(pin).get().userUri();
        pro_setAvatar(userUri);
        const QString title = userUri.isEmpty() ? m_invitation.inviterDisplayName() : contacts->contact(userUri).name();
        m_row->setTitle(title);
        if (ActionSet* set = actionSet(m_row)) set->setTitle(title);
    }

    pav::PendingGroupInvitation m_invitation;
    int m_maxGroups = 0;
    iface::ObservableMonitor* m_texts = pro_monitor([this] { prv_drawTexts(); });
    iface::ObservableMonitor* m_title = pro_monitor([this] { prv_drawTitle(); });
    iface::ObservableMonitor* m_maxGroupsMonitor =
        pro_monitor([this] { m_maxGroups = pro_pav().groupManager()->groupGlobalsManager()->maxGroupsAllowed(); });
};

class SentGroupInvitationListItemRenderer : public InvitationRenderer {
    Q_OBJECT
public:
    using InvitationRenderer::InvitationRenderer;

    void setData(const QVariant& data) override {
        m_invitation = recordOf<pav::SentPendingGroupInvitation>(data);
        m_texts->evaluate();
        m_title->evaluate();
    }

public slots:
    void handleDelete() {
        PAV_USER_EVENT("handleDelete");
        InvitationDialogs::showDeleteSentGroupInvitationDialog(pro_pav().groupManager(), m_context,
                                                               m_invitation.invitationId(), nullptr);
    }
    void onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent*) {
        if (actionSet(m_row)) return;
        auto* set = new ActionSet;
        set->add(newAction("deleteAction", nullptr, this, &SentGroupInvitationListItemRenderer::handleDelete, true));
        m_row->addActionSet(set);
        m_texts->evaluate();
        m_title->evaluate();
    }

private:
    static QString prv_tr(const char* text) {
        return QCoreApplication::translate("SentGroupInvitationListItemRenderer", text);
    }
    void prv_drawTexts() {
        m_row->setTime(relativeTime(m_services, m_invitation.timestamp()));
        const QString group = pro_pav().groupManager()->group(m_invitation.groupUri()).name();
        const QString description =
            (m_invitation.invitationRejectedByInvitee() ? prv_tr("Declined: %1") : prv_tr("Pending: %1")).arg(group);
        m_row->setDescription(description, false);
        if (ActionSet* set = actionSet(m_row)) {
            set->setSubtitle(description);
            setActionTitle(m_row, "deleteAction", prv_tr("Delete Invitation"));
        }
        LocaleManager::trackLocale();
    }
    void prv_drawTitle() {
        const QString invitee = m_invitation.invitee();
        QString title;
        if (invitee.contains(QLatin1String("/pin/"))) {
            const QSharedPointer<pav::ContactManager> contacts = pro_pav().contactManager();
            const QString pin = pav::UserUri::pinFromUserUri(invitee);
            const QString userUri = contacts->userForPin(pin).get().userUri();
            if (contacts->contactPresence(userUri) != 0) {
                title = pin.toUpper();
                pro_setDefaultAvatar();
            } else {
                title = contacts->contact(userUri).name();
                pro_setAvatar(userUri);
            }
        } else {
            // An address has no picture: the default face, not a blank.
            title = pav::UserUri::emailFromUri(invitee);
            pro_setDefaultAvatar();
        }
        m_row->setTitle(title);
        if (ActionSet* set = actionSet(m_row)) set->setTitle(title);
    }

    pav::SentPendingGroupInvitation m_invitation;
    iface::ObservableMonitor* m_texts = pro_monitor([this] { prv_drawTexts(); });
    iface::ObservableMonitor* m_title = pro_monitor([this] { prv_drawTitle(); });
};

// Keeps a header's subtitle at the number of rows under its section: the rows come and go after the
// header was drawn, and the list does not draw a header again for that.
class HeaderCount : public QObject {
    Q_OBJECT
public:
    explicit HeaderCount(Header* header) : QObject(header), m_header(header) {
        setObjectName(QStringLiteral("headerCount"));
    }

    void bind(wm::rillwork::ListView* list, const QString& key) {
        m_key = key;
        DataModel* model = list ? list->dataModel() : nullptr;
        if (model != m_model) {
            if (m_model) disconnect(m_model, nullptr, this, nullptr);
            m_model = model;
            if (model) {
                for (auto signal : {&DataModel::itemAdded, &DataModel::itemRemoved, &DataModel::itemUpdated})
                    connect(model, signal, this, &HeaderCount::recount);
                connect(model, &DataModel::itemsChanged, this, &HeaderCount::recount);
            }
        }
        recount();
    }

public slots:
    void recount() {
        if (!m_model) return;
        const int sections = m_model->childCount(QVariantList());
        for (int i = 0; i < sections; ++i)
            if (m_model->data({i}).toString() == m_key) {
                m_header->setSubtitle(QString::number(m_model->childCount({i})));
                return;
            }
    }

private:
    Header* m_header;
    QPointer<DataModel> m_model;
    QString m_key;
};

template <class Renderer>
Renderer* withMenu(HighlightingListItem* row, Renderer* renderer) {
    auto* handler = new wm::rillwork::ContextMenuHandler(row);
    QObject::connect(handler, &wm::rillwork::ContextMenuHandler::populating, renderer, &Renderer::onContextMenuShowing);
    row->setContextMenuHandler(handler);
    return renderer;
}

}  // namespace

InvitationListItemProvider::InvitationListItemProvider(QSharedPointer<AllServices> services,
                                                       SpActivityContext activityContext, QObject* parent)
    : wm::rillwork::ListItemProvider(parent),
      m_services(std::move(services)),
      m_activityContext(std::move(activityContext)) {}

wm::rillwork::VisualNode* InvitationListItemProvider::createItem(wm::rillwork::ListView*, const QString& type) {
    if (isHeader(type)) {
        auto* header = new Header;
        const QPointer<Header> guarded = header;
        const QString key = type;
        iface::ObservableMonitor::create(
            [guarded, key] {
                if (!guarded) return;
                const char* title = key == st_appRequests  ? "Application Requests"
                                    : key == st_pavInvites ? "PAV Invites"
                                                           : "Group Invites";
                guarded->setTitle(QCoreApplication::translate("QObject", title));
                LocaleManager::trackLocale();
            },
            header, QString(), false)
            ->evaluate();
        new HeaderCount(header);
        return header;
    }
    const QSharedPointer<UiServices> ui = m_services->uiServices();
    auto* row = new HighlightingListItem(ui->uiLayoutManager(), ui->uiStyleManager(), true);
    if (isType<pav::PendingContact>(type)) {
        auto* renderer = withMenu(row, new PendingContactListItemRenderer(row, m_services, m_activityContext));
        row->setIconSource(QUrl(QStringLiteral("asset:///images/defaultAvatar.png")));
        row->setAvatar([renderer](const QVariant& data) { renderer->setData(data); });
    } else if (isType<pav::TpaDownloadInvitation>(type)) {
        auto* renderer = withMenu(row, new TpaListItemRenderer(row, m_services, m_activityContext));
        row->setAvatar([renderer](const QVariant& data) { renderer->setData(data); });
    } else if (isType<pav::PendingGroupInvitation>(type)) {
        auto* renderer = withMenu(row, new PendingGroupInvitationListItemRenderer(row, m_services, m_activityContext));
        row->setAvatar([renderer](const QVariant& data) { renderer->setData(data); });
    } else if (isType<pav::SentPendingGroupInvitation>(type)) {
        auto* renderer = withMenu(row, new SentGroupInvitationListItemRenderer(row, m_services, m_activityContext));
        row->setAvatar([renderer](const QVariant& data) { renderer->setData(data); });
    } else {
        auto* renderer = new RecommendedContactListItemRenderer(row);
        renderer->setObjectName(QStringLiteral("renderer"));
        row->setAvatar([renderer](const QVariant& data) { renderer->setData(data); });
    }
    return row;
}

void InvitationListItemProvider::updateItem(wm::rillwork::ListView* list, wm::rillwork::VisualNode* item,
                                            const QString& type, const QVariantList& indexPath, const QVariant& data) {
    if (isHeader(type)) {
        auto* header = qobject_cast<Header*>(item);
        if (!header) return;
        header->setSubtitle(QString::number(listChildCount(list, indexPath)));
        if (auto* count = header->findChild<HeaderCount*>(QStringLiteral("headerCount"))) count->bind(list, type);
        return;
    }
    if (auto* row = qobject_cast<HighlightingListItem*>(item)) row->updateAvatar(data);
}

}  // namespace pavui

#include "InvitationListItemProvider.moc"
