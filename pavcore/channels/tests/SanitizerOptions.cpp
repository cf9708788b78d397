// The leak check of this program leaves dynamic thread-local storage alone: after some sequences of
// these tests, clang 14's LeakSanitizer crashes at exit reading a dynamic TLS entry that no longer
// holds a valid range. Stacks, static thread-local storage and the heap are still scanned.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
