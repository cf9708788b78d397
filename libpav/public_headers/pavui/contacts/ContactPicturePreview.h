// A contact's picture in the phone's picture viewer: the bytes go to a unique temporary file,
// readable by the viewer, that lives until the next preview or until this object goes.
#ifndef PAVUI_CONTACTPICTUREPREVIEW_H
#define PAVUI_CONTACTPICTUREPREVIEW_H

#include "platform/system/InvokeManager.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QTemporaryFile>

namespace pav {
class PAVServices;
}

namespace pavui {

class ContactPicturePreview : public QObject {
    Q_OBJECT
public:
    explicit ContactPicturePreview(QSharedPointer<pav::PAVServices> services, QObject* parent = nullptr);
    ~ContactPicturePreview() override;

    // Asks for the contact's picture; the viewer opens when the bytes are a picture.
    void preview(const QString& contactUri);
    // Opens the viewer on a copy of the bytes named after the contact; false for bytes that are
    // not a readable picture or a copy that cannot be made.
    bool show(const QString& contactUri, const QByteArray& picture);
    // The file shown last; empty when none.
    QString fileName() const;

private:
    QSharedPointer<pav::PAVServices> m_services;
    QPointer<QTemporaryFile> m_file;
    wm::system::InvokeManager m_invokeManager;
};

}  // namespace pavui

#endif
