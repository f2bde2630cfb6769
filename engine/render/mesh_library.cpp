// MeshLibrary: primitives made up front, mesh files read on demand and cached by path.
#include "engine/render/mesh_library.h"

#include <algorithm>

#include "engine/core/exception_message.h"
#include "engine/core/log.h"
#include "engine/core/safe_file.h"
#include "engine/core/text_escape.h"
#include "engine/data/data_limits.h"
#include "engine/render/asset_path.h"
#include "engine/render/model_file.h"
#include "engine/render/obj_parser.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/shape_builder.h"

namespace engine {

namespace {

// Serves meshes by name from one map that holds primitives, added meshes and file results alike.
// Get and Check look there first; on a miss they call Load, which runs Read and turns exceptions
// into fault text. Both then store the mesh and its fault under the same key, so a failed path is
// not read again. `current` is one pointer for all code: MakeCurrent sets it and the destructor
// clears it.
MeshLibrary* current = nullptr;

bool EndsWith(std::string_view text, std::string_view suffix) {
    // The size test must come first: for "a" and ".obj" the unsigned 1 - 4 would wrap and substr
    // would throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Round primitives cast their shadows with fewer sides: on the ground the difference does not
// show, and the shadow pass handles a fraction of the triangles. That stand-in has a coarser one
// of its own again, which the renderer draws where the shape is a few pixels across.
// The cylinder's have half the sides, then half again: a circle 0.5 across (the unit shape; half
// its bounds' diagonal is 0.87) with 12 and 6 sides lies 0.017 and 0.067 inside, within a third
// of a pixel below 16 and 4 pixels in radius.
constexpr int CYLINDER_SHADOW_SEGMENTS = 12;
constexpr int CYLINDER_COARSEST_SEGMENTS = 6;
constexpr float CYLINDER_STAND_IN_BELOW_PIXELS = 16.0f;
constexpr float CYLINDER_COARSEST_BELOW_PIXELS = 4.0f;
// The sphere is a geodesic one: it follows the round shape as closely as a UV sphere of more than
// twice the triangles (320 against 720 for the full one). Its stand-ins have a quarter of the
// triangles each, and a facet's middle sinks in both directions, so they come in lower than the
// cylinder's: the first (80) within a third of a pixel of the full one below 8 pixels in radius,
// the icosahedron (20) below 2.
constexpr int SPHERE_SUBDIVISIONS = 2;
constexpr float SPHERE_STAND_IN_BELOW_PIXELS = 8.0f;
constexpr float SPHERE_COARSEST_BELOW_PIXELS = 2.0f;
// The bevelled box: the unit box with every edge cut at 45 degrees a tenth of its side in (44
// triangles, faceted). A coarser shape that still fills the unit box keeps an edge or a corner
// sharp, 0.07 or 0.115 of the side off the cut: at 8 pixels in radius (half its diagonal, 0.87 of
// the side) up to a pixel, which would show. So its stand-in is the same bevelled box, and that
// one's is the plain box (12 triangles), a quarter of a pixel off at 2 pixels in radius.
constexpr float BOX_BEVEL = 0.1f;
constexpr float BOX_STAND_IN_BELOW_PIXELS = Mesh::STAND_IN_BELOW_PIXELS;
constexpr float PLAIN_BOX_BELOW_PIXELS = 2.0f;

Mesh BevelledBox() {
    Mesh mesh = ShapeBuilder::BevelledBox(Vec3(1.0f), BOX_BEVEL);
    mesh.name = "bevelled_box";
    return mesh;
}

// `mesh` with `proxy` as its shadow and its stand-in below `belowPixels` in radius on screen.
Mesh WithShadowProxy(Mesh mesh, Mesh proxy, float belowPixels) {
    proxy.name = mesh.name + " (shadow)";
    mesh.shadowProxy = std::make_shared<const Mesh>(std::move(proxy));
    mesh.standInBelowPixels = belowPixels;
    return mesh;
}

Mesh Cylinder() {
    return WithShadowProxy(ProceduralMesh::Cylinder(),
                           WithShadowProxy(ProceduralMesh::Cylinder(CYLINDER_SHADOW_SEGMENTS),
                                           ProceduralMesh::Cylinder(CYLINDER_COARSEST_SEGMENTS),
                                           CYLINDER_COARSEST_BELOW_PIXELS),
                           CYLINDER_STAND_IN_BELOW_PIXELS);
}

Mesh Sphere() {
    Mesh full = ProceduralMesh::Geosphere(SPHERE_SUBDIVISIONS);
    full.name = "sphere";
    return WithShadowProxy(std::move(full),
                           WithShadowProxy(ProceduralMesh::Geosphere(SPHERE_SUBDIVISIONS - 1),
                                           ProceduralMesh::Geosphere(SPHERE_SUBDIVISIONS - 2),
                                           SPHERE_COARSEST_BELOW_PIXELS),
                           SPHERE_STAND_IN_BELOW_PIXELS);
}

// A new mesh each time, because the single object behind EmptyMesh() could not carry the requested
// name.
std::shared_ptr<const Mesh> EmptyNamed(std::string_view name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::string(name);
    return mesh;
}

}  // namespace

MeshLibrary::MeshLibrary(std::filesystem::path assetsRoot) : _assetsRoot(std::move(assetsRoot)) {
    Add("box", ProceduralMesh::Box());
    Add("bevelled_box", WithShadowProxy(BevelledBox(),
                                        WithShadowProxy(BevelledBox(), ProceduralMesh::Box(),
                                                        PLAIN_BOX_BELOW_PIXELS),
                                        BOX_STAND_IN_BELOW_PIXELS));
    Add("cylinder", Cylinder());
    Add("sphere", Sphere());
    Add("plane", ProceduralMesh::Plane());
}

MeshLibrary::~MeshLibrary() {
    // Another library may have been made current since; its pointer must stay.
    if (current == this) {
        current = nullptr;
    }
}

MeshLibrary* MeshLibrary::Current() {
    return current;
}

void MeshLibrary::MakeCurrent() {
    current = this;
}

std::shared_ptr<const Mesh> MeshLibrary::EmptyMesh() {
    static const std::shared_ptr<const Mesh> empty = std::make_shared<Mesh>();
    return empty;
}

void MeshLibrary::Add(std::string name, Mesh mesh) {
    // Has to run before `name` is moved into the key below. A mesh that arrives with a name keeps
    // it, so its own name and its key can differ.
    if (mesh.name.empty()) {
        mesh.name = name;
    }
    _meshes[std::move(name)] = std::make_shared<const Mesh>(std::move(mesh));
}

std::shared_ptr<const Mesh> MeshLibrary::Get(std::string_view nameOrPath) {
    if (std::shared_ptr<const Mesh> known = Find(nameOrPath)) {
        return known;
    }
    std::string fault;
    std::shared_ptr<const Mesh> mesh = Load(nameOrPath, fault);
    if (!fault.empty()) {
        Log::Error("MeshLibrary: " + fault + "; an empty mesh is used");
    }
    Keep(nameOrPath, mesh, std::move(fault));
    return mesh;
}

bool MeshLibrary::Check(std::string_view nameOrPath, std::string& fault) {
    const auto known = _faults.find(nameOrPath);
    if (known != _faults.end()) {
        fault = known->second;
    } else if (_meshes.find(nameOrPath) == _meshes.end()) {
        std::shared_ptr<const Mesh> mesh = Load(nameOrPath, fault);
        Keep(nameOrPath, std::move(mesh), fault);
    }
    return fault.empty();
}

std::shared_ptr<const Mesh> MeshLibrary::Find(std::string_view nameOrPath) const {
    if (const auto kept = _meshes.find(nameOrPath); kept != _meshes.end()) {
        return kept->second;
    }
    if (const auto used = _inUse.find(nameOrPath); used != _inUse.end()) {
        return used->second.lock();
    }
    return nullptr;
}

void MeshLibrary::Keep(std::string_view nameOrPath, std::shared_ptr<const Mesh> mesh,
                       std::string fault) {
    // A good OBJ file is scenery: looked up again while in use, let go with its last user. The
    // empty mesh of a fault is kept, so that the fault is logged once.
    if (fault.empty() && EndsWith(nameOrPath, ".obj")) {
        _inUse.insert_or_assign(std::string(nameOrPath), std::weak_ptr<const Mesh>(mesh));
    } else {
        _meshes.insert_or_assign(std::string(nameOrPath), std::move(mesh));
    }
    _faults.insert_or_assign(std::string(nameOrPath), std::move(fault));
}

std::shared_ptr<const Mesh> MeshLibrary::Load(std::string_view path, std::string& fault) {
    try {
        return Read(path, fault);
    } catch (const std::exception& caught) {
        fault =
            "cannot read '" + TextEscape::Printable(path) + "': " + ExceptionMessage::Of(caught);
        return EmptyNamed(path);
    }
}

std::shared_ptr<const Mesh> MeshLibrary::Read(std::string_view path, std::string& fault) {
    const std::string quoted = "'" + TextEscape::Printable(path) + "'";
    const bool model = EndsWith(path, ".json");
    if (!model && !EndsWith(path, ".obj")) {
        fault = "unknown mesh " + quoted +
                " (not a primitive, not added, not an .obj or model .json path under the assets "
                "folder)";
        return EmptyNamed(path);
    }
    if (const std::string problem = AssetPath::Problem(path); !problem.empty()) {
        fault = "mesh path " + quoted + " " + problem;
        return EmptyNamed(path);
    }
    const SafeFile::Result file =
        SafeFile::ReadInside(_assetsRoot, std::filesystem::path(path), DataLimits::MAX_FILE_BYTES);
    if (!file.ok) {
        fault = "cannot read " + quoted + ": " + file.error;
        return EmptyNamed(path);
    }
    // Without the room it grew into: a model is kept for the whole run, a scenery file while a
    // level shows it.
    if (model) {
        Mesh built = BuildModel(path, file.text, fault);
        built.ShrinkToFit();
        return std::make_shared<const Mesh>(std::move(built));
    }
    ObjParser::Result result = ObjParser::Parse(file.text, path);
    fault = result.error;
    result.mesh.ShrinkToFit();
    return std::make_shared<const Mesh>(std::move(result.mesh));
}

Mesh MeshLibrary::BuildModel(std::string_view path, std::string_view text, std::string& fault) {
    _building.emplace_back(path);
    const auto include = [this](std::string_view included, std::string& why) {
        if (std::find(_building.begin(), _building.end(), included) != _building.end()) {
            why = "model '" + TextEscape::Printable(included) + "' includes itself";
            return EmptyMesh();
        }
        if (_building.size() > DataLimits::MAX_TEMPLATE_DEPTH) {
            why = "models nest deeper than " + std::to_string(DataLimits::MAX_TEMPLATE_DEPTH);
            return EmptyMesh();
        }
        if (!EndsWith(included, ".json")) {
            why = "'" + TextEscape::Printable(included) + "' is not a model .json file";
            return EmptyMesh();
        }
        Check(included, why);
        return _meshes.find(included)->second;
    };
    Mesh mesh = ModelFile::Build(text, path, include, fault);
    _building.pop_back();
    return mesh;
}

}  // namespace engine
