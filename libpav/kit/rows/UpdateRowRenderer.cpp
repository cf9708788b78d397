#include "pavui/UpdateRowRenderer.h"

#include "iface/ObservableMonitor.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/TimestampManager.h"
#include "platform/rillwork/Label.h"

namespace pavui {
namespace {

const int st_titleSize = 90;
const int st_descriptionSize = 80;
const int st_timeFormat = 5;

}  // namespace

UpdateRowRenderer::UpdateRowRenderer(HighlightingListItem* row)
    : RowRenderer(row),
      m_row(row),
      m_textMonitor(pro_monitor([this] { pro_drawText(); })),
      m_avatarMonitor(pro_monitor([this] { pro_drawAvatar(); })) {
    m_row->setTitleMultiline(true);
    // The update's text is markup with the names escaped.
    m_row->setTitleFormat(wm::rillwork::TextFormat::Html);
    m_row->setFontSizes(st_titleSize, st_descriptionSize);
}

void UpdateRowRenderer::pro_redraw() {
    m_textMonitor->evaluate();
    m_avatarMonitor->evaluate();
}

void UpdateRowRenderer::pro_setText(const QString& title, qint64 seconds, TimestampManager& timestamps) {
    m_row->setTitle(title);
    m_row->setDescription(timestamps.formatRelativeTime(seconds, st_timeFormat), false);
}

}  // namespace pavui
