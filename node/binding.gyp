# The addon: the canonical_json library's sources and the binding's own,
# compiled together into one shared object that links LLVM Support's static
# archives. scripts/gyp-paths.js says where each part is.
{
  "targets": [
    {
      "target_name": "quillex_canonical_json",
      "sources": [
        "src/Addon.cpp",
        "src/ErrorMapping.cpp",
        "src/JsStrings.cpp",
        "src/Options.cpp",
        "src/StringBlocks.cpp",
        "src/TextInput.cpp",
        "src/TextRoad.cpp",
        "src/ValueTape.cpp",
        "<!@(node scripts/gyp-paths.js sources)"
      ],
      "include_dirs": [
        "<!(node -p \"require('node-addon-api').include_dir\")",
        "<!@(node scripts/gyp-paths.js includes)"
      ],
      "defines": [
        "NAPI_VERSION=8",
        "NAPI_DISABLE_CPP_EXCEPTIONS",
        "NDEBUG",
        "<!@(node scripts/gyp-paths.js defines)"
      ],
      "libraries": [
        "<!@(node scripts/gyp-paths.js libraries)"
      ],
      "cflags": ["-fvisibility=hidden"],
      "cflags_cc": ["-std=c++17", "-O3", "-fvisibility=hidden",
                    "-fvisibility-inlines-hidden", "-Wno-unused-parameter"],
      "ldflags": ["-Wl,--exclude-libs,ALL", "-Wl,--as-needed"],
      "xcode_settings": {
        "CLANG_CXX_LANGUAGE_STANDARD": "c++17",
        "GCC_ENABLE_CPP_EXCEPTIONS": "NO",
        "GCC_ENABLE_CPP_RTTI": "NO"
      }
    }
  ]
}
