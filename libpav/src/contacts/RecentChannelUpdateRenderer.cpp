#include "pavui/contacts/RecentChannelUpdateRenderer.h"

#include "iface/ObservableMonitor.h"
#include "pav/Channel.h"
#include "pav/ChannelImageManager.h"
#include "pav/ChannelManager.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "pavui/UpdatesElement.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/TextStyle.h"

namespace pavui {
namespace {

const int st_titleSize = 90;
const int st_descriptionSize = 80;
const int st_timeFormat = 5;
const int st_pictureWidth = 720;

}  // namespace

RecentChannelUpdateRenderer::RecentChannelUpdateRenderer(HighlightingListItem* row,
                                                         QSharedPointer<AllServices> services)
    : RowRenderer(row),
      m_row(row),
      m_textMonitor(pro_monitor([this] { updateText(); })),
      m_avatarMonitor(pro_monitor([this] { updateAvatar(); })),
      m_services(std::move(services)) {
    m_row->setTitleMultiline(true);
    // The update's text is markup with the names escaped.
    m_row->setTitleFormat(wm::rillwork::TextFormat::Html);
    m_row->setFontSizes(st_titleSize, st_descriptionSize);
}

void RecentChannelUpdateRenderer::setData(const QVariant& element) {
    m_post = updatesElementOf(element).channelPost;
    m_channelUri = m_post.channelUri();
    m_avatarMonitor->evaluate();
    m_textMonitor->evaluate();
}

// A quoted post that ends its own sentence takes no second full stop after the quote.
bool RecentChannelUpdateRenderer::prv_endsSentence(const QString& content) {
    const QString trimmed = content.trimmed();
    return !trimmed.isEmpty() && QStringLiteral(".!?\u2026").contains(trimmed.back());
}

QString RecentChannelUpdateRenderer::prv_postText(const QString& channelName) const {
    const QString name = channelName.toHtmlEscaped();
    QString text;
    if (m_post.content().trimmed().isEmpty() && !m_post.imageUrlForSize(st_pictureWidth).isEmpty())
        text = tr("<b>%1</b> added a picture.").arg(name);
    else if (prv_endsSentence(m_post.content()))
        text = tr("<b>%1</b> posted \"%2\"").arg(name, m_post.content().toHtmlEscaped());
    else
        text = tr("<b>%1</b> posted \"%2\".").arg(name, m_post.content().toHtmlEscaped());
    return QStringLiteral("<html>") + text.trimmed() + QStringLiteral("</html>");
}

void RecentChannelUpdateRenderer::updateText() {
    const pav::Channel channel = m_services->pavServices()->channelManager()->channel(m_channelUri);
    if (!m_channelUri.isEmpty() && channel.uri() == m_channelUri)
        m_row->setTitle(prv_postText(channel.fields().displayName));
    m_row->setDescription(
        m_services->uiServices()->timestampManager()->formatRelativeTime(m_post.timePosted(), st_timeFormat), false);
}

void RecentChannelUpdateRenderer::updateAvatar() {
    const auto image = m_services->pavServices()->channelImageManager()->channelImage(m_channelUri);
    if (image && !image->isNull()) m_row->setImage(*image);
}

}  // namespace pavui
