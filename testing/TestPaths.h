// Where a test finds the checkout and the build tree: test_paths.txt in its working folder.
#ifndef PAV_TESTING_TESTPATHS_H
#define PAV_TESTING_TESTPATHS_H

#include <fstream>
#include <string>

namespace pav::testing {

inline std::string testPath(int line) {
    std::ifstream in("test_paths.txt");
    std::string text;
    for (int i = 0; i <= line && std::getline(in, text); ++i) {
    }
    return text.empty() ? "." : text;
}

inline std::string sourceDir() { return testPath(0); }
inline std::string buildDir() { return testPath(1); }

}  // namespace pav::testing

#endif
