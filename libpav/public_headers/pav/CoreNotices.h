// What the core announces beyond its lists, read off its pipe for the pages: a message that arrived
// in a conversation, a "goAway" (the account moved to another device) and the pipe opened again
// (its refusals: RequestRefusals). UI thread only.
#ifndef PAV_CORENOTICES_H
#define PAV_CORENOTICES_H

#include "iface/ObservableValue.h"
#include "iface/WritableObservableValue.h"

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace iface {
class JsonReaderAttribute;
}

namespace pav {

class JsonPipe;

class CoreNotices : public QObject {
    Q_OBJECT
public:
    explicit CoreNotices(QSharedPointer<JsonPipe> pipe);
    ~CoreNotices() override;

    // Tracked: true from a "goAway" until the pipe opens again.
    iface::ObservableValue<bool> goneAway() const { return m_goneAway; }

signals:
    // A message was added to the conversation of this URI.
    void messageArrived(QString conversationUri);
    // The pipe opened again: the core starts afresh, and what was sent to it before is forgotten.
    // Emitted before goneAway() turns false.
    void reopened();

private:
    void prv_listAdd(const iface::JsonReaderAttribute& message);

    QSharedPointer<JsonPipe> m_pipe;
    iface::WritableObservableValue<bool>::Handle m_goneAway;
};

}  // namespace pav

#endif
