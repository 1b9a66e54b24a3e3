// Linked into the targets that draw text: fontconfig keeps its configuration and caches until the
// process ends (the device never finalises it), which LeakSanitizer would report at exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
