// The benchmarks' children: this program run again with other arguments, its standard output read
// as it comes.
#ifndef LIBPAV_BENCH_SELFCHILD_H
#define LIBPAV_BENCH_SELFCHILD_H

#include <functional>
#include <string>
#include <vector>

namespace selfChild {

// Runs this program with the arguments and waits for it; onRead, when given, is called with all it
// wrote so far after each read. False when it did not start or did not exit with 0 (*status its
// wait status); its standard output in *out either way.
bool run(std::vector<std::string> args, std::string* out, int* status,
         std::function<void(std::string const&)> const& onRead = {});

}  // namespace selfChild

#endif
