// ObjParser: a line-by-line reader that gathers the OBJ's separate position/UV/normal lists and
// its faces, then builds one vertex per distinct corner (and per normal it needs computed).
#include "engine/render/obj_parser.h"

#include <locale.h>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/text_escape.h"

namespace engine {

namespace {

// `v` scaled to unit length, or zero when it has no direction. Worked in double precision: a
// file normal far shorter than any float cut-off (1e-20) still has one, and so has a sum of face
// areas past the float range (corners near the float limit).
Vec3 UnitOrZero(const glm::dvec3& v) {
    const double length = glm::length(v);
    if (!(length > 0.0) || !std::isfinite(length)) {
        return Vec3(0.0f);
    }
    return Vec3(v / length);
}

struct Corner {
    int position = -1;  // indices into the file's lists, from 0
    int uv = -1;
    int normal = -1;
};

// What makes a mesh vertex distinct: the file's position, UV and normal, and the normal group
// it is lit with (see Build).
struct VertexKey {
    int position = -1;
    int uv = -1;
    int normal = -1;
    int normalGroup = -1;

    bool operator==(const VertexKey&) const = default;
};

struct VertexKeyHash {
    size_t operator()(const VertexKey& key) const {
        // The fields are small indices: mixed by odd multipliers, spread by the top bits.
        const uint64_t mixed =
            (static_cast<uint64_t>(static_cast<uint32_t>(key.position)) * 0x9E3779B97F4A7C15ull) ^
            (static_cast<uint64_t>(static_cast<uint32_t>(key.uv)) * 0xC2B2AE3D27D4EB4Full) ^
            (static_cast<uint64_t>(static_cast<uint32_t>(key.normal)) * 0x165667B19E3779F9ull) ^
            (static_cast<uint64_t>(static_cast<uint32_t>(key.normalGroup)) * 0xD6E8FEB86659FD93ull);
        return static_cast<size_t>(mixed ^ (mixed >> 29));
    }
};

struct Face {
    size_t firstCorner = 0;
    size_t cornerCount = 0;
    int smoothingGroup = 0;  // 0: flat
};

// Reads a whole token as a decimal number, with '.' as the decimal point whatever the process's
// locale, and accepts what std::from_chars accepts (no sign '+', no hexadecimal). Where the
// standard library has a floating-point from_chars it reads the token (several times faster
// than strtof: a level's scenery is read each time the level is set up); the others, and
// numbers past the float range (which from_chars refuses), take strtof with the C locale in
// force, which gives infinity or zero for those.
bool ParseFloat(std::string_view token, float& value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto [last, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (ec == std::errc()) {
        return last == token.data() + token.size();
    }
    if (ec != std::errc::result_out_of_range) {
        return false;
    }
#endif
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    char text[64];
    if (token.empty() || token.size() >= sizeof text || token.front() == '+' ||
        token.find_first_of("xX") != std::string_view::npos) {
        return false;
    }
    token.copy(text, token.size());
    text[token.size()] = '\0';
    char* end = nullptr;
    const locale_t previous = uselocale(cLocale);
    value = std::strtof(text, &end);
    uselocale(previous);
    return end == text + token.size();
}

// Splits a line into whitespace-separated tokens (into a reused vector).
void Tokenise(std::string_view line, std::vector<std::string_view>& out) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        if (i > start) {
            out.push_back(line.substr(start, i - start));
        }
    }
}

class Reader {
public:
    explicit Reader(std::string_view file) : _file(file) {}

    ObjParser::Result Run(std::string_view text) {
        std::vector<std::string_view> tokens;
        size_t start = 0;
        while (start < text.size() && Ok()) {
            ++_line;
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) {
                end = text.size();
            }
            std::string_view line = text.substr(start, end - start);
            start = end + 1;
            if (const size_t hash = line.find('#'); hash != std::string_view::npos) {
                line = line.substr(0, hash);
            }
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            Tokenise(line, tokens);
            if (!tokens.empty()) {
                Statement(tokens);
            }
        }
        ObjParser::Result result;
        result.mesh.name = std::string(_file);
        if (Ok() && _faces.empty()) {
            _line = 0;
            Fail("has no faces");
        }
        if (!Ok()) {
            result.error = std::move(_error);
            return result;
        }
        Build(result.mesh);
        return result;
    }

private:
    bool Ok() const { return _error.empty(); }

    // Escaped, as the tokens it echoes may hold any bytes.
    void Fail(std::string_view fault) {
        if (!Ok()) {
            return;
        }
        _error = TextEscape::Printable(_file);
        if (_line > 0) {
            _error += ":" + std::to_string(_line);
        }
        _error += ": ";
        _error += TextEscape::Printable(fault);
    }

    void Statement(const std::vector<std::string_view>& t) {
        const std::string_view kind = t[0];
        if (kind == "v") {
            Vec3 p;
            if (Numbers(t, 3, 3, &p.x)) {
                _positions.push_back(p);
            }
        } else if (kind == "vn") {
            Vec3 n;
            if (Numbers(t, 3, 3, &n.x)) {
                _normals.push_back(n);
            }
        } else if (kind == "vt") {
            Vec2 uv(0.0f);
            if (Numbers(t, 1, 2, &uv.x)) {
                _uvs.push_back(uv);
            }
        } else if (kind == "f") {
            FaceStatement(t);
        } else if (kind == "s") {
            if (t.size() < 2 || t[1] == "off") {
                _smoothingGroup = 0;
            } else {
                int group = 1;
                const auto [end, ec] =
                    std::from_chars(t[1].data(), t[1].data() + t[1].size(), group);
                // A named group (not a number) is still a smoothing group.
                _smoothingGroup =
                    (ec == std::errc() && end == t[1].data() + t[1].size()) ? group : 1;
            }
        }
        // Everything else (objects, groups, materials, lines, free-form geometry) has no effect on
        // the triangle mesh.
    }

    // Reads at least `required` and at most `wanted` numbers after the keyword into `out`.
    bool Numbers(const std::vector<std::string_view>& t, size_t required, size_t wanted,
                 float* out) {
        if (t.size() - 1 < required) {
            Fail("'" + std::string(t[0]) + "' needs " + std::to_string(required) +
                 " numbers, found " + std::to_string(t.size() - 1));
            return false;
        }
        for (size_t i = 0; i < wanted && i + 1 < t.size(); ++i) {
            const std::string_view token = t[i + 1];
            float value = 0.0f;
            if (!ParseFloat(token, value) || !std::isfinite(value)) {
                Fail("expected a number, found '" + std::string(token) + "'");
                return false;
            }
            out[i] = value;
        }
        return true;
    }

    // One index of a corner: 1-based from the start, or negative from the latest element.
    bool Index(std::string_view token, std::string_view corner, size_t count, const char* what,
               int& out) {
        int value = 0;
        const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
        if (ec != std::errc() || end != token.data() + token.size() || value == 0) {
            Fail("bad face corner '" + std::string(corner) + "': '" + std::string(token) +
                 "' is not a " + what + " index (1-based, or negative to count back)");
            return false;
        }
        const long long resolved = value > 0 ? value - 1LL : static_cast<long long>(count) + value;
        if (resolved < 0 || resolved >= static_cast<long long>(count)) {
            Fail("face corner '" + std::string(corner) + "' refers to " + what + " " +
                 std::string(token) + " but " + std::to_string(count) + " " + what +
                 (count == 1 ? " is" : "s are") + " defined before it");
            return false;
        }
        out = static_cast<int>(resolved);
        return true;
    }

    void FaceStatement(const std::vector<std::string_view>& t) {
        if (t.size() < 4) {
            Fail("a face needs at least 3 corners, found " + std::to_string(t.size() - 1));
            return;
        }
        Face face;
        face.firstCorner = _corners.size();
        face.cornerCount = t.size() - 1;
        face.smoothingGroup = _smoothingGroup;
        for (size_t i = 1; i < t.size(); ++i) {
            const std::string_view token = t[i];
            Corner corner;
            const size_t slash1 = token.find('/');
            const std::string_view p = token.substr(0, slash1);
            if (!Index(p, token, _positions.size(), "position", corner.position)) {
                return;
            }
            if (slash1 != std::string_view::npos) {
                const std::string_view rest = token.substr(slash1 + 1);
                const size_t slash2 = rest.find('/');
                const std::string_view uv = rest.substr(0, slash2);
                if (!uv.empty() && !Index(uv, token, _uvs.size(), "UV", corner.uv)) {
                    return;
                }
                if (slash2 != std::string_view::npos &&
                    !Index(rest.substr(slash2 + 1), token, _normals.size(), "normal",
                           corner.normal)) {
                    return;
                }
            }
            _corners.push_back(corner);
        }
        _faces.push_back(face);
    }

    void Build(Mesh& mesh) {
        // Computed normals are summed per "normal group": one per flat face, one per position in
        // each smoothing group. A vertex with -1 takes its normal from the file.
        std::vector<glm::dvec3> sums;
        // (position, group) -> sum, keyed as a vertex of that position in that group.
        std::unordered_map<VertexKey, int, VertexKeyHash> smoothSums;
        std::vector<int> vertexSum;
        std::unordered_map<VertexKey, uint32_t, VertexKeyHash> vertices;
        vertices.reserve(_corners.size());
        std::vector<uint32_t> faceVertices;

        for (const Face& face : _faces) {
            bool fileNormals = true;
            for (size_t i = 0; i < face.cornerCount; ++i) {
                fileNormals = fileNormals && _corners[face.firstCorner + i].normal >= 0;
            }
            int flatSum = -1;
            if (!fileNormals && face.smoothingGroup == 0) {
                flatSum = static_cast<int>(sums.size());
                sums.emplace_back(0.0);
            }
            faceVertices.clear();
            for (size_t i = 0; i < face.cornerCount; ++i) {
                const Corner& c = _corners[face.firstCorner + i];
                int sum = -1;
                if (!fileNormals) {
                    if (flatSum >= 0) {
                        sum = flatSum;
                    } else {
                        const auto [it, added] = smoothSums.try_emplace(
                            VertexKey{c.position, -1, -1, face.smoothingGroup},
                            static_cast<int>(sums.size()));
                        if (added) {
                            sums.emplace_back(0.0);
                        }
                        sum = it->second;
                    }
                }
                const VertexKey key{c.position, c.uv, fileNormals ? c.normal : -1, sum};
                const auto [it, added] =
                    vertices.try_emplace(key, static_cast<uint32_t>(mesh.positions.size()));
                if (added) {
                    mesh.positions.push_back(_positions[c.position]);
                    mesh.uvs.push_back(c.uv >= 0 ? _uvs[c.uv] : Vec2(0.0f));
                    mesh.normals.push_back(fileNormals ? UnitOrZero(_normals[c.normal])
                                                       : Vec3(0.0f));
                    vertexSum.push_back(sum);
                }
                faceVertices.push_back(it->second);
            }
            for (size_t i = 1; i + 1 < faceVertices.size(); ++i) {
                const uint32_t a = faceVertices[0], b = faceVertices[i], c = faceVertices[i + 1];
                mesh.indices.insert(mesh.indices.end(), {a, b, c});
                // In double: the edges and their cross product overflow a float for corners
                // near its limit.
                const glm::dvec3 corner(mesh.positions[a]);
                const glm::dvec3 area = glm::cross(glm::dvec3(mesh.positions[b]) - corner,
                                                   glm::dvec3(mesh.positions[c]) - corner);
                for (const uint32_t v : {a, b, c}) {
                    if (vertexSum[v] >= 0) {
                        sums[vertexSum[v]] += area;
                    }
                }
            }
        }
        for (size_t v = 0; v < mesh.normals.size(); ++v) {
            Vec3& n = mesh.normals[v];
            if (vertexSum[v] >= 0) {
                n = UnitOrZero(sums[vertexSum[v]]);
            }
            // A zero normal (a zero vector in the file, or only degenerate faces) would light as
            // black or NaN: give it some unit direction instead.
            if (n == Vec3(0.0f)) {
                n = VEC3_UP;
            }
        }
        mesh.RecalculateBounds();
    }

    std::string_view _file;
    size_t _line = 0;
    std::string _error;
    std::vector<Vec3> _positions;
    std::vector<Vec3> _normals;
    std::vector<Vec2> _uvs;
    std::vector<Corner> _corners;
    std::vector<Face> _faces;
    int _smoothingGroup = 0;
};

}  // namespace

ObjParser::Result ObjParser::Parse(std::string_view text, std::string_view file) {
    return Reader(file).Run(text);
}

}  // namespace engine
