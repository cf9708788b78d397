#include "pavui/ConversationPane.h"

namespace pavui {

void ConversationPane::showAttachItemsPane() {}

void ConversationPane::attachItemTypeSelected(int, QVariant) {}

void ConversationPane::stageAttachment(bool, const QString&) {}

void ConversationPane::cancelTransfer() {}

void ConversationPane::cancelTransferWithoutUndo() {}

void ConversationPane::onUndoCancelTransfer(wm::system::SystemUiResult::Type) {}

void ConversationPane::handleFileTransferIconTapped(wm::rillwork::TapEvent*) {}

void ConversationPane::enterVoiceNoteMode() {}

void ConversationPane::leaveVoiceNoteMode() {}

void ConversationPane::sendVoiceNote() {}

void ConversationPane::rerecordVoiceNote() {}

void ConversationPane::quitVoiceNoteMode() {}

void ConversationPane::onVoiceNoteActionBarState(const pavui::VoiceNoteRecorder::VnActionBarState&) {}

void ConversationPane::onControlReplaced(wm::rillwork::Control*, wm::rillwork::Control*) {}

void ConversationPane::onBubbleListControlUserAction(QVariant, QVariant) {}

QByteArray ConversationPane::fitVcardToRecipient(const QByteArray& data) { return data; }

QString ConversationPane::prepareVcardFile(const QString& path) { return path; }

}  // namespace pavui
