// Test helper: a receiver of a pipe's messages that notes each one as its subscribed name, the
// attribute's key when it differs ("__RESYNCH__ |@pav") and the value's "a" member when it has one
// ("hello(1)").
#ifndef PAV_JSONAPI_TESTS_RECORDER_H
#define PAV_JSONAPI_TESTS_RECORDER_H

#include "pav/JsonPipe.h"

#include <gtest/gtest.h>

#include <QtCore/QObject>
#include <QtCore/QStringList>

namespace pav::test {

class Recorder : public QObject {
public:
    // names: the messages heard; "" hears all.
    Recorder(JsonPipe& pipe, const QStringList& names) : m_pipe(pipe) {
        for (const QString& name : names)
            pipe.subscribe(this, name, [this, name](QObject* receiver, const iface::JsonReaderAttribute& message) {
                EXPECT_EQ(receiver, this);
                heard << prv_describe(name, message);
            });
    }
    ~Recorder() override { m_pipe.unsubscribe(this); }

    QStringList heard;

private:
    static QString prv_describe(const QString& name, const iface::JsonReaderAttribute& message) {
        const QString key = QString::fromUtf8(message.key().name);
        QString text = name.isEmpty() || name == key ? key : name + " " + key;
        const iface::JsonReaderNode value = message.toNode();
        QString a;
        if (iface::JsonReaderAttribute(value, "a").read(a)) text += "(" + a + ")";
        return text;
    }

    JsonPipe& m_pipe;
};

}  // namespace pav::test

#endif
