// ModelFile: parts read through the authored-data field reader, checked, built by ShapeBuilder
// and merged by MeshMerger.
#include "engine/render/model_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/data/field_reader.h"
#include "engine/data/json_reader.h"
#include "engine/render/mesh_merger.h"
#include "engine/render/model_part.h"
#include "engine/render/polygon_triangulator.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/shape_builder.h"

namespace engine {

namespace {

// Turns a model's JSON text into one merged mesh and, where it pays, a coarser one for its shadow.
// The text is parsed and read into parts, the parts are checked, and after that they are built,
// placed and merged in file order. The steps share one FieldReader: a step that fails records its
// fault there and returns false, and Build asks the reader at the end whether to hand out the
// merged mesh or an empty one. The checks must come first, because merging uses colours, sizes and
// outlines without testing them again.
struct ModelDocument {
    std::vector<ModelPart> parts;

    template <class V>
    void VisitFields(V& v) {
        v("parts", parts);
    }
};

// Keys every part may have, and those only some shapes read.
constexpr std::array<std::string_view, 8> COMMON_KEYS = {
    "shape", "position", "rotation", "scale", "color", "fade", "fadeColor", "mirror"};

// A key listed here has to be one that ShapeOf, or MergePart for a Model, reads for that shape. A
// value outside the enum gets no keys of its own.
std::vector<std::string_view> ShapeKeys(ModelShape shape) {
    switch (shape) {
        case ModelShape::Box:
            return {"size", "bevel"};
        case ModelShape::RoundedBox:
            return {"size", "radius", "steps"};
        case ModelShape::Wedge:
            return {"size", "top"};
        case ModelShape::Cylinder:
            return {"size", "segments", "smooth"};
        case ModelShape::Cone:
            return {"size", "segments", "smooth", "top"};
        case ModelShape::Sphere:
            return {"size", "segments"};
        case ModelShape::Extrusion:
            return {"size", "outline", "bevel"};
        case ModelShape::Lathe:
            return {"profile", "segments", "smooth"};
        case ModelShape::Model:
            return {"model"};
    }
    return {};
}

// Indexes by the enum's number, so the names must stand in the order of the enumerators.
std::string_view ShapeName(ModelShape shape) {
    return EnumNames<ModelShape>::NAMES[static_cast<size_t>(shape)];
}

// Writes `out` only on success: "#FF8000" gives 1, 128/255 (about 0.502) and 0, while a bad digit
// leaves the caller's colour as it was.
bool ParseHexColor(std::string_view text, Vec3& out) {
    if (text.size() != 7 || text[0] != '#') {
        return false;
    }
    float channels[3];
    for (int c = 0; c < 3; ++c) {
        int value = 0;
        for (const char digit : text.substr(1 + 2 * c, 2)) {
            // Setting this bit turns an ASCII capital into its small letter ('A' 0x41 into 0x61),
            // so both cases are read.
            const char lower = static_cast<char>(digit | 0x20);
            if (digit >= '0' && digit <= '9') {
                value = value * 16 + (digit - '0');
            } else if (lower >= 'a' && lower <= 'f') {
                value = value * 16 + (lower - 'a' + 10);
            } else {
                return false;
            }
        }
        channels[c] = static_cast<float>(value) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2]};
    return true;
}

// Checks one part beyond what the field reader checks; false after recording the fault.
class PartCheck {
public:
    PartCheck(FieldReader& reader, std::string where) : _reader(reader), _where(std::move(where)) {}

    // Works on the JSON object, since the filled-in part no longer tells a written key from a
    // default. A "bevel" on a Sphere is thus a fault, not silently ignored.
    bool Keys(const ModelPart& part, const nlohmann::json& object) {
        const std::vector<std::string_view> own = ShapeKeys(part.shape);
        for (const auto& [key, value] : object.items()) {
            const bool common =
                std::find(COMMON_KEYS.begin(), COMMON_KEYS.end(), key) != COMMON_KEYS.end();
            if (!common && std::find(own.begin(), own.end(), key) == own.end()) {
                return Fail(key, "a " + std::string(ShapeName(part.shape)) + " part has no \"" +
                                     key + "\"");
            }
        }
        return true;
    }

    bool Values(const ModelPart& part) {
        // A bevel or radius takes its share from both ends of a side, so half the shortest side is
        // the limit: a size of 2 by 1 by 0.4 allows 0.2.
        const float smallest = std::min({part.size.x, part.size.y, part.size.z});
        // The chain stops at the first fault. Scale is tested by magnitude because a negative one
        // mirrors the part, while 0 would leave the merger's normal matrix without an inverse. The
        // ranges are tested whatever the shape, so the defaults of unwritten fields must fit them
        // too.
        return Positive("size", smallest) && Positive("scale", std::abs(part.scale.x)) &&
               Positive("scale", std::abs(part.scale.y)) &&
               Positive("scale", std::abs(part.scale.z)) &&
               Within("bevel", part.bevel, 0.0f, 0.5f * smallest) &&
               Within("radius", part.radius, 0.0f, 0.5f * smallest) &&
               Within("steps", static_cast<float>(part.steps), 1.0f,
                      ShapeBuilder::MAX_ROUND_STEPS) &&
               Within("segments", static_cast<float>(part.segments), ShapeBuilder::MIN_SEGMENTS,
                      ShapeBuilder::MAX_SEGMENTS) &&
               Within("top", part.top, 0.0f, 1.0f) && Within("fade", part.fade, 0.0f, 1.0f) &&
               Color("color", part.color) && Color("fadeColor", part.fadeColor) && Shape(part);
    }

private:
    bool Shape(const ModelPart& part) {
        switch (part.shape) {
            case ModelShape::Extrusion:
                return Outline(part.outline);
            case ModelShape::Lathe:
                return Profile(part.profile);
            case ModelShape::Model:
                return !part.model.empty() || Fail("model", "a Model part names a model file");
            default:
                return true;
        }
    }

    bool Outline(const std::vector<Vec2>& outline) {
        if (outline.size() < 3 || outline.size() > ModelFile::MAX_OUTLINE_POINTS) {
            return Fail("outline", "an outline has 3 to " +
                                       std::to_string(ModelFile::MAX_OUTLINE_POINTS) + " points");
        }
        // Points may be listed either way round; the copy is turned to a positive area before
        // triangulating. The triangles are thrown away here, as just their existence matters.
        std::vector<Vec2> ring = outline;
        if (ShapeBuilder::SignedArea(ring) < 0.0f) {
            std::reverse(ring.begin(), ring.end());
        }
        return !PolygonTriangulator::Triangulate(ring).empty() ||
               Fail("outline", "the outline crosses itself or has no area");
    }

    bool Profile(const std::vector<Vec2>& profile) {
        if (profile.size() < 2 || profile.size() > ModelFile::MAX_OUTLINE_POINTS) {
            return Fail("profile", "a profile has 2 to " +
                                       std::to_string(ModelFile::MAX_OUTLINE_POINTS) + " points");
        }
        for (const Vec2 p : profile) {
            // Written as a negated comparison so that a NaN radius is refused as well.
            if (!(p.x >= 0.0f)) {
                return Fail("profile", "a profile's radii are 0 or more");
            }
        }
        return true;
    }

    bool Positive(std::string_view key, float value) {
        return value > 0.0f || Fail(key, "must be more than 0");
    }

    bool Within(std::string_view key, float value, float low, float high) {
        // NaN fails both comparisons and so counts as out of range.
        return (value >= low && value <= high) ||
               Fail(key, "must be from " + Number(low) + " to " + Number(high));
    }

    bool Color(std::string_view key, const std::string& text) {
        Vec3 ignored;
        return ParseHexColor(text, ignored) || Fail(key, "a colour is written \"#RRGGBB\"");
    }

    // Trims the six decimals of to_string: "0.500000" becomes "0.5", and "10.000000" becomes "10."
    // and then "10". The zeros go first, up to the point, which protects those of the whole
    // number.
    static std::string Number(float value) {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
        return text;
    }

    // Returns the reader's false, which lets the checks above be written as a condition or a Fail.
    bool Fail(std::string_view key, std::string_view fault) {
        std::string path = _where;
        FieldReader::AppendKey(path, key);
        return _reader.Fail(path, fault);
    }

    FieldReader& _reader;
    std::string _where;
};

// Expects a part that passed PartCheck. A Cylinder is a Frustum whose top is as wide as its base,
// and an Extrusion takes just the x of its size. A Model gives an empty mesh, as MergePart gets
// its mesh from the include.
Mesh ShapeOf(const ModelPart& part) {
    switch (part.shape) {
        case ModelShape::Box:
            return ShapeBuilder::BevelledBox(part.size, part.bevel);
        case ModelShape::RoundedBox:
            return ShapeBuilder::RoundedBox(part.size, part.radius, part.steps);
        case ModelShape::Wedge:
            return ShapeBuilder::Wedge(part.size, part.top);
        case ModelShape::Cylinder:
            return ShapeBuilder::Frustum(part.size, 1.0f, part.segments, part.smooth);
        case ModelShape::Cone:
            return ShapeBuilder::Frustum(part.size, part.top, part.segments, part.smooth);
        case ModelShape::Sphere:
            return ShapeBuilder::Sphere(part.size, part.segments);
        case ModelShape::Extrusion:
            return ShapeBuilder::Extrusion(part.outline, part.size.x, part.bevel);
        case ModelShape::Lathe:
            return ShapeBuilder::Lathe(part.profile, part.segments, part.smooth);
        case ModelShape::Model:
            break;
    }
    return Mesh{};
}

// Applied right to left: scale, rotate, move. Unrotated, the point (1, 0, 0) with scale 2 and
// position (0, 3, 0) lands on (2, 3, 0).
Mat4 PartTransform(const ModelPart& part) {
    return glm::translate(Mat4(1.0f), part.position) * glm::mat4_cast(part.rotation) *
           glm::scale(Mat4(1.0f), part.scale);
}

// The box of `bounds`, the stand-in of a part in the model's shadow.
Mesh BoxAround(const Bounds& bounds) {
    Mesh box = ProceduralMesh::Box();
    for (Vec3& p : box.positions) {
        // With a centre of 2 and a size of 4 along x, the unit box's corners at -0.5 and 0.5 go to
        // 0 and 4.
        p = bounds.Center() + p * bounds.Size();
    }
    box.RecalculateBounds();
    return box;
}

// The merged model and the coarser one that casts its shadow.
struct Merged {
    // Both receive the same parts with the same placement and paint, so the shadow lines up with
    // the model.
    MeshMerger mesh;
    MeshMerger shadow;
};

// Merges `part` (and its mirror image) into `merged`; false with the reader's fault when an
// included model cannot be served.
bool MergePart(const ModelPart& part, std::string_view where, const ModelFile::Include& include,
               FieldReader& reader, Merged& merged) {
    MeshMerger::Paint paint;
    // The results can be ignored because PartCheck has already refused colours that do not parse.
    ParseHexColor(part.color, paint.tint);
    ParseHexColor(part.fadeColor, paint.fadeTo);
    paint.fade = part.fade;
    std::shared_ptr<const Mesh> included;
    Mesh built;
    if (part.shape == ModelShape::Model) {
        std::string fault;
        included = include(part.model, fault);
        if (!fault.empty()) {
            return reader.Fail(std::string(where) + "/model", fault);
        }
    } else {
        built = ShapeOf(part);
    }
    // An included mesh is used in place, not copied; `included` keeps it alive until it has been
    // added.
    const Mesh& mesh = included != nullptr ? *included : built;
    const size_t copies = part.mirror ? 2 : 1;
    // Tested before anything is appended and with the mirror image counted: a mirrored part of 12
    // triangles needs room for 24. Included models count in full.
    if (merged.mesh.TriangleCount() + copies * mesh.TriangleCount() > ModelFile::MAX_TRIANGLES) {
        return reader.Fail(
            where, "the model passes " + std::to_string(ModelFile::MAX_TRIANGLES) + " triangles");
    }
    // Without this an empty mesh would still put a box into the shadow.
    if (mesh.Empty()) {
        return true;
    }
    // An included model with a proxy casts that; other parts cast the box around them. The box is
    // taken before the transform, so it turns with the part.
    const Mesh box = mesh.shadowProxy != nullptr ? Mesh{} : BoxAround(mesh.bounds);
    const Mesh& shadow = mesh.shadowProxy != nullptr ? *mesh.shadowProxy : box;
    const Mat4 transform = PartTransform(part);
    const Mat4 mirror = glm::scale(Mat4(1.0f), Vec3(-1.0f, 1.0f, 1.0f));
    for (size_t copy = 0; copy < copies; ++copy) {
        // The mirror stands on the left and so acts last, across the model's x = 0 plane rather
        // than the part's own middle: a part at x = 2 gets its twin at x = -2.
        const Mat4 placed = copy == 0 ? transform : mirror * transform;
        merged.mesh.Add(mesh, placed, paint);
        merged.shadow.Add(shadow, placed, paint);
    }
    return true;
}

// The model with its shadow proxy, when that is coarser.
Mesh WithShadow(Merged& merged) {
    Mesh mesh = merged.mesh.Take();
    Mesh shadow = merged.shadow.Take();
    // With equal counts the proxy would save nothing and is dropped. A model that includes this
    // one then uses a box for its shadow.
    if (shadow.TriangleCount() < mesh.TriangleCount()) {
        shadow.name = mesh.name + " (shadow)";
        mesh.shadowProxy = std::make_shared<const Mesh>(std::move(shadow));
    }
    return mesh;
}

bool ReadDocument(std::string_view text, FieldReader& reader, ModelDocument& document) {
    nlohmann::json json;
    JsonReader::Fault fault;
    if (!JsonReader::Parse(text, json, fault)) {
        return reader.Fail(fault.path, fault.what);
    }
    // Counted on the raw JSON, before the reader makes a ModelPart of each entry. Other types are
    // left for the reader to judge.
    if (json.is_object() && json.contains("parts") && json["parts"].is_array() &&
        json["parts"].size() > ModelFile::MAX_PARTS) {
        return reader.Fail(
            "/parts", "a model has at most " + std::to_string(ModelFile::MAX_PARTS) + " parts");
    }
    if (!reader.Read(json, "", document)) {
        return false;
    }
    for (size_t i = 0; i < document.parts.size(); ++i) {
        std::string where = "/parts";
        FieldReader::AppendIndex(where, i);
        PartCheck check(reader, where);
        // Both sides use the same index, which relies on the reader keeping one part for each
        // entry, in order. Keys goes first, so a misplaced key is reported ahead of a bad value.
        if (!check.Keys(document.parts[i], json["parts"][i]) || !check.Values(document.parts[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Keeps its state in locals, so an include may build another model in the middle of this one, as
// MeshLibrary's does. On success `fault` is not written, so a caller that tests it must pass it in
// empty.
Mesh ModelFile::Build(std::string_view text, std::string_view file, const Include& include,
                      std::string& fault) {
    FieldReader reader{std::string(file), nullptr};
    reader.SetKeyWord("key");
    ModelDocument document;
    Merged merged{MeshMerger{std::string(file)}, MeshMerger{std::string(file)}};
    if (ReadDocument(text, reader, document)) {
        for (size_t i = 0; i < document.parts.size(); ++i) {
            std::string where = "/parts";
            FieldReader::AppendIndex(where, i);
            if (!MergePart(document.parts[i], where, include, reader, merged)) {
                break;
            }
        }
    }
    // Covers both reading and merging. One bad part gives up the whole model, including parts
    // merged before it.
    if (!reader.Ok()) {
        fault = reader.Error();
        Mesh empty;
        empty.name = std::string(file);
        return empty;
    }
    return WithShadow(merged);
}

}  // namespace engine
