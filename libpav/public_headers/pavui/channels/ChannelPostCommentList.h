// The comments below a channel post: the post is the leading row, the post's comments follow while
// the channel has comments enabled. A change of that flag, seen by the post's updater inside the
// leading row's monitor, rebuilds the chain on a later loop turn: the rebuild drops that row.
#ifndef PAVUI_CHANNELPOSTCOMMENTLIST_H
#define PAVUI_CHANNELPOSTCOMMENTLIST_H

#include "iface/ObservableListImpl.h"
#include "pav/ChannelPostComment.h"
#include "pavui/channels/ChannelPostCommentElement.h"
#include "pavui/channels/LeadingVisualListView.h"

#include <QtCore/QObject>

#include <boost/function.hpp>

namespace pavui {

class ChannelPostCommentList : public QObject {
public:
    using View = LeadingVisualListView<ChannelPostCommentElement>;
    using Comments = iface::ObservableList<pav::ChannelPostComment>;

    // comments gives the post's comment list each time comments are switched on.
    ChannelPostCommentList(View& view, QString channelUri, boost::function<Comments()> comments, bool commentsEnabled,
                           QObject* parent = nullptr);

    bool commentsEnabled() const { return m_commentsEnabled; }
    // For the post's updater: a flag that differs from the shown one rebuilds on the next loop turn.
    void followCommentsEnabled(bool enabled);
    // For the post's updater: the comments fetched again on the next loop turn (others came).
    void reload();

private:
    void prv_setUp(bool enabled);

    View& m_view;
    QString m_channelUri;
    boost::function<Comments()> m_comments;
    bool m_commentsEnabled;
    // The flag last seen by the updater.
    bool m_wanted;
    bool m_rebuildPosted = false;
    bool m_reloadPosted = false;
};

}  // namespace pavui

#endif
