// The contact picker's list while the user types: 2,000 contacts searched, sorted by name and
// followed by a data model, one typed character at a time (cost per character), against matching
// every contact once with a plain loop. Interleaved rounds, medians. Prints BENCH lines on stdout;
// fails when a character costs 10 ms or more or the emoticon file is read more than once.
#include "iface/QApplicationRealm.h"
#include "iface/Realm.h"
#include "iface/WritableList.h"
#include "iface/ui/EmoticonSource.h"
#include "pav/ContactSearchAlgorithm.h"
#include "pav/ContactSearchKey.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/contactPickerList.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kContacts = 2000;
constexpr int kRounds = 9;

const char* const kTyped[] = {"m", "ma", "mar", "mart", "mar", "ma", "m", "", "s", "sa", "sam", "", "j", "jo"};

QList<pav::Contact> contacts() {
    const QStringList first{"Anna", "Bob",  "Carla",  "Dmitri", "Eve",  "Farid", "Gina", "Hugo",  "Ines", "John",
                            "Kim",  "Lena", "Martin", "Mara",   "Nils", "Olga",  "Sam",  "Sarah", "Tom",  "Zoe"};
    const QStringList last{"Adams", "Berg",  "Chen",    "Diaz",  "Evans", "Fox",  "Garcia", "Hill",  "Ito",   "Jones",
                           "King",  "Lopez", "Martens", "Novak", "Olsen", "Park", "Quinn",  "Rossi", "Smith", "Young"};
    const QStringList prefix{"", "", "", ":)", "<3", ":-("};
    QList<pav::Contact> out;
    for (int i = 0; i < kContacts; ++i) {
        pav::Contact c;
        c.setUri(QStringLiteral("pavpim://user/id/%1").arg(i));
        c.setDisplayName(prefix[i % prefix.size()] + first[i % first.size()] + ' ' + last[i / 7 % last.size()] + ' ' +
                         QString::number(i));
        out << c;
    }
    return out;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Nanoseconds per typed character on a picker list followed by a data model.
double typingRound(const QList<pav::Contact>& all, const pav::ContactSearchAlgorithm::Handle& algorithm) {
    const auto source = iface::WritableList<pav::Contact>::create(all);
    const pav::ContactSearchKey::Handle key = pav::ContactSearchKey::create();
    const pavui::ContactList shown = pavui::contactPickerList(source, {}, key, algorithm);
    pav::DataModelAdapter<pav::Contact> model(shown);
    QElapsedTimer timer;
    qint64 ns = 0;
    for (const char* typed : kTyped) {
        timer.restart();
        pav::ContactSearchKey::setText(key, QString::fromLatin1(typed));
        model.childCount({});
        ns += timer.nsecsElapsed();
    }
    return double(ns) / std::size(kTyped);
}

// Nanoseconds per typed character of matching every contact once in a loop, without a list.
double loopRound(const QList<pav::Contact>& all, const pav::ContactSearchAlgorithm::Handle& algorithm) {
    QElapsedTimer timer;
    timer.start();
    int found = 0;
    for (const char* typed : kTyped) {
        const pav::Contact key = pav::ContactSearchKey::keyContact(QString::fromLatin1(typed));
        for (const pav::Contact& c : all) found += algorithm.matches(c, key) ? 1 : 0;
    }
    return found >= 0 ? double(timer.nsecsElapsed()) / std::size(kTyped) : 0;
}

int fail(const char* message) {
    std::fprintf(stderr, "contact_search_bench: %s\n", message);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qputenv("PAV_ASSET_DIR", QByteArray(PAV_SOURCE_DIR "/libpav/assets"));
    iface::Realm::setDefault(QSharedPointer<iface::Realm>(new iface::QApplicationRealm));
    int loads = 0;
    int emoticons = 0;
    const pav::ContactSearchAlgorithm::Handle algorithm(new pav::ContactSearchAlgorithm([&loads, &emoticons] {
        ++loads;
        const QStringList texts = iface::ui::loadEmoticonTexts();
        emoticons = texts.size();
        return texts;
    }));
    const QList<pav::Contact> all = contacts();
    std::vector<double> typing, loop;
    for (int round = 0; round < kRounds; ++round) {
        typing.push_back(typingRound(all, algorithm));
        loop.push_back(loopRound(all, algorithm));
    }
    const double typingNs = median(typing);
    const double loopNs = median(loop);
    std::printf("BENCH\tcontact picker: one typed character over %d contacts\t%.0f\t%.0f\tcharacters/s\t%.2f\n",
                kContacts, 1e9 / typingNs, 1e9 / loopNs, loopNs / typingNs);
    if (emoticons == 0) return fail("no emoticons read");
    if (loads != 1) return fail("the emoticon file was read more than once");
    if (typingNs >= 1e7) return fail("a typed character cost 10 ms or more");
    return 0;
}
