// The values of an incoming message, read from the PPS decoder that holds the change; every read
// restores the decoder's position first, so reads of different nodes may interleave.
#ifndef PAV_PPSJSONSOURCE_H
#define PAV_PPSJSONSOURCE_H

#include "iface/JsonSource.h"
#include "platform/pps/decoder.h"

namespace pav {

class PpsJsonSource : public iface::JsonSource {
public:
    // The root is the decoder's position now (inside "dat"); the decoder is not owned.
    explicit PpsJsonSource(pps_decoder_t* decoder);

    bool getInt(iface::JsonState state, int index, const char* name, int& out) override;
    bool getDouble(iface::JsonState state, int index, const char* name, double& out) override;
    bool getBool(iface::JsonState state, int index, const char* name, bool& out) override;
    bool getLong(iface::JsonState state, int index, const char* name, long& out) override;
    bool getString(iface::JsonState state, int index, const char* name, QString& out) override;
    int length(iface::JsonState state) override;
    iface::JsonState child(iface::JsonState state, int index, const char* name, bool& found) override;
    iface::JsonState rootState() override { return m_rootState; }
    bool isArray(iface::JsonState state, int index, const char* name) override;

private:
    // At the state, and at the element when it is addressed by index; false when there is none.
    bool prv_goTo(iface::JsonState state, int index, const char* name);

    pps_decoder_t* m_decoder;
    iface::JsonState m_rootState;
};

}  // namespace pav

#endif
