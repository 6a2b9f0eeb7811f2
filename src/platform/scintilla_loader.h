// Scintilla's document loader (SCI_CREATELOADER), which QScintilla does not
// install: a document filled without a view, undo or notices, then shown.
// Declared as Scintilla's own header does: same name, same global scope,
// same virtual functions. It must not sit in an anonymous namespace, or the
// compiler would assume that no class implements it and turn every call
// into a pure virtual call.
#pragma once

#include <cstddef>

#ifdef _WIN32
#define SCI_LOADER_METHOD __stdcall
#else
#define SCI_LOADER_METHOD
#endif
class ILoader {
public:
    virtual int SCI_LOADER_METHOD Release() = 0;
    virtual int SCI_LOADER_METHOD AddData(const char* data, ptrdiff_t length) = 0;
    virtual void* SCI_LOADER_METHOD ConvertToDocument() = 0;

protected:
    ~ILoader() = default;
};
