// The group picture viewer: one picture at a time of a list of a group's pictures, swiped or paged
// with the shortcuts, its comments below it and a comment field. The actions (caption for the
// user's own pictures, delete for them and for administrators, like, save, share) are shown once the
// user's own group contact is known, and are all off while a delete waits on its undo toast. When
// the shown picture goes, the viewer moves to its neighbour, or closes when none is left.
#ifndef PAVUI_PICTURECOMMENTPAGE_H
#define PAVUI_PICTURECOMMENTPAGE_H

#include "pav/GroupPicture.h"
#include "pavui/HorizontalScrollControl.h"
#include "pavui/PageContext.h"
#include "pavui/PictureCommentPageParams.h"
#include "pavui/SmartTextArea.h"
#include "pavui/groups/GroupActivity.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QSharedPointer>

#include <memory>

class QFile;

namespace wm::rillwork {
class AbstractActionItem;
class Page;
class TouchEvent;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;
class EmoticonHandler;
class GroupPictureShareInfoSheet;
class HorizontalScrollControl;
class PictureCommentHScrollItemManager;
class SmartTextArea;

class PictureCommentPage : public GroupActivity {
    Q_OBJECT
public:
    PictureCommentPage(const PageContext& context, const PictureCommentPageParams& params);
    ~PictureCommentPage() override;

    wm::rillwork::Page* page() override { return m_page; }
    QString title() const override;
    void onFinish() override;

    HorizontalScrollControl* scrollControl() const { return m_scrollControl; }
    const QString& currentPictureUri() const { return m_currentPictureUri; }
    // The record at the control's index; an empty record outside the list.
    pav::GroupPicture currentPicture() const;
    // The link file of the share action, empty when none.
    QString shareLinkPath() const;
    GroupPictureShareInfoSheet* captionSheet() const { return m_captionSheet.data(); }

public slots:
    void setupControls();
    void onVisibilityChanged(bool visible) override;
    void viewFullImage();
    void handleItemActionRequestTriggered(int index);
    void handleEnter();
    void handleIndexChanged(int currentIndex);
    void handleCiaLayoutHandlerChanged(QRectF layoutFrame);
    void onInfoPaneClosed();
    void onCommentChanged(QString textContent);
    void onPictureViewerClosed() {}
    void onPictureViewerMessageReceived(QString, QString) {}
    void handlePictureInfoClicked() {}
    void handleTagAsFavoriteClicked();
    void handleDeletePictureClicked();
    void handleAddVoiceNoteClicked() {}
    void handleSharePictureClicked();
    void handleSavePictureClicked();
    void handleAddCaptionClicked();
    void handleRemoveVoiceNoteClicked() {}
    void onFocusChanged(bool focus);
    void onShowVkb(bool show);
    void touchHandlerHideEmoticons();
    void blockPeek(wm::rillwork::TouchEvent* event);

protected:
    void handleGroupDeleted() override;

private:
    template <class T>
    T* prv_child(const char* name) const;
    void prv_setupInputArea();
    bool prv_waitForSelfUri();
    bool prv_hasCommentText() const;
    bool prv_isActionEnabled(wm::rillwork::AbstractActionItem* action) const;
    void prv_clearSplats(const QString& pictureUri);
    void prv_setCommentsShown(bool show);
    void prv_toggleComments();
    void prv_setCommentPadding(int height);
    void prv_refreshShareAction(const pav::GroupPicture& picture, bool enabled);
    void prv_removeShareLink();
    void prv_setPeekEnabled(bool enabled);

    QPointer<wm::rillwork::Page> m_page;
    QPointer<SmartTextArea> m_input;
    PictureCommentPageParams::Pictures m_pictures;
    QString m_currentPictureUri;
    QString m_selfUri;
    QSharedPointer<AllServices> m_allServices;
    bool m_canScrollItems;
    QSharedPointer<GroupPictureShareInfoSheet> m_captionSheet;
    QFile* m_shareLink = nullptr;
    // The picture file and name the share action was made for.
    QString m_sharedFile;
    QString m_sharedName;
    QPointer<HorizontalScrollControl> m_scrollControl;
    std::unique_ptr<PictureCommentHScrollItemManager> m_itemManager;
    bool m_deletePending = false;
    EmoticonHandler* m_emoticonHandler = nullptr;
};

}  // namespace pavui

#endif
