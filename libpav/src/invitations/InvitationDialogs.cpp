#include "pavui/invitations/InvitationDialogs.h"

#include "iface/ObservableMonitor.h"
#include "pav/ChannelManager.h"
#include "pav/Contact.h"
#include "pav/ContactManager.h"
#include "pav/GroupInvitationManager.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pav/PendingGroupInvitation.h"
#include "pav/RequestManager.h"
#include "pav/SocialPlatformManager.h"
#include "pav/Tpa.h"
#include "pav/TpaDownloadInvitation.h"
#include "pavui/ActivityContext.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/SmartTextArea.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"

#include <QtCore/QPointer>
#include <QtCore/QRandomGenerator>

namespace pavui {
namespace {

using wm::rillwork::Dialog;

Dialog* loadDialog(const char* document, QObject* owner) {
    return QmlDocumentMgr::instance()->createRootObject<Dialog>(QStringLiteral("asset:///") + QLatin1String(document),
                                                                owner);
}

// The confirm button runs the owner's slot first, then the caller's; closing ends the owner.
template <class Owner>
void connectDialog(Dialog* dialog, Owner* owner, void (Owner::*confirmSlot)(), const ReceiverSlot<>& onConfirm) {
    if (auto* button = dialog->findChild<wm::rillwork::Button*>(QStringLiteral("actionButton"))) {
        QObject::connect(button, &wm::rillwork::Button::clicked, owner, confirmSlot);
        onConfirm.connect(button, &wm::rillwork::Button::clicked);
    }
    QObject::connect(dialog, &Dialog::closed, owner, &QObject::deleteLater);
}

// A text area that never reports a problem, placed in the named container of the dialog.
SmartTextArea* addTextField(Dialog* dialog, const char* container, const char* name, int max) {
    auto* field = new SmartTextArea([](const QString&) { return false; }, max, nullptr);
    field->setObjectName(QLatin1String(name));
    field->setHorizontalAlignment(3);
    field->setVerticalAlignment(2);
    if (auto* box = dialog->findChild<wm::rillwork::Container*>(QLatin1String(container)))
        box->add(field);
    else
        field->setParent(dialog);
    field->requestFocus();
    return field;
}

QString fieldText(Dialog* dialog, const char* name) {
    const SmartTextArea* field = dialog ? dialog->findChild<SmartTextArea*>(QLatin1String(name)) : nullptr;
    return field ? field->text() : QString();
}

void closeDialog(Dialog* dialog) {
    if (dialog && dialog->isOpened()) dialog->close();
}

void liveText(QObject* owner, boost::function<void()> update) {
    iface::ObservableMonitor::create(std::move(update), owner, QString(), false)->evaluate();
}

// What every invitation dialog has: its document, loaded with the dialog object as parent.
class InvitationDialog : public QObject {
protected:
    // False, and the dialog object ends, when the document does not load: nothing opens.
    bool prv_load(const char* document) {
        m_dialog = loadDialog(document, this);
        if (!m_dialog) deleteLater();
        return m_dialog;
    }

    QPointer<Dialog> m_dialog;
};

class DeleteOutgoingPendingContactDialog : public InvitationDialog {
    Q_OBJECT
public:
    DeleteOutgoingPendingContactDialog(QSharedPointer<pav::RequestManager> requests,
                                       QSharedPointer<ActivityContext> context, const QString& invitationId)
        : m_requests(std::move(requests)), m_context(std::move(context)), m_invitationId(invitationId) {}
    ~DeleteOutgoingPendingContactDialog() override { closeDialog(m_dialog); }

    void show(const ReceiverSlot<>& onConfirm) {
        if (!prv_load("BaseLabelDialog.qml")) return;
        m_dialog->setProperty("dialogTitle", tr("Delete invitation?"));
        m_dialog->setProperty("actionLabel", tr("Delete"));
        m_dialog->setProperty("labelText", tr("This person will no longer see your invitation."));
        connectDialog(m_dialog, this, &DeleteOutgoingPendingContactDialog::onDelete, onConfirm);
        m_dialog->open();
    }

private slots:
    void onDelete() {
        PAV_USER_EVENT("onDeleteContact");
        m_requests->deleteInvitation({m_invitationId, false, false});
        if (m_context) m_context->showSystemToast(tr("Invitation deleted"), QUrl());
        closeDialog(m_dialog);
    }

private:
    QSharedPointer<pav::RequestManager> m_requests;
    QSharedPointer<ActivityContext> m_context;
    QString m_invitationId;
};

class DeleteSentGroupInvitationDialog : public InvitationDialog {
    Q_OBJECT
public:
    DeleteSentGroupInvitationDialog(QSharedPointer<pav::GroupManager> groups, QSharedPointer<ActivityContext> context,
                                    const QString& invitationId)
        : m_groups(std::move(groups)), m_context(std::move(context)), m_invitationId(invitationId) {}
    ~DeleteSentGroupInvitationDialog() override { closeDialog(m_dialog); }

    void show(const ReceiverSlot<>& onConfirm) {
        if (!prv_load("BaseLabelDialog.qml")) return;
        m_dialog->setProperty("dialogTitle", tr("Delete invitation?"));
        m_dialog->setProperty("actionLabel", tr("Delete"));
        m_dialog->setProperty("labelText", tr("This person will no longer be able to accept your invitation."));
        connectDialog(m_dialog, this, &DeleteSentGroupInvitationDialog::onDelete, onConfirm);
        m_dialog->open();
    }

private slots:
    void onDelete() {
        PAV_USER_EVENT("onDeleteGroupInvite");
        if (const QSharedPointer<pav::GroupInvitationManager> invitations = m_groups->groupInvitationManager())
            invitations->removeSentInvitation(m_invitationId);
        if (m_context) m_context->showSystemToast(tr("Invitation deleted"), QUrl());
        closeDialog(m_dialog);
    }

private:
    QSharedPointer<pav::GroupManager> m_groups;
    QSharedPointer<ActivityContext> m_context;
    QString m_invitationId;
};

class IgnoreGroupInvitationDialog : public InvitationDialog {
    Q_OBJECT
public:
    IgnoreGroupInvitationDialog(QSharedPointer<pav::GroupInvitationManager> invitations,
                                const pav::PendingGroupInvitation& invitation)
        : m_invitations(std::move(invitations)), m_invitation(invitation) {}
    ~IgnoreGroupInvitationDialog() override { closeDialog(m_dialog); }

    void show(const ReceiverSlot<>& onConfirm) {
        if (!prv_load("IgnoreGroupInvitationLayer.qml")) return;
        connectDialog(m_dialog, this, &IgnoreGroupInvitationDialog::onIgnore, onConfirm);
        m_dialog->setProperty("sender", m_invitation.inviterDisplayName());
        m_dialog->open();
    }

private slots:
    void onIgnore() {
        PAV_USER_EVENT("onIgnore");
        const bool sendDecline = m_dialog && m_dialog->property("sendDecline").toBool();
        m_invitations->respondToInvitation(
            m_invitation,
            sendDecline ? QStringLiteral("DeclineSendResponse") : QStringLiteral("DeclineDontSendResponse"), QString());
        closeDialog(m_dialog);
    }

private:
    QSharedPointer<pav::GroupInvitationManager> m_invitations;
    pav::PendingGroupInvitation m_invitation;
};

class ChannelInvitationDialog : public InvitationDialog {
    Q_OBJECT
public:
    ChannelInvitationDialog(QSharedPointer<pav::ChannelManager> channels, const QStringList& invitees,
                            const QString& channelUri)
        : m_channels(std::move(channels)), m_invitees(invitees), m_channelUri(channelUri) {}

    void show(const ReceiverSlot<>& onConfirm) {
        if (!prv_load("ChannelInvitationMessageDialog.qml")) return;
        const QPointer<SmartTextArea> field =
            addTextField(m_dialog, "messageContainer", "message", textBounds::channelInvitationMessage);
        connectDialog(m_dialog, this, &ChannelInvitationDialog::onSend, onConfirm);
        m_dialog->open();
        field->requestFocus();
        liveText(this, [field] {
            if (field) {
                field->setText(tr("I would like to invite you to my PAV Channel"), false);
                field->setHintText(tr("Enter message here (optional)"));
            }
            LocaleManager::trackLocale();
        });
    }

private slots:
    void onSend() {
        PAV_USER_EVENT("onSend");
        const QString cookie = QString::number(QRandomGenerator::global()->generate());
        m_channels->sendChannelInvitation(m_invitees, m_channelUri, fieldText(m_dialog, "message").trimmed(), cookie);
        closeDialog(m_dialog);
    }

private:
    QSharedPointer<pav::ChannelManager> m_channels;
    QStringList m_invitees;
    QString m_channelUri;
};

class DownloadInviteIgnoreDialog : public InvitationDialog {
    Q_OBJECT
public:
    DownloadInviteIgnoreDialog(QSharedPointer<pav::ContactManager> contacts,
                               QSharedPointer<pav::SocialPlatformManager> platform,
                               const pav::TpaDownloadInvitation& invitation)
        : m_contacts(std::move(contacts)), m_platform(std::move(platform)), m_invitation(invitation) {}

    void show(const ReceiverSlot<>& onConfirm) {
        if (!prv_load("DownloadInviteIgnoreDialog.qml")) return;
        connectDialog(m_dialog, this, &DownloadInviteIgnoreDialog::onIgnore, onConfirm);
        m_dialog->open();
        liveText(this, [this] {
            if (!m_dialog) return;
            m_dialog->setProperty("contactName", m_contacts->contact(m_invitation.userUri()).name());
            m_dialog->setProperty("tpaName", m_platform->tpa(m_invitation.tpaUri()).appName());
        });
    }

private slots:
    void onIgnore() {
        PAV_USER_EVENT("onIgnore");
        const bool blockContact = m_dialog && m_dialog->property("blockContact").toBool();
        const bool blockApp = m_dialog && m_dialog->property("blockApp").toBool();
        using Platform = pav::SocialPlatformManager;
        const Platform::DownloadResponse response =
            blockContact
                ? (blockApp ? Platform::DownloadDeclineIgnoreContactAndApp : Platform::DownloadDeclineIgnoreContact)
                : (blockApp ? Platform::DownloadDeclineIgnoreApp : Platform::DownloadDecline);
        m_platform->respondToDownloadInvitation(m_invitation, response);
        closeDialog(m_dialog);
    }

private:
    QSharedPointer<pav::ContactManager> m_contacts;
    QSharedPointer<pav::SocialPlatformManager> m_platform;
    pav::TpaDownloadInvitation m_invitation;
};

class GroupSecurityQuestionDialog : public InvitationDialog {
    Q_OBJECT
public:
    GroupSecurityQuestionDialog(QSharedPointer<pav::GroupInvitationManager> invitations,
                                const pav::PendingGroupInvitation& invitation)
        : m_invitations(std::move(invitations)), m_invitation(invitation) {}

    void show(const ReceiverSlot<>& onConfirm) {
        if (!prv_load("SecurityQuestionDialog.qml")) return;
        const QPointer<SmartTextArea> field =
            addTextField(m_dialog, "answerContainer", "answer", textBounds::securityAnswer);
        connect(field, &SmartTextArea::textChanging, this, &GroupSecurityQuestionDialog::onTextChanging);
        liveText(this, [field] {
            if (field) field->setHintText(tr("Enter answer here"));
            LocaleManager::trackLocale();
        });
        m_dialog->setProperty("question", m_invitation.securityQuestion());
        connectDialog(m_dialog, this, &GroupSecurityQuestionDialog::onOK, onConfirm);
        m_dialog->open();
    }

private slots:
    void onOK() {
        PAV_USER_EVENT("onOK");
        m_invitations->respondToInvitation(m_invitation, QStringLiteral("Accept"), fieldText(m_dialog, "answer"));
        closeDialog(m_dialog);
    }
    void onTextChanging(QString text) {
        if (m_dialog) m_dialog->setProperty("rightButtonEnabled", !text.isEmpty());
    }

private:
    QSharedPointer<pav::GroupInvitationManager> m_invitations;
    pav::PendingGroupInvitation m_invitation;
};

class SecurityQuestionDialog : public InvitationDialog {
    Q_OBJECT
public:
    SecurityQuestionDialog(QSharedPointer<pav::RequestManager> requests, const QString& invitationId, int categoryId)
        : m_requests(std::move(requests)), m_invitationId(invitationId), m_categoryId(categoryId) {}

    void show(const ReceiverSlot<>& onConfirm) {
        if (!prv_load("SecurityQuestionDialog.qml")) return;
        const QPointer<SmartTextArea> field =
            addTextField(m_dialog, "answerContainer", "answer", textBounds::securityAnswer);
        connect(field, &SmartTextArea::textChanging, this, &SecurityQuestionDialog::onTextChanging);
        m_dialog->setProperty("question", m_requests->pendingContact(m_invitationId).securityQuestion());
        connectDialog(m_dialog, this, &SecurityQuestionDialog::onOK, onConfirm);
        m_dialog->open();
        liveText(this, [field] {
            if (field) field->setHintText(tr("Enter answer here"));
            LocaleManager::trackLocale();
        });
    }

private slots:
    void onOK() {
        PAV_USER_EVENT("onOk");
        m_requests->acceptInvitation({m_invitationId, m_categoryId, fieldText(m_dialog, "answer").trimmed()});
        closeDialog(m_dialog);
    }
    void onTextChanging(QString text) {
        if (m_dialog && m_dialog->findChild<QObject*>(QStringLiteral("actionButton")))
            m_dialog->setProperty("rightButtonEnabled", !text.isEmpty());
    }

private:
    QSharedPointer<pav::RequestManager> m_requests;
    QString m_invitationId;
    int m_categoryId;
};

class IgnoreInvitationDialog : public InvitationDialog {
    Q_OBJECT
public:
    IgnoreInvitationDialog(QSharedPointer<pav::ContactManager> contacts, QSharedPointer<pav::RequestManager> requests,
                           const QString& invitationId, const QString& userUri)
        : m_contacts(std::move(contacts)),
          m_requests(std::move(requests)),
          m_invitationId(invitationId),
          m_userUri(userUri) {}
    ~IgnoreInvitationDialog() override { closeDialog(m_dialog); }

    void show(const ReceiverSlot<>& onConfirm) {
        if (!prv_load("IgnoreInvitationLayer.qml")) return;
        connectDialog(m_dialog, this, &IgnoreInvitationDialog::onIgnore, onConfirm);
        m_dialog->open();
        liveText(this, [this] {
            if (m_dialog) m_dialog->setProperty("contactName", m_contacts->contact(m_userUri).name());
        });
    }

private slots:
    void onIgnore() {
        PAV_USER_EVENT("onIgnore");
        const bool sendDecline = m_dialog && m_dialog->property("sendDecline").toBool();
        const bool block = m_dialog && m_dialog->property("block").toBool();
        m_requests->deleteInvitation({m_invitationId, block, sendDecline});
        closeDialog(m_dialog);
    }

private:
    QSharedPointer<pav::ContactManager> m_contacts;
    QSharedPointer<pav::RequestManager> m_requests;
    QString m_invitationId;
    QString m_userUri;
};

}  // namespace

void InvitationDialogs::showDeleteOutgoingPendingContactDialog(const QSharedPointer<pav::RequestManager>& requests,
                                                               const QSharedPointer<ActivityContext>& context,
                                                               const QString& invitationId,
                                                               const ReceiverSlot<>& onConfirm) {
    (new DeleteOutgoingPendingContactDialog(requests, context, invitationId))->show(onConfirm);
}

void InvitationDialogs::showDeleteSentGroupInvitationDialog(const QSharedPointer<pav::GroupManager>& groups,
                                                            const QSharedPointer<ActivityContext>& context,
                                                            const QString& invitationId,
                                                            const ReceiverSlot<>& onConfirm) {
    (new DeleteSentGroupInvitationDialog(groups, context, invitationId))->show(onConfirm);
}

void InvitationDialogs::showIgnoreGroupInvitationDialog(const QSharedPointer<pav::GroupInvitationManager>& invitations,
                                                        const pav::PendingGroupInvitation& invitation,
                                                        const ReceiverSlot<>& onConfirm) {
    (new IgnoreGroupInvitationDialog(invitations, invitation))->show(onConfirm);
}

void InvitationDialogs::showChannelInvitationDialog(const QSharedPointer<pav::ChannelManager>& channels,
                                                    const QStringList& invitees, const QString& channelUri,
                                                    const ReceiverSlot<>& onConfirm) {
    (new ChannelInvitationDialog(channels, invitees, channelUri))->show(onConfirm);
}

void InvitationDialogs::showDownloadInviteIgnoreDialog(const QSharedPointer<pav::ContactManager>& contacts,
                                                       const QSharedPointer<pav::SocialPlatformManager>& platform,
                                                       const pav::TpaDownloadInvitation& invitation,
                                                       const ReceiverSlot<>& onConfirm) {
    (new DownloadInviteIgnoreDialog(contacts, platform, invitation))->show(onConfirm);
}

void InvitationDialogs::showGroupSecurityQuestionDialog(const QSharedPointer<pav::GroupInvitationManager>& invitations,
                                                        const pav::PendingGroupInvitation& invitation,
                                                        const ReceiverSlot<>& onConfirm) {
    (new GroupSecurityQuestionDialog(invitations, invitation))->show(onConfirm);
}

void InvitationDialogs::showSecurityQuestionDialog(const QSharedPointer<pav::RequestManager>& requests,
                                                   const QString& invitationId, const ReceiverSlot<>& onConfirm,
                                                   int categoryId) {
    (new SecurityQuestionDialog(requests, invitationId, categoryId))->show(onConfirm);
}

void InvitationDialogs::showIgnoreInvitationDialog(const QSharedPointer<pav::ContactManager>& contacts,
                                                   const QSharedPointer<pav::RequestManager>& requests,
                                                   const QString& invitationId, const QString& userUri,
                                                   const ReceiverSlot<>& onConfirm) {
    (new IgnoreInvitationDialog(contacts, requests, invitationId, userUri))->show(onConfirm);
}

}  // namespace pavui

#include "InvitationDialogs.moc"
