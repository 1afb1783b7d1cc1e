// A library with one function and nothing else, that the module tests load from a long path.
extern "C" __declspec(dllexport) int ModuleTestLibrary() { return 1; }
