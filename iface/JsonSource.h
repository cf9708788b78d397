// Where the readers of an incoming message get their values: a position (one machine word) and an
// item addressed by member name, or by element index when the name is null.
#ifndef IFACE_JSONSOURCE_H
#define IFACE_JSONSOURCE_H

#include <QtCore/QtGlobal>

class QString;

namespace iface {

using JsonState = quintptr;

class JsonSource {
public:
    // Each getter answers true when the item exists and has the type asked for; out is written
    // only then.
    virtual bool getInt(JsonState state, int index, const char* name, int& out) = 0;
    virtual bool getDouble(JsonState state, int index, const char* name, double& out) = 0;
    virtual bool getBool(JsonState state, int index, const char* name, bool& out) = 0;
    // A 32-bit value.
    virtual bool getLong(JsonState state, int index, const char* name, long& out) = 0;
    virtual bool getString(JsonState state, int index, const char* name, QString& out) = 0;
    // Members of the object or elements of the array at the state.
    virtual int length(JsonState state) = 0;
    // The position inside the item; found tells whether it is an object or array that exists.
    virtual JsonState child(JsonState state, int index, const char* name, bool& found) = 0;
    virtual JsonState rootState() = 0;
    // Whether the item is an array; sources that cannot tell answer false.
    virtual bool isArray(JsonState state, int index, const char* name) {
        Q_UNUSED(state);
        Q_UNUSED(index);
        Q_UNUSED(name);
        return false;
    }
    virtual ~JsonSource() = default;
};

}  // namespace iface

#endif
