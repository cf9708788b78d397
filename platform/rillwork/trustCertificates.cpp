#include "platform/rillwork/trustCertificates.h"

#include "platform/sysroot/sysroot.h"

#include <QDir>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace wm::rillwork {

bool trustCertificates(QString const& folder) {
    QList<QSslCertificate> trusted;
    // A hashed folder holds each certificate under its own name and its hash's links.
    for (QFileInfo const& file : QDir(folder).entryInfoList(QDir::Files))
        for (QSslCertificate const& certificate : QSslCertificate::fromPath(file.absoluteFilePath()))
            if (!trusted.contains(certificate)) trusted << certificate;
    if (trusted.isEmpty()) return false;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates(trusted);
    QSslConfiguration::setDefaultConfiguration(configuration);
    return true;
}

void trustPlatformCertificates() {
    // This machine's own folder is what Qt trusts already.
    if (zel::sysroot::root().empty()) return;
    trustCertificates(QString::fromStdString(zel::sysroot::path(zel::sysroot::trustedCertificates)));
}

}  // namespace wm::rillwork
