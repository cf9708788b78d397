#include "pavui/channels/ChannelPostCommentList.h"

#include "iface/InvariantTransformedObservableListImpl.h"
#include "iface/WritableList.h"

#include <QtCore/QTimer>

#include <boost/bind/bind.hpp>

namespace pavui {

ChannelPostCommentList::ChannelPostCommentList(View& view, QString channelUri, boost::function<Comments()> comments,
                                               bool commentsEnabled, QObject* parent)
    : QObject(parent),
      m_view(view),
      m_channelUri(std::move(channelUri)),
      m_comments(std::move(comments)),
      m_commentsEnabled(commentsEnabled),
      m_wanted(commentsEnabled) {
    prv_setUp(commentsEnabled);
}

void ChannelPostCommentList::followCommentsEnabled(bool enabled) {
    m_wanted = enabled;
    if (m_wanted == m_commentsEnabled || m_rebuildPosted) return;
    m_rebuildPosted = true;
    QTimer::singleShot(0, this, [this] {
        m_rebuildPosted = false;
        if (m_wanted == m_commentsEnabled) return;
        m_commentsEnabled = m_wanted;
        prv_setUp(m_commentsEnabled);
    });
}

void ChannelPostCommentList::reload() {
    if (!m_commentsEnabled || m_reloadPosted) return;
    m_reloadPosted = true;
    QTimer::singleShot(0, this, [this] {
        m_reloadPosted = false;
        if (m_commentsEnabled) prv_setUp(true);
    });
}

void ChannelPostCommentList::prv_setUp(bool enabled) {
    using namespace boost::placeholders;
    const Comments comments = enabled ? m_comments() : Comments(iface::WritableList<pav::ChannelPostComment>::create());
    m_view.setList(iface::transform<pav::ChannelPostComment, ChannelPostCommentElement>(
        comments, boost::bind(&makeChannelPostCommentElement, _1, m_channelUri)));
}

}  // namespace pavui
