// GL textures of the materials' texture files, by path under the assets folder: read the first
// time a material with that path is drawn and kept until Reset or Release. Mipmapped, filtered
// linearly and repeating, so uvs past 0..1 tile the image (grounds, belts). A path that is not a
// usable asset path, or a file that is missing or cannot be decoded, logs one warning naming the
// material, the path and why, and is remembered as failed: its meshes draw their plain colour.
// Owned by the renderer; every call needs the GL context the textures belong to.
#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>

namespace engine {

struct Material;

class TextureCache {
public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    // Forgets every texture (deleting them) and reads files under `assetsRoot` from now on.
    // Called when the renderer starts.
    void Reset(const std::filesystem::path& assetsRoot);

    // The GL texture of `material`'s texture, made on the path's first use; 0 when the material
    // has none or its texture cannot be had. Allocates only on a path's first use.
    unsigned Find(const Material& material);

    // Deletes the textures and forgets the paths (failed ones included).
    void Release();

private:
    unsigned Load(const Material& material, std::string& why) const;

    std::filesystem::path _assetsRoot;
    // Path -> texture; 0 for a path that failed.
    std::unordered_map<std::string, unsigned> _textures;
};

}  // namespace engine
