// The sanitizers' defaults for every program and test of the sanitizer build.
// They sit in the binaries rather than in the test environment, so a program a
// test starts runs under the same rules; an environment variable still
// overrides them by hand.

#define ZELVO_SANITIZER_DEFAULT extern "C" __attribute__((visibility("default"), used)) const char *

// Any report ends the process with an error, so a finding fails its test.
ZELVO_SANITIZER_DEFAULT __asan_default_options()
{
    return "halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:"
           "check_initialization_order=1:strict_init_order=1";
}

ZELVO_SANITIZER_DEFAULT __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

// Leaks inside Qt's and the system's libraries only; see the file.
ZELVO_SANITIZER_DEFAULT __lsan_default_options()
{
    return "suppressions=" ZELVO_LSAN_SUPPRESSIONS;
}
