// Every test program's leak check leaves dynamic thread-local storage alone: after some sequences of
// tests, clang 14's LeakSanitizer crashes at exit ("Tracer caught signal 11") reading a dynamic TLS
// entry that no longer holds a valid range, failing a program whose tests all passed. Stacks, static
// thread-local storage and the heap are still scanned.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
