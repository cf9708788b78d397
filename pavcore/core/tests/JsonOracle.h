// Python's json module as a second reader of the texts sent to the UI.
#ifndef PAV_CORE_TESTS_JSONORACLE_H
#define PAV_CORE_TESTS_JSONORACLE_H

#include "runtime/tests/Oracle.h"
#include "testing/TempDir.h"

#include <fstream>
#include <string>
#include <vector>

namespace pav::test {

// One line per text: the message name, its inner members in order, the number of elements ("-" for
// none) and "NOTCOMPACT" when the text is not compact JSON; then "joined equal" when the elements
// of all texts, in order, are the expected element texts as JSON values.
struct ListReading {
    std::vector<std::string> texts;
    std::vector<std::string> expected;
};

// One summary per reading, all read by one Python process.
inline std::vector<std::string> readListTexts(std::vector<ListReading> const& readings) {
    static std::string const definition = R"(
import json
def f(name):
    with open(name.decode(), 'rb') as file:
        parts = file.read().split(b'\x00')
    n = int(parts[0])
    expected = [json.loads(p.decode('utf-8')) for p in parts[1:1 + n]]
    lines, got = [], []
    for t in parts[1 + n:]:
        s = t.decode('utf-8')
        o = json.loads(s)
        (kind, body), = o.items()
        els = body.get('elements')
        if els is not None:
            got.extend(els)
        compact = json.dumps(o, separators=(',', ':'), ensure_ascii=False) == s
        lines.append('%s %s %s%s' % (kind, ','.join(body), '-' if els is None else len(els), '' if compact else ' NOTCOMPACT'))
    lines.append('joined ' + ('equal' if got == expected else 'DIFFERENT'))
    return '\n'.join(lines).encode()
)";
    // Through files: a long reply is more than one command-line argument may hold.
    pav::testing::TempDir dir;
    std::vector<std::string> names;
    for (auto const& reading : readings) {
        std::string input = std::to_string(reading.expected.size());
        for (auto const& e : reading.expected) input += '\0' + e;
        for (auto const& t : reading.texts) input += '\0' + t;
        names.push_back(dir.file(std::to_string(names.size())));
        std::ofstream(names.back(), std::ios::binary) << input;
    }
    return pav::testing::pythonOracle(definition, names);
}

}  // namespace pav::test

#endif
