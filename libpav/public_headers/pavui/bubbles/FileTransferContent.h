// Base of the generic file transfer contents (any content type but the voice note, card and
// appointment ones): the document, the row and record last shown, the opener of the file, and the
// drawing the two directions share.
#ifndef PAVUI_FILETRANSFERCONTENT_H
#define PAVUI_FILETRANSFERCONTENT_H

#include "pav/FileTransfer.h"
#include "pavui/CardInvokerUtil.h"
#include "pavui/bubbles/BubbleElement.h"
#include "platform/rillwork/Container.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>

namespace wm::rillwork {
class ImageView;
class TapHandler;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;

class FileTransferContent : public wm::rillwork::CustomControl {
    Q_OBJECT
public:
    FileTransferContent(QSharedPointer<AllServices> services, const QString& documentName);

    pav::FileTransfer fileTransfer() const { return m_fileTransfer; }
    BubbleElement row() const { return m_row; }
    CardInvokerUtil& cardInvoker() { return m_cardInvoker; }

protected:
    template <class T>
    T* pro_find(const char* name) const {
        return m_root ? m_root->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    // Stores both, then sender, time, header, progress range, total size and description.
    void pro_drawCommon(const BubbleElement& row, const pav::FileTransfer& record);
    // File name (last part of the path, percent-decoded) and the file's icon when there is one.
    void pro_drawFile(const pav::FileTransfer& record);
    // The icon's tap handler; null when the document has no icon.
    wm::rillwork::TapHandler* pro_makeTapHandler(wm::rillwork::ImageView* icon);
    void pro_cancel(const char* userEvent);
    QSharedPointer<AllServices> pro_services() const { return m_services; }
    static QString pro_progress(const pav::FileTransfer& record);

private:
    QSharedPointer<AllServices> m_services;
    BubbleElement m_row;
    pav::FileTransfer m_fileTransfer;
    CardInvokerUtil m_cardInvoker;
    QPointer<wm::rillwork::Container> m_root;
    QPointer<wm::rillwork::ImageView> m_avatar;
};

}  // namespace pavui

#endif
