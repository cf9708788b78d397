// A live list receiving a whole list of 5,000 elements in chunks of at most 31 KB, then 1,000
// listChange messages: each message decoded from its PPS text, dispatched by the pipe's handlers,
// routed and applied, against a plain QJsonDocument parse of the same JSON that reads every member
// of every element. Prints one BENCH line per part: messages per second, ours and the parse's.
#include "iface/QApplicationRealm.h"
#include "iface/Realm.h"
#include "pav/HandlerRegistry.h"
#include "pav/JsonPipe.h"
#include "pav/JsonWriter.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/LiveList.h"
#include "pav/LogFilter.h"
#include "pav/PpsJsonSource.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegExp>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kElements = 5000;
constexpr int kChanges = 1000;
constexpr int kChunkBytes = 31744;
constexpr int kRounds = 7;

struct Post {
    QString id;
    QString title;
    QString content;
    bool operator==(const Post& o) const { return id == o.id && title == o.title && content == o.content; }
};

void fromJson(Post& post, const iface::JsonReaderAttribute& element) {
    const iface::JsonReaderNode object = element.toNode();
    iface::JsonReaderAttribute(object, "id").read(post.id);
    iface::JsonReaderAttribute(object, "title").read(post.title);
    iface::JsonReaderAttribute(object, "content").read(post.content);
}
void toJson(const Post& post, const QSharedPointer<pav::JsonWriter>& object) {
    object->addAttribute(QStringLiteral("id"), post.id);
}
QString recordKey(const Post& post) { return post.id; }

// The pipe's receiving half: a PPS change decoded and dispatched by message name; nothing is sent.
class BenchPipe : public pav::JsonPipe {
public:
    void subscribe(QObject* receiver, const QString& name, const Handler& handler) override {
        m_registry.subscribe(receiver, name, handler);
    }
    void unsubscribe(QObject* receiver) override { m_registry.unsubscribe(receiver); }
    Connected connected() override { return m_connected; }
    void send(QSharedPointer<pav::JsonWriter>) override {}

    void receive(const QByteArray& change) {
        pps_decoder_t decoder;
        pps_decoder_initialize(&decoder, change.constData());
        pps_decoder_push(&decoder, "@pav");
        pps_decoder_push(&decoder, "dat");
        const char* const name = pps_decoder_name(&decoder);
        pav::PpsJsonSource source(&decoder);
        const iface::JsonReaderNode root(&source);
        m_registry.dispatch(QString::fromUtf8(name), iface::JsonReaderAttribute(root, name));
        pps_decoder_cleanup(&decoder);
    }

private:
    pav::HandlerRegistry m_registry;
    Connected m_connected = iface::WritableObservableValue<bool>::create(true);
};

QByteArray element(int i, const QString& title) {
    return QStringLiteral(
               R"({"id":"post-%1","title":"%2","content":"A post of the channel, number %1, with some text to carry."})")
        .arg(i, 6, 10, QLatin1Char('0'))
        .arg(title)
        .toUtf8();
}

// The JSON texts: the header, the chunks, then the changes.
struct Messages {
    std::vector<QByteArray> load;
    std::vector<QByteArray> changes;
};

Messages makeMessages() {
    Messages m;
    m.load.push_back(R"({"listAll":{"type":"post"}})");
    const QByteArray head = R"({"listChunk":{"type":"post","elements":[)";
    const QByteArray tail = R"(],"last":false}})";
    QByteArray chunk;
    for (int i = 0; i < kElements; ++i) {
        const QByteArray e = element(i, QStringLiteral("Title %1").arg(i));
        if (!chunk.isEmpty() && head.size() + chunk.size() + 1 + e.size() + tail.size() + 1 > kChunkBytes) {
            m.load.push_back(head + chunk + tail);
            chunk.clear();
        }
        chunk += (chunk.isEmpty() ? "" : ",") + e;
    }
    m.load.push_back(head + chunk + R"(],"last":true}})");
    for (int k = 0; k < kChanges; ++k)
        m.changes.push_back(R"({"listChange":{"type":"post","elements":[{"id":"post-)" +
                            QByteArray::number(k * 7 % kElements).rightJustified(6, '0') + R"(","title":"Changed )" +
                            QByteArray::number(k) + R"("}]}})");
    return m;
}

QByteArray ppsChange(const QByteArray& json) { return "@pav\nmsg::pav\ndat:json:" + json + "\n"; }

// A plain parse that reads every member of every element.
int parse(const QByteArray& json) {
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    const QJsonObject value = root.begin().value().toObject();
    int read = value.value(QStringLiteral("type")).toString().size();
    for (const QJsonValue& e : value.value(QStringLiteral("elements")).toArray()) {
        const QJsonObject o = e.toObject();
        read += o.value(QStringLiteral("id")).toString().size() + o.value(QStringLiteral("title")).toString().size() +
                o.value(QStringLiteral("content")).toString().size();
    }
    return read;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int fail(const char* message) {
    std::fprintf(stderr, "jsonapi_bench: %s\n", message);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    iface::Realm::setDefault(QSharedPointer<iface::Realm>(new iface::QApplicationRealm));
    pav::LogFilter::setPattern(QRegExp(QStringLiteral("nothing-at-all")));
    const Messages messages = makeMessages();
    std::vector<QByteArray> loadChanges;
    std::vector<QByteArray> changeChanges;
    for (const QByteArray& m : messages.load) loadChanges.push_back(ppsChange(m));
    for (const QByteArray& m : messages.changes) changeChanges.push_back(ppsChange(m));
    int largest = 0;
    for (const QByteArray& m : messages.load) largest = std::max(largest, int(m.size()));
    if (largest > kChunkBytes) return fail("a chunk is larger than 31 KB");

    QSharedPointer<BenchPipe> pipe(new BenchPipe);
    QSharedPointer<pav::ListApiMultiplexer> lists(new pav::ListApiMultiplexer(pipe));
    const auto adapter = pav::StructJsonAdapter<Post, QString>::create(QStringLiteral("id"));

    std::vector<double> oursLoad, oursChange, refLoad, refChange;
    QElapsedTimer timer;
    for (int round = 0; round < kRounds; ++round) {
        auto list = pav::LiveList<Post, QString>::create(lists, adapter, QStringLiteral("post"), QString(), true);
        timer.start();
        for (const QByteArray& change : loadChanges) pipe->receive(change);
        oursLoad.push_back(timer.nsecsElapsed() / double(loadChanges.size()));
        if (list->size() != kElements) return fail("the list did not load every element");
        timer.start();
        for (const QByteArray& change : changeChanges) pipe->receive(change);
        oursChange.push_back(timer.nsecsElapsed() / double(changeChanges.size()));
        if (!list->at(0).title.startsWith(QLatin1String("Changed"))) return fail("a change was not applied");

        int read = 0;
        timer.start();
        for (const QByteArray& m : messages.load) read += parse(m);
        refLoad.push_back(timer.nsecsElapsed() / double(messages.load.size()));
        timer.start();
        for (const QByteArray& m : messages.changes) read += parse(m);
        refChange.push_back(timer.nsecsElapsed() / double(messages.changes.size()));
        if (read == 0) return fail("the parse read nothing");
        list.reset();
        QCoreApplication::processEvents();
    }

    const auto line = [](const char* name, double ours, double reference) {
        std::printf("BENCH\t%s\t%.0f\t%.0f\tmessages/s\t%.2f\n", name, 1e9 / ours, 1e9 / reference, reference / ours);
        std::fprintf(stderr, "jsonapi_bench: %s: %.1f us per message, QJsonDocument %.1f us (%.1fx)\n", name,
                     ours / 1000, reference / 1000, ours / reference);
    };
    line("live list: listAll of 5000 elements in 31 KB chunks", median(oursLoad), median(refLoad));
    line("live list: 1000 listChange messages", median(oursChange), median(refChange));
    return 0;
}
