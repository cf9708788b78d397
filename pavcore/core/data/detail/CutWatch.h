// What the records' cuts of a text left out while a request of the UI was served: each cut that
// left something out names how many characters it kept, so that the request's client hears that
// what it gave was not kept whole. Watches nest; the innermost hears. Loop thread only.
#ifndef PAV_DATA_DETAIL_CUTWATCH_H
#define PAV_DATA_DETAIL_CUTWATCH_H

#include <cstddef>
#include <vector>

namespace pav::data::detail {

class CutWatch {
public:
    CutWatch();
    ~CutWatch();
    CutWatch(CutWatch const&) = delete;
    CutWatch& operator=(CutWatch const&) = delete;

    // How many characters each cut kept, in the order cut.
    std::vector<std::size_t> const& kept() const { return m_kept; }
    // A cut kept that many characters of a longer text: the watch of now hears of it.
    static void note(std::size_t kept);

private:
    CutWatch* m_outer;
    std::vector<std::size_t> m_kept;
    static CutWatch* st_current;
};

}  // namespace pav::data::detail

#endif
