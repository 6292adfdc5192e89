#pragma once

// The Windows module exports its entry point and nothing else; a Linux build
// hides everything but what is marked here.
#if defined(_WIN32)
#define QUILLANE_MODULE_EXPORT
#define QUILLANE_MODULE_ENTRY __declspec(dllexport)
#else
#define QUILLANE_MODULE_EXPORT __attribute__((visibility("default")))
#define QUILLANE_MODULE_ENTRY QUILLANE_MODULE_EXPORT
#endif
