// Draws a recommended device contact into a row: name, company and photo (the default avatar when it
// has none); its long-press menu offers "Open in Contacts".
#ifndef PAVUI_RECOMMENDEDCONTACTLISTITEMRENDERER_H
#define PAVUI_RECOMMENDEDCONTACTLISTITEMRENDERER_H

#include "pavui/RowRenderer.h"
#include "platform/pim/contacts/Contact.h"

#include <QtCore/QVariant>

namespace wm::rillwork {
class ContextMenuShowingEvent;
}

namespace pavui {

class HighlightingListItem;

class RecommendedContactListItemRenderer : public RowRenderer {
    Q_OBJECT
public:
    explicit RecommendedContactListItemRenderer(HighlightingListItem* row);

    void setData(const QVariant& element);

public slots:
    void handleLongPressEvent(wm::rillwork::ContextMenuShowingEvent* event);
    void openContactCard();

private:
    void prv_redraw();

    HighlightingListItem* m_row;
    wm::pim::contacts::Contact m_deviceContact;
};

}  // namespace pavui

#endif
