// Titles a channel list's section header by its key ("My Channels", "Subscribed Channels",
// "PAV Channels"), again after a change of language. An unknown key leaves the header untitled.
#ifndef PAVUI_CHANNELHEADERRENDERER_H
#define PAVUI_CHANNELHEADERRENDERER_H

#include <QtCore/QString>
#include "pavui/RowRenderer.h"

namespace wm::rillwork {
class Header;
}

namespace pavui {

class ChannelHeaderRenderer : public RowRenderer {
    Q_OBJECT
public:
    ChannelHeaderRenderer(wm::rillwork::Header* header, const QString& sectionKey);

private:
    void prv_updateTitle();

    wm::rillwork::Header* m_header;
    QString m_sectionKey;
};

}  // namespace pavui

#endif
