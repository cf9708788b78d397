// The sheet in which a channel owner writes a post ("ComposeChannelUpdate.qml"): a title, the
// text, an optional cropped picture and the emoticon picker. Sending hands the post to the channel
// manager as a pending post and closes the sheet; the object deletes itself once the sheet closed.
// Sharing into a channel pre-fills the text or the picture. UI thread only.
#ifndef PAVUI_COMPOSECHANNELUPDATE_H
#define PAVUI_COMPOSECHANNELUPDATE_H

#include "pavui/ActivityContext.h"
#include "pavui/EmoticonHandler.h"
#include "pavui/ReceiverSlot.h"
#include "pavui/SmartTextArea.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/pickers/FilePicker.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>

namespace wm::rillwork {
class Container;
class Page;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;
class SmartTextArea;

class ComposeChannelUpdate : public QObject {
    Q_OBJECT
public:
    // The field a picked emoticon goes into.
    enum FocusedField { PostContent = 0, PostTitle = 1 };

    // Opens the sheet at once.
    ComposeChannelUpdate(const QString& channelUri, QSharedPointer<AllServices> services,
                         SpActivityContext activityContext, QObject* parent = nullptr);
    ~ComposeChannelUpdate() override;

    // The sheet's closed() to the slot.
    void connectClosed(const ReceiverSlot<>& closedSlot);
    // Shared text stands in "postContent".
    void setContent(const QString& text);
    // The one file, as if it had been picked.
    void attachFile(const QString& path);

    wm::rillwork::Sheet* sheet() const { return m_sheet; }
    EmoticonHandler* emoticonHandler() const { return m_emoticonHandler; }
    wm::rillwork::pickers::FilePicker* filePicker() const { return m_filePicker; }
    QString picturePath() const { return m_picturePath; }
    int focusedField() const { return m_focusedField; }
    SmartTextArea* titleField() const { return m_title; }
    SmartTextArea* contentField() const { return m_content; }

public slots:
    // Sends the post unless it is empty, then closes the sheet.
    void onSend();
    void onClosed();
    // Crops the first file chosen.
    void handleFileSelected(const QStringList& files);
    void handleFilePickerClosed();
    // The picker or the cropper was cancelled: no picture is being attached.
    void handlePictureCropperCanceled();
    // Opens the one picture picker, made on first use.
    void attachPicture();
    void removePicture();
    void onFocusChangedTitle(bool focus);
    void onFocusChangedPost(bool focus);
    void handlePictureCropped(QString path);
    void handlePictureCropperFailed(QString message);
    void onShowVkb(bool show);
    void onEmoticonSelected(QString emoticon);

private:
    void updateEmoticonState(bool focused);
    SmartTextArea* prv_setUpField(const char* name);
    // The field of m_focusedField, or none.
    SmartTextArea* prv_target() const;
    void prv_dropPicture();
    void prv_updatePostAction();
    void prv_toast(const QString& text);

    QString m_channelUri;
    QSharedPointer<AllServices> m_services;
    QPointer<wm::rillwork::pickers::FilePicker> m_filePicker;
    QString m_picturePath;
    QPointer<wm::rillwork::Sheet> m_sheet;
    QPointer<EmoticonHandler> m_emoticonHandler;
    SpActivityContext m_activityContext;
    QPointer<wm::rillwork::Container> m_emoticonInputArea;
    QPointer<wm::rillwork::Page> m_page;
    int m_focusedField = PostContent;
    // The picture path is a cropped, readable picture.
    bool m_hasPicture = false;
    QPointer<SmartTextArea> m_title;
    QPointer<SmartTextArea> m_content;
};

}  // namespace pavui

#endif
