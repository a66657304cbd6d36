# The benchmark's addon of the roads not taken: canonicalize(value) by a
# walk of the value in C++, through Node-API and through V8's own API,
# built from the library's sources as the package's addon is.
{
  "targets": [
    {
      "target_name": "roads",
      "sources": [
        "Roads.cpp",
        "<!@(node sources.js)"
      ],
      "include_dirs": ["<!@(node ../../node/scripts/gyp-paths.js includes)"],
      "defines": ["NAPI_VERSION=8", "NDEBUG",
                  "<!@(node ../../node/scripts/gyp-paths.js defines)"],
      "libraries": ["<!@(node ../../node/scripts/gyp-paths.js libraries)"],
      "cflags_cc": ["-std=c++17", "-O3", "-fvisibility=hidden",
                    "-Wno-unused-parameter"]
    }
  ]
}
