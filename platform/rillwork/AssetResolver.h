// The one place "asset:///x" becomes a file: $PAV_ASSET_DIR/x. QmlDocument (through a URL
// interceptor on the shared engine), Image, ImageTracker and XmlDataModel all resolve here.
#ifndef WM_RILLWORK_ASSETRESOLVER_H
#define WM_RILLWORK_ASSETRESOLVER_H

#include <QString>
#include <QUrl>

namespace wm::rillwork {

class AssetResolver {
public:
    // The folder of the assets ($PAV_ASSET_DIR, or the working folder when unset).
    static QString assetDir();
    // asset:/// URLs and relative paths become file URLs under assetDir(); file URLs and
    // absolute paths are kept, but for the platform's icons (/usr/share/icons/) found below
    // $ZEL_SYSROOT; any other scheme is returned as is.
    static QUrl resolve(QUrl const& url);
    // The local file of the URL after resolve(), or empty when it names no local file.
    static QString localFile(QUrl const& url);
};

}  // namespace wm::rillwork

#endif
