#pragma once
// Internal to the renderer: font families by name, found through fontconfig or among the font files, opened
// once each and resized on demand. Only text rasterising (a text cache miss) comes here.

#include "engine/render/OnceLog.hpp"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontLibrary {
public:
    static constexpr const char* fallbackFamily = "DejaVu Sans";

    /// Asks fontconfig for the family's file first (system, user and Flatpak fonts); where it has
    /// none (or in the browser), searches `fontsDir` (recursively, on first use) for files named
    /// after the family: "DejaVu Sans" -> DejaVuSans.ttf / DejaVuSans-Regular.ttf, bold DejaVuSans-Bold.ttf.
    /// Needs TTF_Init() to have been called, and TTF_Quit() only after this is destroyed.
    FontLibrary(std::filesystem::path fontsDir, OnceLog& log);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    struct Sized {
        TTF_Font* font = nullptr;  ///< owned here; its size is only good until the next Get
        int lineHeight = 0;        ///< pixels, TTF_FontHeight at the chosen size
    };

    /// The family's face sized so one line is about `pixelHeight` pixels high. An unknown family
    /// falls back to DejaVu Sans, a missing bold face to a synthetic bold (each logged once).
    /// font is null when not even the fallback can be opened.
    Sized Get(std::string_view family, bool bold, int pixelHeight);

private:
    struct Face {
        TTF_Font* font = nullptr;  // null: this family/weight cannot be had
        bool syntheticBold = false;
        int pointSize = 0;
        double pointsPerPixel = 1;  // point size per pixel of line height
    };

    Face* Resolve(std::string_view family, bool bold);
    Face* Open(std::string_view family, bool bold);
    std::filesystem::path FindFile(std::string_view family, bool bold);
    void Scan();

    std::filesystem::path fontsDir;
    OnceLog& log;
    bool scanned = false;
    std::map<std::string, std::filesystem::path> filesByName;  // lower-case file name -> path
    std::map<std::string, Face> faces;                      // owned, by file path (+ "|synthetic bold")
    std::map<std::string, Face*, std::less<>> resolved;     // "family|b" / "family|r" -> face or null
};

} // namespace engine
