// A chat's messages with their places in their runs. Consecutive texts of one sender, one
// direction and less than 300 s apart form a run; a message of type Unknown joins both neighbours.
// Sections are computed on every read from the message and its two neighbours; a change of one
// message is also an update of its neighbours.
#ifndef PAVUI_DECORATEDMESSAGELIST_H
#define PAVUI_DECORATEDMESSAGELIST_H

#include "iface/ObservableListImpl.h"
#include "iface/ObservableListImplFunctorAdapter.h"
#include "pav/Message.h"
#include "pavui/bubbles/DecoratedMessage.h"

namespace pavui {

class DecoratedMessageList : public iface::ObservableListImpl<DecoratedMessage> {
public:
    using Messages = iface::ObservableList<pav::Message, iface::ObservableListImpl<pav::Message>>;
    using Handle = iface::ObservableList<DecoratedMessage, iface::ObservableListImpl<DecoratedMessage>>;

    static Handle create(const Messages& messages);

    // Whether the later message b continues the run of the earlier message a.
    static bool sameRun(const pav::Message& a, const pav::Message& b);

    int size() const override;
    // Out of range: a default decorated message.
    DecoratedMessage at(int index) const override;
    QString className() const override;

private:
    explicit DecoratedMessageList(const Messages& messages);

    void prv_updateWithin(int index);
    void prv_added(int index);
    void prv_updated(int index);
    void prv_removed(int index);

    Messages m_messages;
    iface::ObservableListImplFunctorAdapter m_adapter;
};

}  // namespace pavui

#endif
