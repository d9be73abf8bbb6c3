// What the sanitizers of the sanitizer build are told in every program, so
// that a test, the demo and a replayed fuzz input all run the same way with
// no environment to set.

extern "C" const char *__asan_default_options()
{
    return "detect_leaks=1:check_initialization_order=1:strict_init_order=1";
}

extern "C" const char *__ubsan_default_options()
{
    return "print_stacktrace=1";
}

// The GL driver is unloaded when its display closes, before the leak check
// runs at exit: its allocations then look lost and their stacks name no
// module. Kept loaded, they are still held by the driver, and a real leak
// would be reported with the library that made it.
extern "C" int dlclose(void *)
{
    return 0;
}
