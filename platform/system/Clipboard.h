// The system clipboard: one process-wide store of data by MIME type (nothing leaves the process).
#ifndef WM_SYSTEM_CLIPBOARD_H
#define WM_SYSTEM_CLIPBOARD_H

#include <QByteArray>
#include <QString>

namespace wm::system {

class Clipboard {
public:
    void clear();
    // False for an empty MIME type.
    bool insert(QString const& mimeType, QByteArray const& data);
    QByteArray value(QString const& mimeType) const;
};

}  // namespace wm::system

#endif
