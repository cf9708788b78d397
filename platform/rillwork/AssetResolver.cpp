#include "platform/rillwork/AssetResolver.h"

#include "platform/sysroot/sysroot.h"

#include <QDir>

namespace wm::rillwork {

namespace {
char const* const st_systemIcons = "/usr/share/icons/";
}  // namespace

QString AssetResolver::assetDir() {
    QString dir = qEnvironmentVariable("PAV_ASSET_DIR");
    return dir.isEmpty() ? QDir::currentPath() : dir;
}

QUrl AssetResolver::resolve(QUrl const& url) {
    if (url.scheme() == QLatin1String("asset") || (url.isRelative() && !url.path().startsWith('/'))) {
        // ".." never leaves the asset folder: it stops at its root.
        QStringList kept;
        for (QString const& segment : url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            if (segment == QLatin1String(".."))
                kept.isEmpty() ? void() : kept.removeLast();
            else if (segment != QLatin1String("."))
                kept << segment;
        }
        return QUrl::fromLocalFile(QDir::cleanPath(assetDir()) + QLatin1Char('/') + kept.join(QLatin1Char('/')));
    }
    if (url.isRelative()) return QUrl::fromLocalFile(url.path());
    // The platform's own icons are below the phone's root ($ZEL_SYSROOT here).
    if (url.isLocalFile() && url.toLocalFile().startsWith(QLatin1String(st_systemIcons)))
        return QUrl::fromLocalFile(QString::fromStdString(zel::sysroot::path(url.toLocalFile().toStdString())));
    return url;
}

QString AssetResolver::localFile(QUrl const& url) {
    QUrl resolved = resolve(url);
    return resolved.isLocalFile() ? resolved.toLocalFile() : QString();
}

}  // namespace wm::rillwork
