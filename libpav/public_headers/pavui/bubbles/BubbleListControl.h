// Base of every message bubble of a bubble list: the services handle, the one operation through
// which the list's item manager hands the bubble its row, and the signal through which a bubble
// hands a user action to the conversation pane. A bubble takes any number of rows, one after the
// other, and shows the last one.
#ifndef PAVUI_BUBBLELISTCONTROL_H
#define PAVUI_BUBBLELISTCONTROL_H

#include "platform/rillwork/Control.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QVariant>

namespace pavui {

class AllServices;
struct BubbleElement;

class BubbleListControl : public wm::rillwork::CustomControl {
    Q_OBJECT
public:
    // Made without a parent; the list view adopts it.
    explicit BubbleListControl(QSharedPointer<AllServices> services);

    QSharedPointer<AllServices> services() const { return m_services; }

    // Whenever the list binds the bubble to an item: after creating it, on reuse and on change.
    virtual void setData(const BubbleElement& row) = 0;

signals:
    // actionType names the action ("ReplyByVoiceNote" …); actionData is its datum or invalid.
    void bubbleListControlUserAction(QVariant actionType, QVariant actionData);

private:
    QSharedPointer<AllServices> m_services;
};

}  // namespace pavui

#endif
