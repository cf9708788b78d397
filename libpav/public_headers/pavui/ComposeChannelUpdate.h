// The sheet in which the user writes a post to a channel ("ComposeChannelUpdate.qml"): a title,
// the post, an optional picture and the emoticon picker. Here: how the picker follows the focus of
// the two text fields, and choosing a picture. UI thread only.
#ifndef PAVUI_COMPOSECHANNELUPDATE_H
#define PAVUI_COMPOSECHANNELUPDATE_H

#include "pavui/EmoticonHandler.h"
#include "platform/rillwork/Dialogs.h"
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

class VkbManager;

class ComposeChannelUpdate : public QObject {
    Q_OBJECT
public:
    // The field a picked emoticon goes into.
    enum FocusedField { PostContent = 0, PostTitle = 1 };

    explicit ComposeChannelUpdate(QSharedPointer<VkbManager> vkbManager, QObject* parent = nullptr);
    ~ComposeChannelUpdate() override;

    wm::rillwork::Sheet* sheet() const { return m_sheet; }
    EmoticonHandler* emoticonHandler() const { return m_emoticonHandler; }
    wm::rillwork::pickers::FilePicker* filePicker() const { return m_filePicker; }
    QString picturePath() const { return m_picturePath; }
    int focusedField() const { return m_focusedField; }

public slots:
    // The picture being attached is the first file chosen.
    void handleFileSelected(const QStringList& files);
    // The picker or the cropper was cancelled: no picture is being attached.
    void handlePictureCropperCanceled();
    // Opens the one picture picker, made on first use.
    void attachPicture();
    void onFocusChangedTitle(bool focus);
    void onFocusChangedPost(bool focus);

private:
    void updateEmoticonState(bool focused);

    QPointer<wm::rillwork::pickers::FilePicker> m_filePicker;
    QString m_picturePath;
    QPointer<wm::rillwork::Sheet> m_sheet;
    QPointer<EmoticonHandler> m_emoticonHandler;
    QPointer<wm::rillwork::Container> m_emoticonInputArea;
    QPointer<wm::rillwork::Page> m_page;
    int m_focusedField = PostContent;
};

}  // namespace pavui

#endif
