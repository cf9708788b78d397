// The source of a message without content (the local "__RESYNCH__"): every read succeeds with an
// empty value; there are no nodes below the root.
#ifndef PAV_EMPTYJSONSOURCE_H
#define PAV_EMPTYJSONSOURCE_H

#include "iface/JsonSource.h"

namespace pav {

class EmptyJsonSource : public iface::JsonSource {
public:
    bool getInt(iface::JsonState state, int index, const char* name, int& out) override;
    bool getDouble(iface::JsonState state, int index, const char* name, double& out) override;
    bool getBool(iface::JsonState state, int index, const char* name, bool& out) override;
    bool getLong(iface::JsonState state, int index, const char* name, long& out) override;
    bool getString(iface::JsonState state, int index, const char* name, QString& out) override;
    int length(iface::JsonState) override { return 0; }
    iface::JsonState child(iface::JsonState state, int index, const char* name, bool& found) override;
    iface::JsonState rootState() override { return 0; }
};

}  // namespace pav

#endif
