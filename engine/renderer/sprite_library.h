// Sprites of the user interface by name: GL textures made on first use and kept. A few are
// built into the engine (generated in code, white with alpha, meant to be tinted):
//   "circle"  an antialiased disc filling the rectangle (an ellipse in a non-square one);
//   "ring"    the disc's outline, its thickness an eighth of the radius;
//   "glow"    a soft round blob fading out to the edge (shadows, highlights);
//   "rounded" a rectangle with rounded corners, 9-sliced: corners keep a 24-unit radius
//             whatever the rectangle's size (buttons, panels).
// Any other name is a PNG at <assetsRoot>/sprites/<name>.png, stretched over the rectangle.
// Names come from authored data and must stay inside the sprites folder: '/'-separated parts of
// letters, digits, '_' and '-' only. A bad name or a missing or unreadable file logs one warning
// naming the sprite and is remembered as failed; Find then gives null (draw the plain colour).
// Owned by the UI renderer; every call needs the GL context the textures belong to.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/math/types.h"

namespace engine {

class SpriteLibrary {
public:
    struct Sprite {
        unsigned texture = 0;  // GL texture name; lower-left texel at texture coordinate (0, 0)
        int width = 0;         // texels
        int height = 0;
        // 9-slice borders in texels (left, bottom, right, top), drawn one canvas unit per texel;
        // all zero: the whole sprite stretches over the rectangle.
        Vec4 border{0.0f};
        // One channel (R8, see TextureFile::MakeGlTexture): its red is premultiplied white
        // coverage, to be read into all four channels. Otherwise premultiplied RGBA.
        bool singleChannel = false;

        bool IsSliced() const { return border != Vec4(0.0f); }
    };

    // Longest accepted name, in bytes.
    static constexpr size_t MAX_NAME_LENGTH = 128;

    SpriteLibrary() = default;
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;
    ~SpriteLibrary();

    // Forgets every sprite (deleting their textures) and looks for PNGs under assetsRoot/sprites
    // from now on. Called when the renderer starts.
    void Reset(const std::filesystem::path& assetsRoot);

    // The sprite called `name`, made on the first call (generated, or read from its file); null
    // if it cannot be had (warned once). Allocates only on a name's first use.
    const Sprite* Find(std::string_view name);

    // Deletes the textures and forgets the sprites (failed names included).
    void Release();

    // Whether `name` may name a sprite; false with `why` saying what is wrong.
    static bool IsValidName(std::string_view name, std::string& why);
    // Whether `name` is a built-in sprite or a valid name whose PNG exists under
    // assetsRoot/sprites (the file is not read); false with `why`. Needs no GL context: loaders
    // check authored names with it.
    static bool IsKnownName(const std::filesystem::path& assetsRoot, std::string_view name,
                            std::string& why);

private:
    struct Entry {
        Sprite sprite;
        bool failed = false;
    };

    bool Make(const std::string& name, Sprite& sprite, std::string& why) const;

    std::filesystem::path _assetsRoot;
    // std::less<> lets a frame look names up as string views without building strings.
    std::map<std::string, Entry, std::less<>> _entries;
};

}  // namespace engine
