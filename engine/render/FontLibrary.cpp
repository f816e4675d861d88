/*
 * Turns a family name, weight and pixel height into an open font of about that line height. Get
 * asks Resolve for a face, Resolve remembers the answer for each name and weight, and Open loads a
 * file that FindFile located. Faces are shared by file, so names leading to the same file use one
 * font, which Get resizes in place.
 */
#include "engine/render/FontLibrary.hpp"

#include "engine/render/FontconfigLookup.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <system_error>

namespace engine {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

constexpr int probePointSize = 64;

} // namespace

FontLibrary::FontLibrary(std::filesystem::path fontsDir, OnceLog& log) : fontsDir(std::move(fontsDir)), log(log) {}

// Only the faces map owns fonts; the resolved map merely points into it, so each font is closed
// once.
FontLibrary::~FontLibrary() {
    for (auto& [key, face] : faces)
        if (face.font) TTF_CloseFont(face.font);
}

void FontLibrary::Scan() {
    // Set before the walk, so a missing or empty folder is not searched again for every unknown
    // family.
    scanned = true;
    std::error_code error;
    std::filesystem::recursive_directory_iterator it(
        fontsDir, std::filesystem::directory_options::skip_permission_denied, error);
    for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const std::string ext = Lower(it->path().extension().string());
        // emplace keeps the first file met when two folders hold the same file name.
        if (ext == ".ttf" || ext == ".otf")
            filesByName.emplace(Lower(it->path().filename().string()), it->path());
    }
    if (filesByName.empty())
        log.Once("fonts-dir", "Renderer: no font files under " + fontsDir.string());
}

std::filesystem::path FontLibrary::FindFile(std::string_view family, bool bold) {
    if (std::filesystem::path found = FontconfigLookup::Find(family, bold); !found.empty()) return found;
    if (!scanned) Scan();
    std::string stem;
    for (char c : family)
        if (c != ' ') stem += c;
    // File names were stored in lower case, so the stem must match: "DejaVu Sans" becomes
    // "dejavusans", and bold tries "dejavusans-bold.ttf", then "dejavusansbd.ttf", then the same
    // with ".otf".
    stem = Lower(stem);
    const char* const regular[] = {"", "-regular", "-book", "-medium"};
    const char* const boldOnes[] = {"-bold", "bd"};
    for (const char* ext : {".ttf", ".otf"}) {
        if (bold) {
            for (const char* suffix : boldOnes)
                if (auto it = filesByName.find(stem + suffix + ext); it != filesByName.end()) return it->second;
        } else {
            for (const char* suffix : regular)
                if (auto it = filesByName.find(stem + suffix + ext); it != filesByName.end()) return it->second;
        }
    }
    return {};
}

FontLibrary::Face* FontLibrary::Open(std::string_view family, bool bold) {
    bool syntheticBold = false;
    std::filesystem::path file = FindFile(family, bold);
    // An empty bold result is not final: the regular file is taken and SDL_ttf thickens it.
    if (file.empty() && bold) {
        file = FindFile(family, false);
        syntheticBold = !file.empty();
        if (syntheticBold)
            log.Once("font-bold:" + std::string(family),
                     "Renderer: no bold face of '" + std::string(family) + "'; drawing a synthetic bold");
    }
    if (file.empty()) return nullptr;
    // The bold style is set on the font itself, so a synthetic bold needs its own entry; sharing
    // one would make the regular text bold too.
    const std::string key = file.string() + (syntheticBold ? "|synthetic bold" : "");
    if (auto it = faces.find(key); it != faces.end()) return &it->second;

    Face face;
    face.font = TTF_OpenFont(file.c_str(), probePointSize);
    if (!face.font) {
        log.Once("font-open:" + key, "Renderer: cannot open font " + file.string() + ": " + TTF_GetError());
        return nullptr;
    }
    const int height = TTF_FontHeight(face.font);
    face.pointSize = probePointSize;
    face.pointsPerPixel = height > 0 ? static_cast<double>(probePointSize) / height : 1.0;
    face.syntheticBold = syntheticBold;
    if (syntheticBold) TTF_SetFontStyle(face.font, TTF_STYLE_BOLD);
    // Pointers to std::map elements survive later insertions, so the resolved map can keep this
    // one.
    return &faces.emplace(key, face).first->second;
}

FontLibrary::Face* FontLibrary::Resolve(std::string_view family, bool bold) {
    std::string key(family);
    key += bold ? "|b" : "|r";
    if (auto it = resolved.find(key); it != resolved.end()) return it->second;

    Face* face = Open(family, bold);
    // The recursion goes one level deep at most, since the second call asks for the fallback
    // family itself.
    if (!face && family != fallbackFamily) {
        log.Once("font:" + std::string(family), "Renderer: no font '" + std::string(family) + "' under " +
                                                    fontsDir.string() + "; using " + fallbackFamily);
        face = Resolve(fallbackFamily, bold);
    } else if (!face) {
        log.Once("font:" + std::string(family), "Renderer: no font '" + std::string(family) + "' under " +
                                                    fontsDir.string() + "; texts are not drawn");
    }
    // A null face is stored as well, so a family that cannot be had is not looked up again on
    // later calls.
    resolved.emplace(std::move(key), face);
    return face;
}

FontLibrary::Sized FontLibrary::Get(std::string_view family, bool bold, int pixelHeight) {
    Face* face = Resolve(family, bold);
    if (!face) return {};
    // Clamped before rounding, so a zero or negative height still asks for 1 point and a huge one
    // for no more than 4096.
    const double wanted = std::clamp(static_cast<double>(pixelHeight) * face->pointsPerPixel, 1.0, 4096.0);
    const int points = static_cast<int>(std::lround(wanted));
    // Resizing makes SDL_ttf drop its cached glyphs, so it is skipped when the size already fits.
    if (points != face->pointSize) {
        if (TTF_SetFontSize(face->font, points) != 0) {
            log.Once("font-size:" + std::string(family), "Renderer: cannot size font '" + std::string(family) +
                                                             "': " + TTF_GetError());
            return {};
        }
        face->pointSize = points;
    }
    return {face->font, TTF_FontHeight(face->font)};
}

} // namespace engine
