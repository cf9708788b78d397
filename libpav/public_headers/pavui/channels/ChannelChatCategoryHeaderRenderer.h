// Titles a section header of the channel chat list: "Inactive" for that key, else "Active",
// translated again after a locale change.
#ifndef PAVUI_CHANNELCHATCATEGORYHEADERRENDERER_H
#define PAVUI_CHANNELCHATCATEGORYHEADERRENDERER_H

#include "pavui/RowRenderer.h"

namespace iface {
class ObservableMonitor;
}
namespace wm::rillwork {
class Header;
}

namespace pavui {

class ChannelChatCategoryHeaderRenderer : public RowRenderer {
    Q_OBJECT
public:
    explicit ChannelChatCategoryHeaderRenderer(wm::rillwork::Header* header);

    void setKey(const QString& key);
    QString key() const { return m_key; }

private:
    void updateTitle();

    QString m_key;
    iface::ObservableMonitor* m_monitor;
};

}  // namespace pavui

#endif
