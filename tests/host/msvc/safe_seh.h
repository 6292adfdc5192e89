#pragma once

// What 32-bit Windows demands before it runs an exception handler: a handler
// inside a module must be listed in that module's load configuration, and a
// module marked as having no handlers may have none on the stack. Wine does
// not enforce this, so the stand-in host checks the plugin's handlers itself,
// on the stack a script error unwinds.

namespace standin {

void watchExceptionHandlers(void* module);

// Walks the chain of handlers registered on this thread; called where the
// host throws a script error.
void checkExceptionHandlers();

struct HandlerCheck {
    int checked;  // handlers of the plugin found on the stack
    int refused;  // of those, ones Windows would not run
};
HandlerCheck exceptionHandlerCheck();

}  // namespace standin
