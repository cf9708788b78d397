// The sections the small tree's test runs as written: one of them is not there.
struct Section {
    char const* document;
    char const* heading;
};
Section const st_tried{"README.md", "Try it"};
Section const st_gone{"docs/gone.md", "Gone"};
