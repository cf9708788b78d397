// The conversation pane's attachments: the chooser, the attachment strip with its size limits,
// contact cards and appointments written in the conversation's transfer folder, cancel and undo,
// voice-note mode and the bubbles' actions.
#include "pavui/chats/ConversationPane.h"

#include "pav/ContactManager.h"
#include "pav/Conversation.h"
#include "pav/FileTransferManager.h"
#include "pav/Location.h"
#include "pav/LocationManager.h"
#include "pav/Log.h"
#include "pav/OptionsManager.h"
#include "pav/PAVServices.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/CardInvokerUtil.h"
#include "pavui/FileTransferUtil.h"
#include "pavui/ImageRotator.h"
#include "pavui/InformationDialog.h"
#include "pavui/NavigationContext.h"
#include "pavui/PageToSheetAdapter.h"
#include "pavui/chats/AttachItemsPane.h"
#include "pavui/chats/ConversationAttachmentFiles.h"
#include "platform/pim/contacts/ContactService.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>

namespace pavui {

namespace {

QString prv_tr(const char* text) { return QCoreApplication::translate("pavui::ConversationPane", text); }
const char* const st_defaultFileIcon = "asset:///images/MainScreen/ConversationPane/fileTransferIcon.png";
// Toast positions and results of the platform.
const int st_undoPressed = 1;

}  // namespace

void ConversationPane::showAttachItemsPane() {
    PAV_USER_EVENT("showAttachItemsPane");
    const pav::Conversation current = conversation();
    auto* chooser = new AttachItemsPane(pageContext(m_services), current.isConference(), current.isChannel());
    connect(chooser, &AttachItemsPane::attached, this, &ConversationPane::attachItemTypeSelected);
    auto* sheet = new PageToSheetAdapter(chooser->root());
    chooser->setParent(sheet);
    sheet->setPeekEnabled(false);
    connect(chooser, &AttachItemsPane::onClosing, sheet, &wm::rillwork::Sheet::close);
    connect(sheet, &wm::rillwork::Sheet::closed, sheet, &QObject::deleteLater);
    sheet->open();
}

void ConversationPane::attachItemTypeSelected(int type, QVariant selection) {
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    switch (type) {
    case AttachItemType::Picture: stageAttachment(true, QString::fromUtf8(selection.toByteArray())); break;
    case AttachItemType::Location:
        if (pav && selection.canConvert<pav::Location>())
            pav->locationManager()->shareLocation(QStringList(m_conversationUri), selection.value<pav::Location>());
        break;
    case AttachItemType::VoiceNote: enterVoiceNoteMode(); break;
    case AttachItemType::Contact: {
        if (!pav) break;
        wm::pim::contacts::ContactService contacts;
        const wm::pim::contacts::Contact contact = contacts.contactDetails(selection.toInt());
        const QByteArray card = contacts.contactToVCard(selection.toInt());
        if (!contact.isValid() || card.isEmpty()) break;
        // Written only inside the conversation's folder, under a name made safe.
        const QString path = ConversationAttachmentFiles::writeContactCard(
            transferDirectory(m_conversationUri), contact.displayName(), fitVcardToRecipient(card));
        if (path.isEmpty()) break;
        pav->transferManager()->sendFileTransfer(path, conversation().participants(), QString());
        break;
    }
    case AttachItemType::Appointment: {
        const QString text = QString::fromUtf8(selection.toByteArray());
        if (text.isEmpty()) break;
        const QString path = ConversationAttachmentFiles::writeAppointment(transferDirectory(m_conversationUri), text,
                                                                           QDateTime::currentDateTime());
        if (!path.isEmpty()) stageAttachment(false, path);
        break;
    }
    case AttachItemType::File: stageAttachment(false, QString::fromUtf8(selection.toByteArray())); break;
    default: break;
    }
}

void ConversationPane::stageAttachment(bool isPicture, const QString& path) {
    m_stagedIsPicture = isPicture;
    QString staged = path;
    if (staged.endsWith(QLatin1String(".vcf"), Qt::CaseInsensitive)) staged = prepareVcardFile(staged);
    m_stagedPath = staged;
    if (m_fileTransferContainer) {
        m_fileTransferContainer->setVisible(true);
        const QFileInfo file(staged);
        if (auto* name = m_fileTransferContainer->findChild<wm::rillwork::Label*>(QStringLiteral("filename")))
            name->setText(file.fileName());
        if (auto* size = m_fileTransferContainer->findChild<wm::rillwork::Label*>(QStringLiteral("filesize")))
            size->setText(prv_tr("(%1)").arg(FileTransferUtil::formatFileSize(file.size())));
        if (auto* icon =
                m_fileTransferContainer->findChild<wm::rillwork::ImageView*>(QStringLiteral("fileTransferIcon"))) {
            QUrl source;
            float rotation = 0.0f;
            if (isPicture) {
                source = QUrl::fromLocalFile(staged);
                rotation = ImageRotator::exifRotation(staged);
            } else {
                const QString typeIcon = FileTransferUtil::fileIcon(staged);
                source = QUrl(typeIcon.isEmpty() ? QLatin1String(st_defaultFileIcon) : typeIcon);
            }
            icon->setRotationZ(rotation);
            icon->setImageSource(source);
        }
    }
    m_hasAttachment = true;
    updateSendAction();

    const qint64 size = QFileInfo(staged).size();
    if (!ConversationAttachmentFiles::isTooLarge(staged, size)) return;
    const QString name = QFileInfo(staged).fileName();
    const QString text =
        FileTransferUtil::fileType(staged) == FileTransferUtil::Picture
            ? prv_tr("%1 is too large. The maximum allowed file size for image transfers is 20MB.").arg(name)
            : prv_tr("%1 is too large. The maximum file size is 6MB.").arg(name);
    const QPointer<ConversationPane> self(this);
    new InformationDialog(
        text, prv_tr("File Transfer Canceled"), prv_tr("OK"),
        [self] {
            if (self) self->cancelTransferWithoutUndo();
        },
        this);
}

void ConversationPane::cancelTransfer() {
    PAV_USER_EVENT("cancelTransfer");
    cancelTransferWithoutUndo();
    if (const SpActivityContext activity = activityContext())
        activity->showSystemToast(prv_tr("Attachment deleted"), QUrl(), wm::system::SystemUiPosition::MiddleCenter,
                                  prv_tr("Undo"), {this, &ConversationPane::onUndoCancelTransfer},
                                  wm::system::SystemUiModality::Application);
}

void ConversationPane::cancelTransferWithoutUndo() {
    if (m_fileTransferContainer) m_fileTransferContainer->setVisible(false);
    m_hasAttachment = false;
    updateSendAction();
}

void ConversationPane::onUndoCancelTransfer(wm::system::SystemUiResult::Type result) {
    PAV_USER_EVENT("ConversationPane::onUndoCancelTransfer");
    if (result != st_undoPressed || m_stagedPath.isEmpty()) return;
    if (m_fileTransferContainer) m_fileTransferContainer->setVisible(true);
    m_hasAttachment = true;
    updateSendAction();
}

void ConversationPane::handleFileTransferIconTapped(wm::rillwork::TapEvent*) {
    if (m_hasAttachment && !m_stagedPath.isEmpty() && m_cardInvoker) m_cardInvoker->invokeFile(m_stagedPath);
}

void ConversationPane::enterVoiceNoteMode() {
    if (!m_stackContainer || !m_inputArea || m_voiceNoteRecorder) return;
    const int index = m_stackContainer->indexOf(m_inputArea);
    if (index < 0) return;
    auto* recorder = new VoiceNoteRecorder;
    m_voiceNoteRecorder = recorder;
    connect(recorder, &VoiceNoteRecorder::voiceNoteActionBarState, this, &ConversationPane::onVoiceNoteActionBarState);
    recorder->setVerticalAlignment(wm::rillwork::VerticalAlignment::Center);
    recorder->setHorizontalAlignment(wm::rillwork::HorizontalAlignment::Fill);
    m_stackContainer->replace(index, recorder);
    if (const SpNavigationContext navigation = navigationContext())
        if (wm::rillwork::NavigationPane* pane = navigation->navigationPane()) pane->setBackButtonsVisible(false);
    setupActions(true);
    onVoiceNoteActionBarState(VoiceNoteRecorder::Shown);
    retranslate();
}

void ConversationPane::leaveVoiceNoteMode() {
    if (m_stackContainer && m_inputArea && m_voiceNoteRecorder) {
        const int index = m_stackContainer->indexOf(m_voiceNoteRecorder);
        if (index >= 0) m_stackContainer->replace(index, m_inputArea);
    }
    if (const SpNavigationContext navigation = navigationContext())
        if (wm::rillwork::NavigationPane* pane = navigation->navigationPane()) pane->setBackButtonsVisible(true);
    setupActions(false);
    retranslate();
}

void ConversationPane::onControlReplaced(wm::rillwork::Control* oldControl, wm::rillwork::Control* newControl) {
    PAV_USER_EVENT("ConversationPane::onControlReplaced");
    if (oldControl && oldControl == m_voiceNoteRecorder && newControl == m_inputArea) {
        disconnect(m_voiceNoteRecorder, nullptr, this, nullptr);
        delete m_voiceNoteRecorder.data();
        return;
    }
    if (oldControl && oldControl == m_inputArea && newControl && newControl == m_voiceNoteRecorder) {
        // Kept by the pane while the recorder stands in for it.
        m_inputArea->setParent(this);
        const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
        if (pav && pav->optionsManager()->value(QLatin1String(pav::OptionsManager::autoRecordVoiceNotes)).toBool())
            m_voiceNoteRecorder->startRecording();
    }
}

void ConversationPane::onVoiceNoteActionBarState(const pavui::VoiceNoteRecorder::VnActionBarState& state) {
    if (state < VoiceNoteRecorder::Shown || state > VoiceNoteRecorder::Other) return;
    const bool ready = state == VoiceNoteRecorder::NoteReady;
    if (m_sendVoiceNoteAction) m_sendVoiceNoteAction->setEnabled(ready);
    if (m_reRecordVoiceNoteAction) m_reRecordVoiceNoteAction->setEnabled(ready);
    if (m_quitVoiceNoteModeAction) m_quitVoiceNoteModeAction->setEnabled(true);
}

void ConversationPane::rerecordVoiceNote() {
    PAV_USER_EVENT("rerecordVoiceNote");
    if (m_voiceNoteRecorder) m_voiceNoteRecorder->rerecord();
}

void ConversationPane::quitVoiceNoteMode() {
    PAV_USER_EVENT("quitVoiceNoteMode");
    if (m_voiceNoteRecorder) m_voiceNoteRecorder->reset(true);
    leaveVoiceNoteMode();
}

void ConversationPane::sendVoiceNote() {
    PAV_USER_EVENT("sendVoiceNote");
    if (!m_voiceNoteRecorder) return;
    const bool error = m_voiceNoteRecorder->hasRecorderError();
    const QString path = m_voiceNoteRecorder->filePath();
    const qint64 size = path.isEmpty() ? 0 : QFileInfo(path).size();
    if (error || size < 1) {
        PAV_LOG(pav::LogFilter::Info) << "ConversationPane::sendVoiceNote:: error recording voice note or voice "
                                         "note size is 0, file will not be sent";
        PAV_LOG(pav::LogFilter::Info) << "ConversationPane::sendVoiceNote:: errorRecording -> "
                                      << (error ? "true" : "false");
        PAV_LOG(pav::LogFilter::Info) << "ConversationPane::sendVoiceNote:: file size -> " << size;
        return;
    }
    m_stagedPath = path;
    const pav::Conversation current = conversation();
    if (const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr)
        pav->transferManager()->sendFileTransfer(
            path, current.isConference() ? QStringList(current.conversationUri()) : current.participants(), QString());
    // The transfer needs the file.
    m_voiceNoteRecorder->reset(false);
    leaveVoiceNoteMode();
}

void ConversationPane::onBubbleListControlUserAction(QVariant actionType, QVariant actionData) {
    if (actionType.toString() == QLatin1String("ReplyByVoiceNote")) enterVoiceNoteMode();
    if (actionType.toString() == QLatin1String("ChannelPreview") && m_openers.openChannelPreview)
        m_openers.openChannelPreview(pageContext(m_services), {actionData.toString()});
}

QByteArray ConversationPane::fitVcardToRecipient(const QByteArray& data) {
    const QStringList participants = conversation().participants();
    if (participants.isEmpty() || !m_services || !m_services->pavServices()) return data;
    const int maxKiB = m_services->pavServices()->contactManager()->contact(participants.first()).maxVcardSize();
    return ConversationAttachmentFiles::fitVcard(data, maxKiB, m_conversationUri);
}

QString ConversationPane::prepareVcardFile(const QString& path) {
    return ConversationAttachmentFiles::prepareVcardFile(
        path, transferDirectory(m_conversationUri),
        [this](const QByteArray& data) { return fitVcardToRecipient(data); });
}

}  // namespace pavui
