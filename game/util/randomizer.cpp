// Randomizer: each roll reseeds the shared generator from a new Guid; see randomizer.h.
#include "game/util/randomizer.h"

#include "engine/core/guid.h"
#include "engine/core/random.h"

namespace game {
namespace {

engine::Random& Generator() {
    return engine::Random::Shared();
}

}  // namespace

void Randomizer::InitRandomSeed() {
    Generator().Seed(engine::Guid::New().HashCode());
}

float Randomizer::GetRandomNumber(float min, float max) {
    InitRandomSeed();
    return Generator().Range(min, max);
}

int Randomizer::GetRandomNumber(int min, int max) {
    InitRandomSeed();
    return Generator().Range(min, max);
}

float Randomizer::GetRandomNumber(std::pair<float, float> range) {
    return GetRandomNumber(range.first, range.second);
}

bool Randomizer::GetRandomDecision(float percentChance) {
    InitRandomSeed();
    return Generator().Value() <= percentChance;
}

bool Randomizer::GetRandomDecision() {
    InitRandomSeed();
    return Generator().Range(0, 2) == 0;
}

engine::Vec3 Randomizer::GetRadnomPositionInCircle(engine::Vec3 center, float radius) {
    InitRandomSeed();
    const engine::Vec2 first = Generator().InsideUnitCircle();
    const engine::Vec2 second = Generator().InsideUnitCircle();
    return {center.x + first.x * radius, center.y, center.z + second.y * radius};
}

engine::Vec3 Randomizer::GetRadnomPositionInBox(const engine::Bounds& box) {
    // The leading reseed draws nothing itself but moves the Guid sequence on; it is kept so a
    // seeded run gives the same boxes as before.
    InitRandomSeed();
    const float x = GetRandomNumber(box.min.x, box.max.x);
    const float z = GetRandomNumber(box.min.z, box.max.z);
    return {x, 0.0f, z};
}

}  // namespace game
