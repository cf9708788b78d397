// Test helper: a small record for the live collections, keyed by its id, with its JSON form
// {"id", "title", "content"}; larger ids first, compared as text, as channel posts go.
#ifndef PAV_JSONAPI_TESTS_TESTRECORDS_H
#define PAV_JSONAPI_TESTS_TESTRECORDS_H

#include "iface/BaseListImpl.h"
#include "iface/JsonReaderAttribute.h"
#include "iface/tests/support.h"
#include "pav/JsonAdapter.h"

#include <QtCore/QStringList>

#include <ostream>

namespace pav::test {

struct Post {
    QString id;
    QString title;
    QString content;

    bool operator==(const Post& o) const { return id == o.id && title == o.title && content == o.content; }
    bool operator!=(const Post& o) const { return !(*this == o); }
    bool operator<(const Post& o) const { return o.id < id; }
};

inline void fromJson(Post& post, const iface::JsonReaderAttribute& element) {
    const iface::JsonReaderNode object = element.toNode();
    iface::JsonReaderAttribute(object, "id").read(post.id);
    iface::JsonReaderAttribute(object, "title").read(post.title);
    iface::JsonReaderAttribute(object, "content").read(post.content);
}

inline void toJson(const Post& post, const QSharedPointer<JsonWriter>& object) {
    object->addAttribute(QStringLiteral("id"), post.id);
    object->addAttribute(QStringLiteral("title"), post.title);
    object->addAttribute(QStringLiteral("content"), post.content);
}

inline QString recordKey(const Post& post) { return post.id; }

inline void PrintTo(const Post& post, std::ostream* os) {
    *os << (post.id + ":" + post.title + ":" + post.content).toStdString();
}

inline QSharedPointer<JsonAdapter<Post, QString>> postAdapter() {
    return StructJsonAdapter<Post, QString>::create(QStringLiteral("id"));
}

// "id:title" of each element, or "id" when the title is empty.
template <class List>
QString describe(const List& list) {
    QStringList out;
    for (int i = 0; i < list.size(); ++i) {
        const Post& p = static_cast<const iface::BaseListImpl<Post>&>(list).iface::BaseListImpl<Post>::at(i);
        out << (p.title.isEmpty() ? p.id : p.id + ":" + p.title);
    }
    return out.join(' ');
}

}  // namespace pav::test

#endif
