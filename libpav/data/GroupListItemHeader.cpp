#include "pav/GroupListItemHeader.h"

#include "iface/iEqual.h"

#include <boost/container_hash/hash.hpp>

namespace pav {
namespace {

bool prv_isMap(const QVariant& data) { return data.userType() == QMetaType::QVariantMap; }

QString prv_comparator(const QVariant& data) { return data.toMap().value(QStringLiteral("comparator")).toString(); }

}  // namespace

bool GroupListItemHeader::operator==(const GroupListItemHeader& other) const {
    if (qstrcmp(data.typeName(), other.data.typeName()) != 0 || type != other.type) return false;
    if (prv_isMap(data)) return prv_comparator(data) == prv_comparator(other.data);
    return data == other.data;
}

std::size_t hash_value(const GroupListItemHeader& header) {
    if (!prv_isMap(header.data)) return ::hash_value(header.data.toString());
    std::size_t seed = ::hash_value(header.type);
    boost::hash_combine(seed, ::hash_value(prv_comparator(header.data)));
    return seed;
}

}  // namespace pav
