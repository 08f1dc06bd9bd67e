// Linked into every executable of a sanitizer build (TB_SANITIZE): the options the sanitizers start
// with, so a plain `ctest` or a run of the game finds the leak suppressions without any environment.
// Settings in ASAN_OPTIONS, LSAN_OPTIONS or UBSAN_OPTIONS still win.

extern "C" {

const char* __asan_default_options() {
    return "detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1";
}

// Only system libraries are suppressed there (the GL driver, D-Bus, GLib, the loader, the Java VM),
// each with the reason; a leak of ours never is. Thread-local storage is not scanned for pointers:
// the leak checker of clang 14 crashes now and then reading the dynamic TLS of glibc 2.36 once a
// GL driver has been loaded. That makes the check stricter, never looser: memory held only
// through a thread-local would be reported (none of ours is).
const char* __lsan_default_options() {
    return "suppressions=" TB_LSAN_SUPPRESSIONS ":print_suppressions=0:use_tls=0";
}

const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}

// No library is ever unloaded: the GL driver is dlclosed long before the leak check at exit, and
// what it keeps would then come from "no known module", which no suppression can name. Exported
// from the executable (see CMakeLists.txt), so it stands in for the C library's for every library.
int dlclose(void*) {
    return 0;
}
}
