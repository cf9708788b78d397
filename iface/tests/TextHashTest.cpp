// The text hash of the hashed containers: a 32-bit fold of the UTF-16 code units, the same on
// every platform whatever the width of std::size_t.
#include "iface/iEqual.h"

#include <gtest/gtest.h>

#include <boost/unordered_set.hpp>

namespace iface {
namespace {

TEST(TextHashTest, KnownValues) {
    const struct {
        QString text;
        std::size_t hash;
    } cases[] = {
        {QString(), 0},
        {QStringLiteral("abc"), 0xfb515711u},
        // One unit u from 0 gives u + 0x9e3779b9.
        {QStringLiteral("a"), 0x9e3779b9u + 'a'},
        // Units above 0x7f are taken as unsigned 16-bit numbers.
        {QString(QChar(0xffff)), 0x9e3779b9u + 0xffffu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(hash_value(c.text), c.hash);
        EXPECT_EQ(boost::hash<QString>()(c.text), c.hash) << "what the containers use";
        EXPECT_LE(hash_value(c.text), std::size_t(0xffffffffu));
    }
}

TEST(TextHashTest, EqualTextsHashAlikeAndOrderMatters) {
    EXPECT_EQ(hash_value(QStringLiteral("pavpim://user/1")), hash_value(QString("pavpim://user/") + "1"));
    EXPECT_NE(hash_value(QStringLiteral("ab")), hash_value(QStringLiteral("ba")));
    boost::unordered_set<QString> keys{QStringLiteral("x"), QStringLiteral("y")};
    EXPECT_EQ(keys.count(QString("x")), 1u);
}

}  // namespace
}  // namespace iface
