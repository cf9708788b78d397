// The contact search: one table of typed texts against contact records with the application's
// emoticon file, each row's regular-expression part checked against Python's re on the escaped
// text; the key, the set hash and the emoticons read once.
#include "AssetDir.h"

#include "pav/ContactSearchAlgorithm.h"
#include "pav/ContactSearchKey.h"

#include <gtest/gtest.h>

#include <QtCore/QProcess>

namespace pav {
namespace {

Contact named(const QString& name) {
    Contact c;
    c.setUri("u:" + name).setDisplayName(name);
    return c;
}

Contact pinOnly(const QString& pin) {
    Contact c;
    c.setUri("u:" + pin).setPins({pin});
    return c;
}

// Python's answer for the escaped typed text at a word start of the text, ignoring case.
QList<bool> pythonMatches(const QList<std::pair<QString, QString>>& cases) {
    QProcess python;
    python.start("python3", {"-c",
                             "import sys, re\n"
                             "for line in sys.stdin.buffer.read().decode('utf-8').split('\\n')[:-1]:\n"
                             "    typed, text = line.split('\\t')\n"
                             "    if typed == '':\n"
                             "        print(1)\n"
                             "        continue\n"
                             "    p = r'\\b' + re.escape(' '.join(typed.split()))\n"
                             "    print(1 if re.search(p, ' '.join(text.split()), re.I) else 0)\n"});
    QByteArray input;
    for (const auto& c : cases) input += (c.first + '\t' + c.second + '\n').toUtf8();
    python.write(input);
    python.closeWriteChannel();
    python.waitForFinished(-1);
    QList<bool> out;
    for (const QByteArray& line : python.readAllStandardOutput().split('\n'))
        if (!line.isEmpty()) out << (line == "1");
    return out;
}

class ContactSearchTest : public ::testing::Test {
protected:
    const test::AssetDir m_assets{"libpav/assets"};
};

TEST_F(ContactSearchTest, TypedTextAgainstContactsAsPythonReSays) {
    struct Row {
        const char* typed;
        Contact contact;
        // The name as the regular expression sees it, emoticons gone (the name when null).
        const char* plain;
        bool match;
    };
    const Row rows[] = {
        {"", named("Anna"), nullptr, true},
        {"", named(":):("), nullptr, true},
        {"a", named("Anna"), nullptr, true},
        {"a", named("Bob Adams"), nullptr, true},
        {"a", named("Sarah"), nullptr, false},
        {"ann  lee", named("Ann Lee"), nullptr, true},
        {"ann lee", named("  Ann   Lee "), nullptr, true},
        {"SARAH", named("sarah"), nullptr, true},
        {"bob", named(":)Bob"), "Bob", true},
        {"bob", named(":-(:)Bob Adams"), "Bob Adams", true},
        {"bob", named("<3bob"), "bob", true},
        {"bob", named(":) Bob"), " Bob", true},
        {"a", named(":):( ;)"), "  ", false},
        {":", named(":):("), "", false},
        {"2a3b", pinOnly("2a3b1c"), "2A3B1C", true},
        {"2A3B1C", pinOnly("2a3b1c"), "2A3B1C", true},
        {"3b", pinOnly("2a3b1c"), "2A3B1C", false},
        // Literal: a full stop, a star, a bar or a caret is itself.
        {"a.b", named("axb"), nullptr, false},
        {"a.b", named("A.B. Smith"), nullptr, true},
        {"*", named("Anna"), nullptr, false},
        {"a|s", named("Sarah"), nullptr, false},
        {"^s", named("Sarah"), nullptr, false},
        {"c++", named("C++ Club"), nullptr, true},
        {"[a]", named("Anna"), nullptr, false},
    };
    const ContactSearchAlgorithm::Handle algorithm = ContactSearchAlgorithm::create();
    QList<std::pair<QString, QString>> cases;
    for (const Row& r : rows)
        cases.append({QString::fromUtf8(r.typed), r.plain ? QString::fromUtf8(r.plain) : r.contact.name()});
    const QList<bool> expected = pythonMatches(cases);
    ASSERT_EQ(expected.size(), cases.size()) << "python3";
    for (int i = 0; i < cases.size(); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(std::string(r.typed) + " / " + r.contact.name().toStdString());
        EXPECT_EQ(expected[i], r.match) << "python";
        EXPECT_EQ(algorithm.matches(r.contact, ContactSearchKey::keyContact(cases[i].first)), r.match);
    }
}

TEST_F(ContactSearchTest, TheKeyTheSetsAndTheEmoticonsReadOnce) {
    const ContactSearchKey::Handle key = ContactSearchKey::create();
    EXPECT_EQ(key->value.name(), QString());
    EXPECT_TRUE(key->value.pins().isEmpty());
    int notified = 0;
    QObject::connect(key.data(), &iface::SearchKeyImplBase::observableChanged, [&notified] { ++notified; });
    ContactSearchKey::setText(key, "bo");
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(key->value.name(), "bo");
    EXPECT_EQ(key->value.uri(), QString());

    int loads = 0;
    auto* impl = new ContactSearchAlgorithm([&loads] {
        ++loads;
        return QStringList{":)"};
    });
    const ContactSearchAlgorithm::Handle algorithm(impl);
    using Set = ContactSearchAlgorithm::Set;
    const Set all{named("Anna"), named(":)Bob"), named("Sarah"), named("Bob Adams")};
    EXPECT_EQ(algorithm->search(all, ContactSearchKey::keyContact("")), all);
    EXPECT_EQ(loads, 0) << "an empty text reads no emoticons";
    EXPECT_EQ(algorithm->search(all, ContactSearchKey::keyContact("bo")), (Set{named(":)Bob"), named("Bob Adams")}));
    QList<Set> batches;
    algorithm->searchInBatches(
        all, ContactSearchKey::keyContact("a"), [&batches](const Set& s) { batches << s; }, 1);
    EXPECT_EQ(batches.size(), 2);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(impl->emoticonsLoaded());

    EXPECT_EQ(pavui::contactHash(named("Anna")), ::hash_value(QString("u:Anna")));
    EXPECT_EQ(boost::hash<Contact>()(named("Anna")), pavui::contactHash(named("Anna")));
}

}  // namespace
}  // namespace pav
