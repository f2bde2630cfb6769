// Template prototypes: path checks, the cache, and cycle detection.
#include "engine/data/template_library.h"

#include <algorithm>
#include <cassert>
#include <system_error>

#include "engine/core/log.h"
#include "engine/data/scene_loader.h"
#include "engine/scene/scene_node.h"

namespace engine {
namespace {

std::filesystem::path CanonicalRoot(const std::filesystem::path& root) {
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(root, error);
    if (error) {
        canonical = std::filesystem::absolute(root, error).lexically_normal();
    }
    // A trailing separator would show up as an empty last element and spoil prefix tests.
    if (canonical.has_relative_path() && canonical.filename().empty()) {
        canonical = canonical.parent_path();
    }
    return canonical;
}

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

TemplateLibrary::~TemplateLibrary() = default;

bool TemplateLibrary::CheckPath(std::string_view path, std::string& normalised,
                                std::string& error) const {
    const std::string quoted = "template path \"" + std::string(path) + "\"";
    if (path.empty()) {
        error = "empty template path";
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
    for (const auto& part : relative) {
        if (part == "..") {
            error = quoted + " leaves the assets folder (\"..\" is not allowed)";
            return false;
        }
    }
    const std::filesystem::path lexical = relative.lexically_normal();
    if (lexical.empty() || lexical == "." || lexical.filename().empty()) {
        error = quoted + " does not name a file";
        return false;
    }
    // Links inside the assets folder may point anywhere; what counts is where the file really is.
    std::error_code failure;
    const std::filesystem::path real = std::filesystem::weakly_canonical(_root / lexical, failure);
    if (failure) {
        error = quoted + " cannot be resolved: " + failure.message();
        return false;
    }
    if (!StartsWith(real, _root)) {
        error = quoted + " leads outside the assets folder (to " + real.string() + ")";
        return false;
    }
    normalised = lexical.generic_string();
    return true;
}

const SceneNode* TemplateLibrary::Get(std::string_view path, std::string& error) {
    std::string normalised;
    if (!CheckPath(path, normalised, error)) {
        return nullptr;
    }
    if (auto found = _prototypes.find(normalised); found != _prototypes.end()) {
        return found->second.get();
    }
    if (auto loading = std::find(_loading.begin(), _loading.end(), normalised);
        loading != _loading.end()) {
        error = "template cycle: ";
        for (auto it = loading; it != _loading.end(); ++it) {
            error.append(*it).append(" -> ");
        }
        error.append(normalised);
        return nullptr;
    }
    _loading.push_back(normalised);
    SceneLoader loader(_registry, *this);
    std::unique_ptr<SceneNode> prototype =
        loader.LoadTemplate(_root / normalised, normalised, error);
    _loading.pop_back();
    if (prototype == nullptr) {
        return nullptr;
    }
    const SceneNode* loaded = prototype.get();
    _prototypes.emplace(std::move(normalised), std::move(prototype));
    return loaded;
}

const SceneNode* TemplateLibrary::Get(std::string_view path) {
    std::string error;
    const SceneNode* prototype = Get(path, error);
    if (prototype == nullptr) {
        Log::Error(error);
    }
    return prototype;
}

std::string_view TemplateLibrary::PathOf(const SceneNode& node) const {
    for (const auto& [path, prototype] : _prototypes) {
        if (prototype.get() == &node) {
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
