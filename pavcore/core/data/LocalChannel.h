// The reference of a channel stored on the phone, for the UI list "localChannel".
#ifndef PAV_DATA_LOCALCHANNEL_H
#define PAV_DATA_LOCALCHANNEL_H

#include "pavcore/core/data/ListContext.h"
#include "pavcore/core/data/Uri.h"

#include <string>
#include <vector>

namespace orv::json {
class Array;
}

namespace pav::db {
class MasterDb;
}

namespace pav::data {

class LocalChannel {
public:
    static std::string const listType;

    // Throws invalid_uri unless the Uri names a channel.
    explicit LocalChannel(Uri const& uri);

    // One element per Channels row; false on a database error (logged).
    static bool loadAll(ListContext const& context, std::vector<LocalChannel>& channels);

    Uri const& uri() const { return m_uri; }
    void writeJson(orv::json::Array& elements) const;

private:
    Uri m_uri;
};

}  // namespace pav::data

#endif
