#include "listsupport.h"

#include "iface/Search.h"
#include "iface/TextSearchAlgorithm.h"
#include "iface/ui/EmoticonSource.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <random>

namespace iface::testing {
namespace {

using Names = TextSearchAlgorithm<QString>;
using Algorithm = SearchAlgorithm<QString>;

QString nameOf(const QString& s) { return s; }

Algorithm makeAlgorithm(QStringList emoticons = {}, int* loads = nullptr) {
    return Algorithm(new Names(nameOf, [emoticons, loads] {
        if (loads) ++*loads;
        return emoticons;
    }));
}

// What Python's re says of the escaped phrase at a word start, ignoring case.
QList<bool> pythonMatches(const QList<std::pair<QString, QString>>& cases) {
    QProcess python;
    python.start("python3", {"-c",
                             "import sys, re\n"
                             "for line in sys.stdin.buffer.read().decode('utf-8').split('\\n')[:-1]:\n"
                             "    typed, name = line.split('\\t')\n"
                             "    p = r'\\b' + re.escape(' '.join(typed.split()))\n"
                             "    print(1 if re.search(p, ' '.join(name.split()), re.I) else 0)\n"});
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

TEST(SearchTest, TypedTextIsLiteralAtAWordStartAsPythonReSays) {
    // (typed, name, expected)
    struct Case {
        const char* typed;
        const char* name;
        bool match;
    };
    const Case table[] = {
        {"jo", "John Smith", true},
        {"jo", "Mary Jones", true},
        {"jo", "Bojo", false},
        {"john s", "John   Smith", true},
        {"jo sm", "John Smith", false},
        {"   ", "Anna", true},
        {"   ", "-- ..", false},
        // Literal now: a full stop is a full stop, "(" a parenthesis, and no pattern can run away.
        {".", "Anna", false},
        {".", "J.R. Ewing", true},
        {"(", "Anna", false},
        {"(", "Anna(work)", true},
        {"a+", "a+b", true},
        {"a+", "aaa", false},
        {"(a+)+$", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!", false},
        {"[x]", "x", false},
        {"ÉMI", "émile", true},
    };
    const Algorithm algorithm = makeAlgorithm();
    QList<std::pair<QString, QString>> cases;
    for (const Case& c : table) cases.append({QString::fromUtf8(c.typed), QString::fromUtf8(c.name)});
    std::mt19937 rng(5);
    const QString alphabet = QString::fromUtf8("abAB é.()*+?[]\\^$|{}-_1");
    auto randomText = [&](int maxLength) {
        QString s;
        for (int n = rng() % maxLength; n > 0; --n) s += alphabet[int(rng() % alphabet.size())];
        return s;
    };
    for (int i = 0; i < 400; ++i) {
        QString name = randomText(12);
        QString typed = rng() % 2 ? name.mid(int(rng() % (name.size() + 1)), 3) : randomText(4);
        if (typed.isEmpty() || name.trimmed().isEmpty()) continue;
        cases.append({typed, name});
    }
    const QList<bool> expected = pythonMatches(cases);
    ASSERT_EQ(expected.size(), cases.size()) << "python3";
    for (int i = 0; i < cases.size(); ++i) {
        if (i < int(std::size(table))) {
            EXPECT_EQ(expected[i], table[i].match) << table[i].typed << " / " << table[i].name;
        }
        EXPECT_EQ(algorithm.matches(cases[i].second, cases[i].first), expected[i])
            << cases[i].first.toStdString() << " / " << cases[i].second.toStdString();
    }
}

TEST(SearchTest, EmoticonsBeginningWordsAreIgnored) {
    QTemporaryDir dir;
    const QString path = dir.filePath("all_emoticons.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<emoticons><item emoticon=\":)\"/><item emoticon=\":-(\"/><item emoticon=\":)\"/><item/></emoticons>");
    file.close();
    const QStringList texts = ui::loadEmoticonTexts(QUrl::fromLocalFile(path));
    EXPECT_EQ(texts, (QStringList{":)", ":-(", ":)", ""}));
    int loads = 0;
    const Algorithm algorithm = makeAlgorithm(texts, &loads);
    EXPECT_TRUE(algorithm.matches("anyone", ""));
    EXPECT_EQ(loads, 0);  // an empty phrase loads nothing
    EXPECT_TRUE(algorithm.matches(":):-(Anna", "an"));
    EXPECT_TRUE(algorithm.matches("Anna :)", "anna"));
    EXPECT_TRUE(algorithm.matches("Bob :)x", "x"));  // the second word's emoticon goes too
    EXPECT_FALSE(algorithm.matches(":) :-(", "   "));
    EXPECT_TRUE(algorithm.matches(":) Bo", "   "));
    EXPECT_EQ(loads, 1);
    EmoticonTable table;
    for (const QString& t : texts) table.add(t);
    EXPECT_EQ(table.strip({":):)x", "a:)", ":)"}), (QStringList{"x", "a:)", ""}));
}

TEST(SearchTest, BatchesOfTwoTwoAndOne) {
    auto* names = new Names(nameOf, {});
    const Algorithm keep(names);
    const Names::Set candidates{"anna", "andy", "ann", "anton", "anabel", "bob", "carl"};
    QList<int> sizes;
    names->searchInBatches(
        candidates, "an", [&](const Names::Set& batch) { sizes << int(batch.size()); }, 2);
    EXPECT_EQ(sizes, (QList<int>{2, 2, 1}));
    sizes.clear();
    names->searchInBatches(
        candidates, "", [&](const Names::Set& batch) { sizes << int(batch.size()); }, 2);
    EXPECT_EQ(sizes, QList<int>{7});
    EXPECT_EQ(names->search(candidates, "").size(), 7u);
    EXPECT_EQ(names->search(candidates, "b").size(), 1u);
    BaseSearchAlgorithmImpl<int> exact;
    sizes.clear();
    exact.searchInBatches(
        {1, 2, 3}, 2, [&](const BaseSearchAlgorithmImpl<int>::Set& b) { sizes << int(b.size()); }, 2);
    EXPECT_EQ(sizes, QList<int>{1});
}

TEST(SearchTest, SearchListFollowsKeyAndSourceChanges) {
    const QStringList pool{"Anna Bell", "Andy", "Bob Andrews", "Carl", "anna", ":) Ann", "Zed An", "Bo(b)"};
    std::mt19937 rng(9);
    auto source = SourceList<QString>::create({"Anna Bell", "Carl"});
    auto key = SearchKey<QString>::create("");
    const Algorithm algorithm = makeAlgorithm({":)"});
    auto byName = [](const QString& a, const QString& b) { return a < b; };
    auto view = iface::search(List<QString>(source), key, algorithm, byName);
    int filterCalls = 0;
    auto andView = makeSearchList(List<QString>(source), key, algorithm, boost::function<bool(QString)>([&](QString s) {
                                      ++filterCalls;
                                      EXPECT_TRUE(algorithm.matches(s, key->value));
                                      return !s.contains('b');
                                  }),
                                  boost::function<bool(const QString&, const QString&)>(byName));
    const QStringList typed{"", "an", "a", "b", "(", "bo(", "zed an", "  "};
    for (int step = 0; step < 120; ++step) {
        if (rng() % 3 == 0) {
            key.set(typed[int(rng() % typed.size())]);
        } else {
            const int n = source->size();
            if (n > 0 && rng() % 3 == 0)
                source->removeAt(int(rng() % n));
            else
                source->insertAt(int(rng() % (n + 1)), pool[int(rng() % pool.size())]);
        }
        QStringList expected, expectedAnd;
        for (const QString& s : source->items())
            if (algorithm.matches(s, key->value)) {
                expected << s;
                if (!s.contains('b')) expectedAnd << s;
            }
        std::sort(expected.begin(), expected.end());
        std::sort(expectedAnd.begin(), expectedAnd.end());
        ASSERT_EQ(contents<QString>(view.data()), expected) << "step " << step;
        ASSERT_EQ(contents<QString>(andView.data()), expectedAnd) << "step " << step;
    }
    EXPECT_GT(filterCalls, 0);
}

}  // namespace
}  // namespace iface::testing
