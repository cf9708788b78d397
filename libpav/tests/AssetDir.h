// Test helper: "asset:///" names a folder of the checkout while the helper lives.
#ifndef PAV_LIBPAV_TESTS_ASSETDIR_H
#define PAV_LIBPAV_TESTS_ASSETDIR_H

#include "testing/TestPaths.h"

#include <QtCore/QByteArray>

#include <string>

namespace pav::test {

class AssetDir {
public:
    // The folder below the checkout, as "libpav/assets".
    explicit AssetDir(const std::string& folder) : m_previous(qgetenv("PAV_ASSET_DIR")) {
        qputenv("PAV_ASSET_DIR", QByteArray::fromStdString(pav::testing::sourceDir() + "/" + folder));
    }
    ~AssetDir() { qputenv("PAV_ASSET_DIR", m_previous); }
    AssetDir(const AssetDir&) = delete;
    AssetDir& operator=(const AssetDir&) = delete;

private:
    QByteArray m_previous;
};

}  // namespace pav::test

#endif
