// Draws a group's update of the recent-updates feed into a row: the sentence naming the group, the
// update's relative time and the picture that belongs to the update, following changes of the
// group, its members' names and the picture. Re-fed when the row is reused.
#ifndef PAVUI_GROUPTIMELINEUPDATEELEMENTRENDERER_H
#define PAVUI_GROUPTIMELINEUPDATEELEMENTRENDERER_H

#include "pav/GroupTimelineUpdateElement.h"
#include "pavui/GroupAvatarLoader.h"
#include "pavui/UpdateRowRenderer.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QVariant>

namespace pavui {

class AllServices;
class HighlightingListItem;
class TimestampManager;

class GroupTimelineUpdateElementRenderer : public UpdateRowRenderer {
    Q_OBJECT
public:
    GroupTimelineUpdateElementRenderer(HighlightingListItem* row, QSharedPointer<AllServices> services,
                                       QSharedPointer<TimestampManager> timestampManager);

    // An updates element, alone or heading a section.
    void setData(const QVariant& data);

protected:
    void pro_drawText() override;
    void pro_drawAvatar() override;

private:
    QSharedPointer<AllServices> m_services;
    QSharedPointer<TimestampManager> m_timestampManager;
    pav::GroupTimelineUpdateElement m_update;
    GroupAvatarLoader m_avatarLoader;
};

}  // namespace pavui

#endif
