// What the two file transfer bubbles share: the root container made in code and the one content
// control in it, chosen by the transfer's content type and replaced when that type changes.
#ifndef PAVUI_FILETRANSFERCONTENTHOLDER_H
#define PAVUI_FILETRANSFERCONTENTHOLDER_H

#include "platform/rillwork/Container.h"
#include "platform/rillwork/Control.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace wm::rillwork {
class Container;
class Control;
class CustomControl;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;
struct BubbleElement;
class BubbleListControl;

class FileTransferContentHolder {
public:
    // Shown while the message has no transfer id.
    static const char* const st_missingId;

    // Makes the root container and sets it as the bubble's root. relay: the bubble whose
    // bubbleListControlUserAction passes on the typed contents' actions; null for none.
    FileTransferContentHolder(wm::rillwork::CustomControl* bubble, BubbleListControl* relay, bool incoming);
    // Takes the content out of the container and deletes it.
    ~FileTransferContentHolder();
    FileTransferContentHolder(const FileTransferContentHolder&) = delete;
    FileTransferContentHolder& operator=(const FileTransferContentHolder&) = delete;

    // Looks up the record of the row's message and draws it.
    void update(const BubbleElement& row, const QSharedPointer<AllServices>& services);

    QString currentContentType() const { return m_currentContentType; }
    wm::rillwork::Control* content() const { return m_content; }

private:
    void prv_drop();

    BubbleListControl* m_relay;
    bool m_incoming;
    QString m_currentContentType;
    QPointer<wm::rillwork::Container> m_root;
    QPointer<wm::rillwork::Control> m_content;
};

}  // namespace pavui

#endif
