// One channel post on a page of its own: the post (title, text, picture, time, counters, hype)
// heads the list of its comments, with a comment input below while the channel takes comments.
// Everything follows the channel manager's live data. The post's picture can be opened in the
// picture previewer from a readable temporary copy. UI thread only.
#ifndef PAVUI_CHANNELVIEWPOSTPAGE_H
#define PAVUI_CHANNELVIEWPOSTPAGE_H

#include "pav/ChannelManager.h"
#include "pavui/Activity.h"
#include "pavui/PageContext.h"
#include "pavui/SmartTextArea.h"
#include "pavui/channels/ChannelPostCommentList.h"
#include "platform/rillwork/Control.h"
#include "platform/rillwork/Page.h"
#include "platform/system/InvokeManager.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QTemporaryFile;

namespace wm::rillwork {
class ContextMenuShowingEvent;
class Control;
class Page;
class TapEvent;
class TouchEvent;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;
class EmoticonHandler;
class SmartTextArea;

class ChannelViewPostPage : public Activity {
    Q_OBJECT
public:
    // Answers larger than this are dropped.
    static const qint64 st_maxPictureBytes = 16 * 1024 * 1024;

    ChannelViewPostPage(QString postId, QString channelUri, const PageContext& context);
    ~ChannelViewPostPage() override;

    wm::rillwork::Page* page() override { return m_page; }
    void focusCommentInput();

    // The copy last handed to the previewer; empty when none.
    QString previewFileName() const;

public slots:
    void onHypePost();
    void onPostComment();
    void onTextChanging(QString text);
    void onTextChanged(QString text);
    void handleHypeClicked();
    void onFocusChanged(bool focused);
    void touchHandlerHideEmoticons();
    void blockPeek(wm::rillwork::TouchEvent* event);
    void onShowVkb(bool show);
    void onCommentActionTriggered();
    void handleViewPictureAction();
    void onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent* event);
    void handlePictureTapped(wm::rillwork::TapEvent* event);
    void fileDownloadFinished(QNetworkReply* reply);

private:
    void prv_refresh();
    void prv_setUpCommentInput();
    void prv_setShowIndicator(bool show);
    void prv_showPreview(const QByteArray& data);
    template <class T>
    T* prv_child(const char* name) const;

    QString m_postId;
    QString m_channelUri;
    QSharedPointer<AllServices> m_services;
    QPointer<wm::rillwork::Page> m_page;
    EmoticonHandler* m_emoticonHandler = nullptr;
    std::unique_ptr<ChannelPostCommentList::View> m_commentListView;
    ChannelPostCommentList* m_commentList = nullptr;
    QPointer<QNetworkAccessManager> m_networkManager;
    QSharedPointer<QTemporaryFile> m_previewFile;
    bool m_commentsEnabled = false;
    // The post's comment count when last refreshed; -1 before the post is there.
    qint64 m_commentCount = -1;
    // The user's comments sent whose count has not come yet.
    int m_ownComments = 0;
    QPointer<wm::rillwork::Control> m_postView;
    QPointer<SmartTextArea> m_input;
    // The channel's posts, held while the page lives.
    pav::ChannelManager::PostList::Handle m_posts;
    wm::system::InvokeManager m_invokeManager;
};

}  // namespace pavui

#endif
