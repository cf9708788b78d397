// Base of the picture transfer bubbles: skips a row equal to the stored one, looks up the message's
// picture transfer record and draws what the bubbles share (background, header, texts, thumbnail,
// state widgets), and invokes the picture viewer. The derived update() decides the state.
#ifndef PAVUI_PICTURETRANSFERBUBBLE_H
#define PAVUI_PICTURETRANSFERBUBBLE_H

#include "pav/PictureTransfer.h"
#include "pavui/bubbles/MonitoredBubbleListControl.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/ImageView.h"

#include <QtCore/QPointer>
#include <QtCore/QString>

namespace wm::rillwork {
class Container;
class Label;
class ProgressIndicator;
class TapEvent;
class TapHandler;
}  // namespace wm::rillwork

namespace wm::system {
class InvokeManager;
}
namespace pav {
class FileTransferManager;
}

namespace pavui {

class PictureTransferBubble : public MonitoredBubbleListControl {
    Q_OBJECT
public:
    static const char* const st_placeholderImage;
    static const char* const st_viewerTarget;

    PictureTransferBubble(QSharedPointer<AllServices> services, const QString& documentName);

    // A row equal to the stored one changes nothing.
    void setData(const BubbleElement& row) override;
    // The record last shown; a default one before the first update.
    pav::PictureTransfer picture() const { return m_picture; }

public slots:
    virtual void handlePictureIconClicked(wm::rillwork::TapEvent* event) = 0;
    // The state buttons' clicks (pro_connectCancel, pro_connectAcceptDecline); nothing by default.
    virtual void handleCancelButtonClicked() {}
    virtual void handleAcceptButtonClicked() {}
    virtual void handleDeclineButtonClicked() {}

protected:
    // The state widgets of the document, looked up at each update.
    struct StateWidgets {
        wm::rillwork::Label* ratio = nullptr;
        wm::rillwork::ProgressIndicator* progress = nullptr;
        wm::rillwork::Label* status = nullptr;
        wm::rillwork::Container* pair = nullptr;
        wm::rillwork::Button* cancel = nullptr;
        wm::rillwork::Button* accept = nullptr;
        wm::rillwork::Button* decline = nullptr;

        void show(bool ratioShown, bool statusShown, bool progressShown) const;
        void showButtons(bool pairShown, bool cancelShown) const;
        void setRatio(const QString& text) const;
        void setStatus(const QString& text) const;
        // current/total and the indicator's range and value.
        void setProgress(const pav::PictureTransfer& picture) const;
    };

    pav::FileTransferManager& pro_fileTransferManager() const;
    // The record of the row's message; a default one for another type or an unknown id.
    pav::PictureTransfer pro_lookUp() const;
    // The picture's name from the suggested name or the file name of fallbackPath.
    static QString pro_pictureName(const pav::PictureTransfer& picture, const QString& fallbackPath, bool decode);
    // Background, header, description, sender, time and name; the state widgets found.
    StateWidgets pro_drawCommon(const pav::PictureTransfer& picture, const QString& name);
    // The thumbnail of the smallest picture turned by its EXIF orientation, or the placeholder.
    void pro_showThumbnail(const pav::PictureTransfer& picture, bool placeholder);
    // Disconnects the buttons kept from the last update, keeps the ones of widgets and sets the texts.
    void pro_rebindButtons(const StateWidgets& widgets, const QString& acceptText, const QString& declineText);
    void pro_connectCancel();
    void pro_connectAcceptDecline();
    // Stores the record and tracks the language.
    void pro_finish(const pav::PictureTransfer& picture);
    // The viewer on uri; transferMode 0 leaves the mode unset.
    void pro_invoke(const QString& target, const QString& action, const QUrl& uri, int transferMode,
                    const QString& mimeType = QString());
    static QString pro_size(int bytes);
    static QString pro_fileSize(const QString& path);
    static bool pro_denied(const QString& error);
    wm::rillwork::ImageView* pro_thumbnail() const { return m_thumbnail; }

private:
    pav::PictureTransfer m_picture;
    QPointer<wm::rillwork::ImageView> m_background;
    QPointer<wm::rillwork::ImageView> m_thumbnail;
    QPointer<wm::rillwork::ImageView> m_avatar;
    wm::rillwork::TapHandler* m_tapHandler = nullptr;
    wm::system::InvokeManager* m_invokeManager;
    QPointer<wm::rillwork::Button> m_cancel;
    QPointer<wm::rillwork::Button> m_accept;
    QPointer<wm::rillwork::Button> m_decline;
};

}  // namespace pavui

#endif
