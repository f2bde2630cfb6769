// TextureCache: path checks, file reading (TextureFile) and the upload of material textures.
#include "engine/renderer/texture_cache.h"

#include <GLES3/gl3.h>

#include "engine/core/log.h"
#include "engine/render/asset_path.h"
#include "engine/render/material.h"
#include "engine/renderer/texture_file.h"

namespace engine {

TextureCache::~TextureCache() {
    Release();
}

void TextureCache::Reset(const std::filesystem::path& assetsRoot) {
    Release();
    _assetsRoot = assetsRoot;
}

void TextureCache::Release() {
    for (const auto& [path, texture] : _textures) {
        if (texture != 0) {
            glDeleteTextures(1, &texture);
        }
    }
    _textures.clear();
}

unsigned TextureCache::Find(const Material& material) {
    if (material.texture.empty()) {
        return 0;
    }
    if (const auto found = _textures.find(material.texture); found != _textures.end()) {
        return found->second;
    }
    std::string why;
    const unsigned texture = Load(material, why);
    _textures.emplace(material.texture, texture);
    if (texture == 0) {
        Log::Warning("renderer: material '" + material.name + "' has texture '" + material.texture +
                     "' that cannot be used: " + why + "; it draws its plain colour");
    }
    return texture;
}

unsigned TextureCache::Load(const Material& material, std::string& why) const {
    if (const std::string problem = AssetPath::Problem(material.texture); !problem.empty()) {
        why = "the path " + problem;
        return 0;
    }
    TextureFile image;
    if (!image.Read(_assetsRoot, material.texture, TextureFile::GlMaxSide(), why)) {
        return 0;
    }
    // Repeating, so uvs past 0..1 tile the image (grounds, belts); mipmaps keep a tiled ground
    // from shimmering into noise in the distance.
    return image.MakeGlTexture(true);
}

}  // namespace engine
