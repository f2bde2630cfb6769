// SpriteLibrary: the built-in sprites' shapes, name checks, PNG sprites (read by TextureFile) and
// the textures.
#include "engine/renderer/sprite_library.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/renderer/texture_file.h"

namespace engine {
namespace {

constexpr int ROUND_SHAPE_SIZE = 128;  // texels across "circle", "ring" and "glow"
constexpr int ROUNDED_RADIUS = 24;     // texels, also the slice border of "rounded"
// With a radius of 24 this is 64 texels: two 24-texel corners and a 16-texel middle, the only part
// that stretches along an axis while both corners fit.
constexpr int ROUNDED_SIZE = 2 * ROUNDED_RADIUS + 16;

uint8_t ToAlpha(float coverage) {
    // The clamp keeps the cast within a byte, and the added half turns truncation into rounding:
    // 0.5 becomes 128.
    return static_cast<uint8_t>(std::clamp(coverage, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Alpha of a size x size square from the distance of each texel's centre to the square's
// centre, in units of the radius (half the side).
template <class Shape>
std::vector<uint8_t> RoundShape(int size, Shape shape) {
    std::vector<uint8_t> alpha(static_cast<size_t>(size) * static_cast<size_t>(size));
    const float radius = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The half texel moves from the texel's corner to its centre, so the shape is
            // symmetric: at size 128, x = 0 gives -63.5 and x = 127 gives 63.5.
            const float dx = static_cast<float>(x) + 0.5f - radius;
            const float dy = static_cast<float>(y) + 0.5f - radius;
            alpha[static_cast<size_t>(y * size + x)] =
                ToAlpha(shape(std::sqrt(dx * dx + dy * dy), radius));
        }
    }
    return alpha;
}

// Coverage of a texel whose centre is `distance` texels inside (positive) an edge: one texel of
// antialiasing across the edge.
float EdgeCoverage(float distance) {
    // An edge running exactly through the centre gives 0.5; half a texel inside is already full,
    // half a texel outside is empty.
    return std::clamp(distance + 0.5f, 0.0f, 1.0f);
}

std::vector<uint8_t> RoundedRectangle() {
    constexpr int SIZE = ROUNDED_SIZE;
    std::vector<uint8_t> alpha(static_cast<size_t>(SIZE) * SIZE);
    const float half = SIZE * 0.5f;
    const float radius = ROUNDED_RADIUS;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            // Signed distance to the rounded rectangle filling the square (negative inside).
            const float qx = std::abs(static_cast<float>(x) + 0.5f - half) - (half - radius);
            const float qy = std::abs(static_cast<float>(y) + 0.5f - half) - (half - radius);
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            // The second term counts only in the inner core, where qx and qy are both negative. In
            // a middle row the outermost texel has qx = 23.5, so its distance is -0.5 and it is
            // fully opaque; the corner texel comes out about 9.2 outside and is clear.
            const float distance = outside + std::min(std::max(qx, qy), 0.0f) - radius;
            alpha[static_cast<size_t>(y * SIZE + x)] = ToAlpha(EdgeCoverage(-distance));
        }
    }
    return alpha;
}

// Keep in step with the branches of MakeBuiltIn: a shape added only there would draw, yet
// IsKnownName would go looking for its PNG.
constexpr std::string_view BUILT_IN_NAMES[] = {"circle", "ring", "glow", "rounded"};

// Leaves `sprite` untouched when it returns false, so Make can go on to fill it from a file.
bool MakeBuiltIn(std::string_view name, SpriteLibrary::Sprite& sprite) {
    std::vector<uint8_t> alpha;
    int size = ROUND_SHAPE_SIZE;
    if (name == "circle") {
        alpha = RoundShape(size, [](float d, float r) { return EdgeCoverage(r - d); });
    } else if (name == "ring") {
        alpha = RoundShape(size, [](float d, float r) {
            const float thickness = r / 8.0f;
            // The smaller coverage intersects the disc with the outside of the inner circle. With
            // r = 64 the band runs from 56 to 64.
            return std::min(EdgeCoverage(r - d), EdgeCoverage(d - (r - thickness)));
        });
    } else if (name == "glow") {
        alpha = RoundShape(size, [](float d, float r) {
            // The clamp matters in the corners, where d exceeds r: there t would reach about -0.4,
            // and the curve below would turn it into a coverage of about 0.6 instead of 0.
            const float t = std::clamp(1.0f - d / r, 0.0f, 1.0f);
            return t * t * (3.0f - 2.0f * t);  // smooth at the centre and at the rim
        });
    } else if (name == "rounded") {
        size = ROUNDED_SIZE;
        alpha = RoundedRectangle();
        sprite.border = Vec4(static_cast<float>(ROUNDED_RADIUS));
    } else {
        return false;
    }
    sprite.width = sprite.height = size;
    sprite.singleChannel = true;
    sprite.texture = TextureFile::MakeGlTexture(size, size, 1, alpha.data(), false);
    return true;
}

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

}  // namespace

SpriteLibrary::~SpriteLibrary() {
    Release();
}

void SpriteLibrary::Reset(const std::filesystem::path& assetsRoot) {
    Release();
    _assetsRoot = assetsRoot;
}

void SpriteLibrary::Release() {
    for (auto& [name, entry] : _entries) {
        // Failed entries hold texture 0, so only sprites that were made reach GL.
        if (entry.sprite.texture != 0) {
            const GLuint texture = entry.sprite.texture;
            glDeleteTextures(1, &texture);
        }
    }
    // Pointers handed out by Find dangle from here on.
    _entries.clear();
}

bool SpriteLibrary::IsValidName(std::string_view name, std::string& why) {
    if (name.empty()) {
        why = "the name is empty";
        return false;
    }
    if (name.size() > MAX_NAME_LENGTH) {
        why = "the name is longer than " + std::to_string(MAX_NAME_LENGTH) + " characters";
        return false;
    }
    size_t partLength = 0;
    for (const char c : name) {
        if (c == '/') {
            // A second '/' in a row, or a leading one, stops the loop with partLength still 0, so
            // the check after it reports the empty part. A trailing '/' ends there too, having
            // just reset the count.
            if (partLength == 0) {
                break;
            }
            partLength = 0;
        } else if (IsNameCharacter(c)) {
            ++partLength;
        } else {
            why =
                "names may only use letters, digits, '_' and '-' in '/'-separated parts (no "
                "extension, no '.' or '..')";
            return false;
        }
    }
    if (partLength == 0) {
        why = "the name has an empty part (a leading, trailing or doubled '/')";
        return false;
    }
    return true;
}

const SpriteLibrary::Sprite* SpriteLibrary::Find(std::string_view name) {
    if (const auto found = _entries.find(name); found != _entries.end()) {
        return found->second.failed ? nullptr : &found->second.sprite;
    }
    // The entry is stored before the outcome is known, so a failure is remembered as well. Map
    // nodes do not move, so the returned pointer survives later insertions.
    Entry& entry = _entries[std::string(name)];
    std::string why;
    // The name check must come first: Make puts the name into a path without checking it.
    if (!IsValidName(name, why) || !Make(std::string(name), entry.sprite, why)) {
        entry.failed = true;
        Log::Warning("UiRenderer: sprite '" + std::string(name) + "' cannot be drawn: " + why +
                     "; its images draw their plain colour");
        return nullptr;
    }
    return &entry.sprite;
}

bool SpriteLibrary::IsKnownName(const std::filesystem::path& assetsRoot, std::string_view name,
                                std::string& why) {
    for (std::string_view builtIn : BUILT_IN_NAMES) {
        if (name == builtIn) {
            return true;
        }
    }
    if (!IsValidName(name, why)) {
        return false;
    }
    std::error_code error;
    const std::filesystem::path file = assetsRoot / "sprites" / (std::string(name) + ".png");
    // With the error code this overload reports trouble as false instead of throwing. A file that
    // passes may still fail in Find, for example when it cannot be decoded.
    if (!std::filesystem::is_regular_file(file, error)) {
        why = "no sprite \"" + std::string(name) +
              "\" (not built in: circle, ring, glow, rounded; no file sprites/" +
              std::string(name) + ".png)";
        return false;
    }
    return true;
}

bool SpriteLibrary::Make(const std::string& name, Sprite& sprite, std::string& why) const {
    // Built-in shapes win over a PNG of the same name, the same order as in IsKnownName.
    if (MakeBuiltIn(name, sprite)) {
        return true;
    }
    TextureFile image;
    if (!image.Read(_assetsRoot, "sprites/" + name + ".png", TextureFile::GlMaxSide(), why)) {
        return false;
    }
    // Must precede the white test: a white texel with alpha 128 is (255, 255, 255, 128) as read
    // and passes only once its colour has become 128 too.
    image.PremultiplyAlpha();
    sprite.width = image.Width();
    sprite.height = image.Height();
    // Icons are mostly white shapes tinted by their image: one channel keeps them exactly.
    sprite.singleChannel = image.IsPremultipliedWhite();
    if (sprite.singleChannel) {
        const std::vector<uint8_t> alpha = image.Alpha();
        sprite.texture =
            TextureFile::MakeGlTexture(sprite.width, sprite.height, 1, alpha.data(), false);
    } else {
        sprite.texture = image.MakeGlTexture(false);
    }
    return true;
}

}  // namespace engine
