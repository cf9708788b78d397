// One picture of the group picture viewer's strip: the picture (turned as its file says, the
// thumbnail until the full-size file is there), an overlay with its number and caption, who added it
// and when, and its comments oldest first. The item follows its picture while the list changes.
#ifndef PAVUI_PICTURECOMMENTSCROLLITEM_H
#define PAVUI_PICTURECOMMENTSCROLLITEM_H

#include "iface/ObservableListImpl.h"
#include "pav/GroupPicture.h"
#include "pavui/ActivityContext.h"
#include "pavui/HorizontalScrollControlItem.h"
#include "pavui/NavigationContext.h"
#include "pavui/PageContext.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListView.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>

class QTimer;

namespace wm::rillwork {
class Container;
class DoubleTapEvent;
class PinchEvent;
class TouchEvent;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;
class PictureCommentViews;

class PictureCommentScrollItem : public HorizontalScrollControlItem {
    Q_OBJECT
public:
    using Pictures = iface::ObservableList<pav::GroupPicture>;
    static const int st_captionMs = 3000;

    // The contexts are the viewer page's: its comment rows compute nothing without them.
    PictureCommentScrollItem(const PageContext& context, int index, Pictures pictures, QObject* parent = nullptr);
    ~PictureCommentScrollItem() override;

    int index() const;
    pav::GroupPicture picture() const;
    wm::rillwork::Container* itemRoot() const { return m_root; }
    wm::rillwork::ListView* commentListView() const { return m_commentListView; }
    wm::rillwork::ListScrollStateHandler* scrollState() const { return m_scrollState; }
    QTimer* captionTimer() const { return m_captionTimer; }

    bool isMoveable() override { return true; }
    void becameCurrent() override { showImageCaption(); }

public slots:
    void timerExpired();
    void showImageCaption(wm::rillwork::TouchEvent* event);
    void showImageCaption();
    void onPinchEnd(wm::rillwork::PinchEvent* event);
    void onDoubleTap(wm::rillwork::DoubleTapEvent* event);
    void onCommentListAtEndChanged(bool isAtEnd);

private:
    using HorizontalScrollControlItem::onDoubleTap;
    void prv_showPicture();
    void prv_updateHeader();
    void prv_play(const char* animation);
    void prv_showOverlay(bool show);

    QSharedPointer<AllServices> m_allServices;
    Pictures m_pictures;
    PictureCommentViews* m_views = nullptr;
    wm::rillwork::Container* m_root = nullptr;
    QTimer* m_captionTimer = nullptr;
    bool m_awaitingFullSize = false;
    QPointer<wm::rillwork::ListView> m_commentListView;
    QPointer<wm::rillwork::ListScrollStateHandler> m_scrollState;
    int m_shownComments = 0;
};

}  // namespace pavui

#endif
