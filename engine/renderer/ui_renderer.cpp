#include "engine/renderer/ui_renderer.h"

namespace engine {

// Placeholder until the UI drawing lands: draws nothing.
struct UiRenderer::Impl {};

UiRenderer::UiRenderer() = default;
UiRenderer::~UiRenderer() = default;

bool UiRenderer::Initialize(const std::filesystem::path&, std::string&) { return true; }

int UiRenderer::Draw(const Scene&, int, int, const Mat4&, Vec3) { return 0; }

}  // namespace engine
