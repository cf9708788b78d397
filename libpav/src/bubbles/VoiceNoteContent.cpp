#include "pavui/bubbles/VoiceNoteContent.h"

#include "pav/FileSystemManager.h"
#include "pav/Log.h"
#include "pavui/FileTransferUtil.h"
#include "pavui/bubbles/voiceNoteLength.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/pickers/FilePicker.h"
#include "platform/system/InvokeManager.h"
#include "platform/wm/PpsObject.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>
#include <QtCore/QUrl>

namespace pavui {

namespace {

const int st_transferModeLink = 4;

wm::rillwork::ActionItem* actionItem(const char* name, const char* image, QObject* parent) {
    auto* item = new wm::rillwork::ActionItem(parent);
    item->setObjectName(QLatin1String(name));
    item->setImageSource(QUrl(QLatin1String(image)));
    return item;
}

}  // namespace

VoiceNoteContent::VoiceNoteContent(QSharedPointer<AllServices> services)
    : TransferContentControl(std::move(services), QStringLiteral("VoiceNoteContent.qml")),
      m_invokeManager(new wm::system::InvokeManager),
      m_actionSet(new wm::rillwork::ActionSet(this)),
      m_saveAction(actionItem("saveVoiceNote", "asset:///images/GroupsGeneral/ic_save.png", m_actionSet)),
      m_replyAction(actionItem("replyByVoiceNote", "asset:///images/MainScreen/ConversationPane/voiceNote/Send.png",
                               m_actionSet)) {
    connect(m_invokeManager, &wm::system::InvokeManager::childCardDone, this, &VoiceNoteContent::onChildCardDone);
    m_voiceNoteButton = pro_find<wm::rillwork::ImageView>("voiceNoteButton");
    if (m_voiceNoteButton) {
        auto* tap = new wm::rillwork::TapHandler(m_voiceNoteButton);
        m_voiceNoteButton->addGestureHandler(tap);
        connect(tap, &wm::rillwork::TapHandler::tapped, this, &VoiceNoteContent::handleVoiceNoteButtonTapped);
    }
    connect(m_saveAction, &wm::rillwork::ActionItem::triggered, this, &VoiceNoteContent::onSaveVoiceNote);
    connect(m_replyAction, &wm::rillwork::ActionItem::triggered, this, &VoiceNoteContent::onReplyByVoicenote);
    m_actionSet->add(m_saveAction);
    m_actionSet->add(m_replyAction);
}

VoiceNoteContent::~VoiceNoteContent() {
    if (m_voiceNoteButton) m_voiceNoteButton->removeActionSet(m_actionSet);
    m_actionSet->setParent(nullptr);
    delete m_actionSet;
    m_temporaryFile.reset();
    m_invokeReply.reset();
    delete m_invokeManager;
}

QString VoiceNoteContent::prv_shownName(const pav::FileTransfer& record) const {
    return row().message.incoming() ? record.suggestedFilename() : QFileInfo(record.path()).fileName();
}

void VoiceNoteContent::update() {
    const pav::FileTransfer record = pro_lookUp();
    const bool incoming = row().message.incoming();
    pro_drawCommon(1);
    pro_setProperty("progressFromValue", 0);
    pro_setProperty("progressToValue", static_cast<unsigned>(record.totalSize()));
    pro_setProperty("progressValue", static_cast<unsigned>(record.currentSize()));
    pro_setProperty("pregressVisible", false);
    pro_setProperty("percentCompleteLabel", pro_size(record.totalSize()));
    const bool described = !record.description().isEmpty();
    if (described) pro_setProperty("voiceNoteDescription", record.description());
    pro_setProperty("descriptionVisible", described);
    pro_setProperty("fileName", prv_shownName(record));
    pro_setProperty("noteLength", voiceNoteLength(record.path()));
    if (m_voiceNoteButton) m_voiceNoteButton->removeActionSet(m_actionSet);
    m_actionSet->setParent(this);
    const QString& status = record.status();
    if (status == QLatin1String("Request")) {
        pro_setProperty("status", incoming ? tr("Pending") : tr("Waiting for recipient to accept"));
    } else if (status == QLatin1String("Done")) {
        pro_setProperty("pregressVisible", false);
        if (incoming) {
            pro_setProperty("status", tr("Voice note received"));
            m_saveAction->setTitle(tr("Save"));
            m_replyAction->setTitle(tr("Reply By Voice Note"));
            if (m_voiceNoteButton) m_voiceNoteButton->addActionSet(m_actionSet);
        } else {
            pro_setProperty("status", tr("Voice note sent"));
        }
    } else if (status == QLatin1String("Aborted")) {
        pro_setProperty("status", incoming
                                      ? tr("Declined")
                                      : FileTransferUtil::abortReasonText(record.abortReason().toUtf8().constData()));
    } else if (status == QLatin1String("Progressing")) {
        pro_setProperty("status", incoming ? tr("Receiving voice note...") : tr("Sending voice note..."));
        pro_setProperty("percentCompleteLabel", pro_progress(record));
        pro_setProperty("pregressVisible", true);
    }
    pro_store(record);
}

void VoiceNoteContent::handleVoiceNoteButtonTapped(wm::rillwork::TapEvent*) {
    PAV_USER_EVENT("VoiceNoteContent::handleVoiceNoteButtonTapped");
    const pav::FileTransfer record = fileTransfer();
    if (record.status() != QLatin1String("Done")) return;
    QSharedPointer<QTemporaryFile> copy(pav::FileSystemManager::createTemporaryCopy(
        record.path(), QStringLiteral("amr"), QStringLiteral("tmpFile_XXXXXX."),
        pav::FileSystemManager::transferDirectory(), nullptr));
    if (!copy) return;
    m_temporaryFile = copy;
    const QUrl uri(QStringLiteral("file://") + copy->fileName());
    wm::system::InvokeRequest request;
    request.setTarget(QStringLiteral("sys.mediaplayer.previewer"));
    request.setAction(QStringLiteral("wm.action.VIEW"));
    request.setMimeType(QStringLiteral("audio/amr"));
    request.setUri(uri);
    request.setFileTransferMode(st_transferModeLink);
    bool encoded = false;
    const QByteArray data = wm::PpsObject::encode(
        {{QStringLiteral("contentUri"), uri.toString()}, {QStringLiteral("contentTitle"), prv_shownName(record)}},
        &encoded);
    if (!encoded) return;
    request.setData(data);
    wm::system::InvokeReply* reply = m_invokeManager->invoke(request);
    m_invokeReply.reset();
    if (reply) {
        reply->setParent(nullptr);
        m_invokeReply.reset(reply);
        connect(reply, &wm::system::InvokeReply::finished, this, &VoiceNoteContent::onInvokeFinished);
    }
    pro_clearSystemNotifications();
}

void VoiceNoteContent::onChildCardDone(const wm::system::CardDoneMessage&) { PAV_USER_EVENT("childChardDone"); }

void VoiceNoteContent::onInvokeFinished() {
    PAV_USER_EVENT("invokeFinished");
    if (!m_invokeReply) return;
    disconnect(m_invokeReply.data(), &wm::system::InvokeReply::finished, this, &VoiceNoteContent::onInvokeFinished);
    (void)m_invokeReply->error();
}

void VoiceNoteContent::onReplyByVoicenote() {
    PAV_USER_EVENT("replyByVoicenote");
    emit bubbleListControlUserAction(QStringLiteral("ReplyByVoiceNote"), QVariant());
    pro_clearSystemNotifications();
}

void VoiceNoteContent::onSaveVoiceNote() {
    PAV_USER_EVENT("saveVoiceNote");
    const QString time = QDateTime::fromSecsSinceEpoch(row().message.timestamp())
                             .toLocalTime()
                             .toString(Qt::ISODate)
                             .replace(QLatin1Char(':'), QLatin1Char('.'));
    auto* picker = new wm::rillwork::pickers::FilePicker;
    picker->setMode(wm::rillwork::pickers::FilePickerMode::Saver);
    picker->setDefaultSaveFileNames({QStringLiteral("Voice Note-%1.%2").arg(time, QStringLiteral("amr"))});
    picker->setTitle(tr("voice"));
    picker->setDirectories({pav::FileSystemManager::sharedRoot() + QStringLiteral("/voice")});
    connect(picker, &wm::rillwork::pickers::FilePicker::fileSelected, this, &VoiceNoteContent::handleFileSelected);
    connect(picker, &wm::rillwork::pickers::FilePicker::canceled, this, &VoiceNoteContent::onCancelled);
    // A picker whose content goes first goes with it.
    connect(this, &QObject::destroyed, picker, &QObject::deleteLater);
    picker->open();
    pro_clearSystemNotifications();
}

void VoiceNoteContent::handleFileSelected(const QStringList& files) {
    PAV_USER_EVENT("handleFileSelected");
    if (!files.isEmpty()) QFile::copy(fileTransfer().path(), files.first());
    if (QObject* picker = sender()) picker->deleteLater();
}

void VoiceNoteContent::onCancelled() {
    PAV_USER_EVENT("cancelled");
    if (QObject* picker = sender()) picker->deleteLater();
}

}  // namespace pavui
