// The meshes the game draws, by name, shared by every MeshHolder that names them. The engine
// owns one library and makes it current; MeshHolder components look meshes up through Current()
// when they wake and when the game swaps their mesh (tests make their own library).
//
// Names: "box", "cylinder" and "plane" are the primitives of ProceduralMesh with their default
// segment counts, "sphere" is its geodesic sphere split twice (Geosphere(2)), and "bevelled_box" is
// the unit box with its edges cut at 45 degrees a tenth of its side in (ShapeBuilder::BevelledBox),
// the body of citizens, arms and gates. The cylinder, the sphere and the bevelled box carry chains
// of coarser stand-ins (Mesh::shadowProxy) for their shadows and for where they are a few pixels
// across. Meshes added with Add() are found by the name given. Anything else is a path to a
// Wavefront OBJ file ("models/car.obj") or a model file of kit parts ("models/car.json",
// model_file.h) under the assets folder, checked by AssetPath, read and built on first use and
// cached by that path. The file must be a regular file of at most DataLimits::MAX_FILE_BYTES (16
// MB) really inside the assets folder (safe_file.h). A name that cannot be served (unknown, a
// rejected path, a missing or broken file) logs one error naming the file and the line at fault and
// yields an empty mesh, cached like a good one so the error is not repeated every frame.
//
// Meshes are immutable once in the library and handed out as shared pointers, so a holder keeps
// its mesh valid even if the library goes away first. Primitives, added meshes and model files
// are kept for the whole run (small, and swapped in and out while playing: a car's damage looks);
// an OBJ file holds scenery, which a level brings and takes away again, so its mesh is kept only
// while something holds it and is read again when asked for after that (its verdict is kept:
// Check does not read a good file twice).
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/mesh.h"

namespace engine {

class MeshLibrary {
public:
    // `assetsRoot` is the folder OBJ paths are relative to.
    explicit MeshLibrary(std::filesystem::path assetsRoot = ".");
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;
    // Stops being current.
    ~MeshLibrary();

    // The library components use, or null.
    static MeshLibrary* Current();
    void MakeCurrent();

    // The mesh for a primitive name, an added name or an OBJ path; never null (see the banner
    // for failures). Loading happens on the first call for a path, during that call.
    std::shared_ptr<const Mesh> Get(std::string_view nameOrPath);
    // Whether Get would serve `nameOrPath` without fault; false with `fault` saying why. Loads
    // and caches an OBJ file like Get does, but logs nothing (loaders report the fault).
    bool Check(std::string_view nameOrPath, std::string& fault);
    // Makes `mesh` available under `name` (replacing an earlier one for later lookups; holders
    // that already have the old one keep it). For meshes built in code, e.g. a primitive with
    // other segment counts.
    void Add(std::string name, Mesh mesh);

    // A shared empty mesh (the fallback for every failure).
    static std::shared_ptr<const Mesh> EmptyMesh();

    const std::filesystem::path& AssetsRoot() const { return _assetsRoot; }

private:
    // The mesh already known under `nameOrPath`, or null.
    std::shared_ptr<const Mesh> Find(std::string_view nameOrPath) const;
    // Remembers what serving `nameOrPath` gave (a mesh and its fault).
    void Keep(std::string_view nameOrPath, std::shared_ptr<const Mesh> mesh, std::string fault);
    // The mesh of an OBJ path; on a fault an empty mesh and `fault` set.
    std::shared_ptr<const Mesh> Load(std::string_view path, std::string& fault);
    // Load without its guard against exceptions.
    std::shared_ptr<const Mesh> Read(std::string_view path, std::string& fault);
    // The mesh of the model file `path` whose text is `text`, its included models served by
    // this library.
    Mesh BuildModel(std::string_view path, std::string_view text, std::string& fault);

    std::filesystem::path _assetsRoot;
    std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> _meshes;
    // Good OBJ files read so far, while something holds their meshes.
    std::map<std::string, std::weak_ptr<const Mesh>, std::less<>> _inUse;
    // Why a path read gave the empty mesh (empty for good ones).
    std::map<std::string, std::string, std::less<>> _faults;
    // The model files being built, outermost first (an include of one of them is a cycle).
    std::vector<std::string> _building;
};

}  // namespace engine
