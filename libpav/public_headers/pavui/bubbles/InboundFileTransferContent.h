// A received file: sender, time, name, icon, description, size, progress and state; accept (with a
// save picker), decline and cancel; a tap on the icon opens a finished file. Document
// "InboundFileTransferContent.qml".
#ifndef PAVUI_INBOUNDFILETRANSFERCONTENT_H
#define PAVUI_INBOUNDFILETRANSFERCONTENT_H

#include "pavui/bubbles/FileTransferContent.h"

#include <QtCore/QStringList>

namespace wm::rillwork {
class Button;
class Label;
class ProgressIndicator;
class TapEvent;
}  // namespace wm::rillwork

namespace pavui {

class InboundFileTransferContent : public FileTransferContent {
    Q_OBJECT
public:
    // Used when the peer's name gives no file name.
    static const char* const st_defaultSaveName;

    explicit InboundFileTransferContent(QSharedPointer<AllServices> services);

    void update(const BubbleElement& row, const pav::FileTransfer& fileTransfer);

    // The picker's default type for the file's category: music, video, document or other.
    static int saveType(const QString& path);
    // The last component of the peer's suggested name; the default name for "", "." and "..".
    static QString saveName(const QString& suggested);

public slots:
    void handleCancelButtonClicked();
    void handleAcceptButtonClicked();
    void handleDeclineButtonClicked();
    void handleFolderSelected(const QStringList& files);
    void handleFolderSelectionCancelled();
    void handleIconTapped(wm::rillwork::TapEvent* event);

private:
    wm::rillwork::Label* m_contact = nullptr;
    wm::rillwork::Label* m_timestamp = nullptr;
    wm::rillwork::Container* m_header = nullptr;
    wm::rillwork::ProgressIndicator* m_progress = nullptr;
    wm::rillwork::Label* m_percent = nullptr;
    wm::rillwork::ImageView* m_icon = nullptr;
    wm::rillwork::Button* m_accept = nullptr;
    wm::rillwork::Button* m_decline = nullptr;
    wm::rillwork::Button* m_cancel = nullptr;
    wm::rillwork::Container* m_descriptionContainer = nullptr;
    wm::rillwork::Label* m_description = nullptr;
    wm::rillwork::Label* m_title = nullptr;
    wm::rillwork::Container* m_acceptDecline = nullptr;
    wm::rillwork::ImageView* m_background = nullptr;
};

}  // namespace pavui

#endif
