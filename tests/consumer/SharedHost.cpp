// Loads the shared object named by its argument at run time, as Python and
// Node load an extension, and prints what its C function makes of a few
// texts: canonical text or the refusal, one line each.
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
static void *openLibrary(const char *Path) { return LoadLibraryA(Path); }
static void *findFunction(void *Library, const char *Name) {
  return reinterpret_cast<void *>(
      GetProcAddress(static_cast<HMODULE>(Library), Name));
}
#else
#include <dlfcn.h>
static void *openLibrary(const char *Path) {
  return dlopen(Path, RTLD_NOW | RTLD_LOCAL);
}
static void *findFunction(void *Library, const char *Name) {
  return dlsym(Library, Name);
}
#endif

using CanonicalizeFunction = long (*)(const char *, size_t, char *, size_t);

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: shared-host LIBRARY\n");
    return 2;
  }
  void *Library = openLibrary(argv[1]);
  if (!Library) {
    std::fprintf(stderr, "shared-host: cannot load %s\n", argv[1]);
    return 1;
  }
  auto Canonicalize = reinterpret_cast<CanonicalizeFunction>(
      findFunction(Library, "consumerCanonicalize"));
  if (!Canonicalize) {
    std::fprintf(stderr, "shared-host: no consumerCanonicalize in %s\n",
                 argv[1]);
    return 1;
  }
  const char *Texts[] = {
      "{\"b\":[1.0,2e1,\"\\u00e9\\n\"],\"a\":{\"z\":null,\"\\u20ac\":-1.5E-7},"
      "\"\":1e21}",
      "[\"\xF0\x9F\x98\x80\", 9007199254740993, 0.1, true]",
      "{\"a\":1,\"a\":2}",
      "[[[[[[[[[1]]]]]]]]]",
  };
  static char Out[4096];
  for (const char *Text : Texts) {
    long Length = Canonicalize(Text, std::strlen(Text), Out, sizeof(Out));
    if (Length == -1) {
      std::fprintf(stderr, "shared-host: no result for %s\n", Text);
      return 1;
    }
    if (Length > 0)
      std::printf("canonical: %.*s\n", static_cast<int>(Length), Out);
    else
      std::printf("refused: %.*s\n", static_cast<int>(-Length), Out);
  }
  return 0;
}
