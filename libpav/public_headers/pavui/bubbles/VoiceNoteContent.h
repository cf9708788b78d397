// The content of a voice note transfer ("audio/amr"): sender, time, description, name, progress and
// state on the document's root properties; a finished note plays in the media previewer from a
// private temporary copy; a received one offers saving and a voice reply. Document
// "VoiceNoteContent.qml".
#ifndef PAVUI_VOICENOTECONTENT_H
#define PAVUI_VOICENOTECONTENT_H

#include "pavui/bubbles/TransferContentControl.h"
#include "platform/rillwork/ImageView.h"
#include "platform/system/InvokeManager.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

class QTemporaryFile;

namespace wm::rillwork {
class ActionItem;
class ActionSet;
class ImageView;
class TapEvent;
}  // namespace wm::rillwork

namespace pavui {

class VoiceNoteContent : public TransferContentControl {
    Q_OBJECT
public:
    explicit VoiceNoteContent(QSharedPointer<AllServices> services);
    ~VoiceNoteContent() override;

    // The playable copy of the last playback; null before.
    QSharedPointer<QTemporaryFile> temporaryFile() const { return m_temporaryFile; }
    wm::rillwork::ActionSet* actionSet() const { return m_actionSet; }

public slots:
    void handleVoiceNoteButtonTapped(wm::rillwork::TapEvent* event);
    void onChildCardDone(const wm::system::CardDoneMessage& message);
    void onInvokeFinished();
    void onReplyByVoicenote();
    void onSaveVoiceNote();
    void handleFileSelected(const QStringList& files);
    void onCancelled();

protected:
    void update() override;

private:
    QString prv_shownName(const pav::FileTransfer& record) const;

    wm::system::InvokeManager* m_invokeManager;
    QSharedPointer<wm::system::InvokeReply> m_invokeReply;
    wm::rillwork::ActionSet* m_actionSet;
    wm::rillwork::ActionItem* m_saveAction;
    wm::rillwork::ActionItem* m_replyAction;
    QSharedPointer<QTemporaryFile> m_temporaryFile;
    QPointer<wm::rillwork::ImageView> m_voiceNoteButton;
};

}  // namespace pavui

#endif
