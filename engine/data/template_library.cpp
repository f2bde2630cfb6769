// Template prototypes: path checks, the cache, and cycle detection.
#include "engine/data/template_library.h"

#include <algorithm>
#include <cassert>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/text_escape.h"
#include "engine/data/data_limits.h"
#include "engine/data/scene_loader.h"
#include "engine/scene/scene_node.h"

namespace engine {
namespace {

// Resolves links in the part of the path that exists, so the folder itself need not exist yet.
// CheckPath compares fully resolved paths with this result, so both sides must have the same form.
std::filesystem::path CanonicalRoot(const std::filesystem::path& root) {
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(root, error);
    if (error) {
        canonical = std::filesystem::absolute(root, error).lexically_normal();
    }
    // A trailing separator would show up as an empty last element and spoil prefix tests.
    if (canonical.has_relative_path() && canonical.filename().empty()) {
        // "/data/assets/" becomes "/data/assets" here; a bare "/" has no relative path and is kept
        // as it is.
        canonical = canonical.parent_path();
    }
    return canonical;
}

// The cast matters where char is signed: bytes of 0x80 and up, as in UTF-8 text, would be negative
// there and count as control characters.
bool IsControl(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
}

// The templates of a chain, its middle left out when it is long.
std::string Chain(const std::vector<std::string>& loading, size_t from, const std::string& last) {
    constexpr size_t SHOWN_AT_EACH_END = 3;
    std::string chain;
    for (size_t i = from; i < loading.size(); ++i) {
        const size_t fromEnd = loading.size() - i;
        // With ten templates from index 0, the first three are shown; at i = 3 seven remain, so
        // "(4 more)" is written and i becomes 6, which the loop's increment turns into 7, the
        // first of the last three. With six templates nothing is left out.
        if (i - from == SHOWN_AT_EACH_END && fromEnd > SHOWN_AT_EACH_END) {
            chain.append("... (" + std::to_string(fromEnd - SHOWN_AT_EACH_END) + " more) -> ");
            i = loading.size() - SHOWN_AT_EACH_END - 1;
            continue;
        }
        chain.append(loading[i]).append(" -> ");
    }
    return TextEscape::Printable(chain.append(last));
}

// Compares whole path elements, not characters, so "/data/assets2/a.json" does not count as lying
// under "/data/assets".
bool StartsWith(const std::filesystem::path& path, const std::filesystem::path& prefix) {
    auto [prefixEnd, pathEnd] =
        std::mismatch(prefix.begin(), prefix.end(), path.begin(), path.end());
    (void)pathEnd;
    return prefixEnd == prefix.end();
}

}  // namespace

TemplateLibrary::TemplateLibrary(const std::filesystem::path& assetsRoot,
                                 const ComponentRegistry& registry)
    : _root(CanonicalRoot(assetsRoot)), _registry(registry) {}

// Defined here because destroying the prototypes needs the complete SceneNode, which the header
// only declares.
TemplateLibrary::~TemplateLibrary() = default;

bool TemplateLibrary::CheckPath(std::string_view path, std::string& normalised,
                                std::string& error) const {
    const std::string quoted = "template path \"" + TextEscape::Printable(path) + "\"";
    if (path.empty()) {
        error = "empty template path";
        return false;
    }
    if (std::any_of(path.begin(), path.end(), IsControl)) {
        error = quoted + " contains a control character";
        return false;
    }
    if (path.find('\\') != std::string_view::npos) {
        error = quoted + " contains a backslash; paths use '/'";
        return false;
    }
    const std::filesystem::path relative(path);
    if (relative.has_root_path()) {
        error = quoted + " is absolute; template paths are relative to the assets folder";
        return false;
    }
    // This must look at the path as written: normalising first would fold "a/../b.json" into
    // "b.json" and hide the "..".
    for (const auto& part : relative) {
        if (part == "..") {
            error = quoted + " leaves the assets folder (\"..\" is not allowed)";
            return false;
        }
    }
    const std::filesystem::path lexical = relative.lexically_normal();
    // "templates/" ends in an empty element and "./" normalises to ".", so both are refused as
    // folders.
    if (lexical.empty() || lexical == "." || lexical.filename().empty()) {
        error = quoted + " does not name a file";
        return false;
    }
    // Links inside the assets folder may point anywhere; what counts is where the file really is.
    std::error_code failure;
    // A file that does not exist still resolves, so success here does not mean that it can be
    // loaded.
    const std::filesystem::path real = std::filesystem::weakly_canonical(_root / lexical, failure);
    if (failure) {
        error = quoted + " cannot be resolved: " + failure.message();
        return false;
    }
    if (!StartsWith(real, _root)) {
        error = quoted + " leads outside the assets folder (to " +
                TextEscape::Printable(real.string()) + ")";
        return false;
    }
    // The key comes from the lexical path, not the resolved one: "templates/./car.json" and
    // "templates//car.json" share one prototype, while a link and its target get one each.
    normalised = lexical.generic_string();
    return true;
}

const SceneNode* TemplateLibrary::Get(std::string_view path, std::string& error) {
    // Each outside call starts a fresh budget at root level; the copy size is of use only to
    // loaders and is dropped.
    LoadBudget budget;
    CopySize size;
    return Get(path, 1, budget, size, error);
}

const SceneNode* TemplateLibrary::Get(std::string_view path) {
    std::string error;
    const SceneNode* prototype = Get(path, error);
    if (prototype == nullptr) {
        Log::Error(error);
    }
    return prototype;
}

std::string TemplateLibrary::NestingFault(const std::string& normalised) const {
    if (auto loading = std::find(_loading.begin(), _loading.end(), normalised);
        loading != _loading.end()) {
        return "template cycle: " +
               Chain(_loading, static_cast<size_t>(loading - _loading.begin()), normalised);
    }
    // `_loading` does not yet hold `normalised`, so a size equal to the limit means this load
    // would be one too deep.
    if (_loading.size() >= DataLimits::MAX_TEMPLATE_DEPTH) {
        return "templates load inside one another more than " +
               std::to_string(DataLimits::MAX_TEMPLATE_DEPTH) +
               " deep: " + Chain(_loading, 0, normalised);
    }
    return {};
}

// The loader receives this library, so nested templates can come back through here while outer
// ones are still on `_loading`. A failed load is not cached, so the next request tries again.
const SceneNode* TemplateLibrary::Get(std::string_view path, size_t level, LoadBudget& budget,
                                      CopySize& size, std::string& error) {
    std::string normalised;
    if (!CheckPath(path, normalised, error)) {
        return nullptr;
    }
    if (auto found = _prototypes.find(normalised); found != _prototypes.end()) {
        // A cached template charges nothing to `budget` and is not checked against `level`; the
        // caller has `size` to account for the copy.
        size = found->second.size;
        return found->second.root.get();
    }
    if (error = NestingFault(normalised); !error.empty()) {
        return nullptr;
    }
    // LoadTemplate turns every fault, exceptions too, into `error`: the chain is always undone.
    _loading.push_back(normalised);
    SceneLoader loader(_registry, *this);
    std::unique_ptr<SceneNode> prototype =
        loader.LoadTemplate(_root, normalised, level, budget, size, error);
    _loading.pop_back();
    if (prototype == nullptr) {
        return nullptr;
    }
    const SceneNode* loaded = prototype.get();
    // Stored only once fully loaded, so a template that refers to itself misses the cache and is
    // caught by NestingFault. Moving the unique_ptr leaves the node where it is, so `loaded` stays
    // valid.
    _prototypes.emplace(std::move(normalised), Prototype{std::move(prototype), size});
    return loaded;
}

// Matches by address over the whole cache, so a node below a prototype's root gives an empty
// result. The view points into the map's key and lasts until Clear or destruction.
std::string_view TemplateLibrary::PathOf(const SceneNode& node) const {
    for (const auto& [path, prototype] : _prototypes) {
        if (prototype.root.get() == &node) {
            return path;
        }
    }
    return {};
}

void TemplateLibrary::Clear() {
    assert(_loading.empty() && "TemplateLibrary::Clear: a template is loading");
    _prototypes.clear();
}

}  // namespace engine
