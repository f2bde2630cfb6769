/*
 * Turns amounts into text and drives the TextAnimation on the label's own node. Scramble adds that
 * component when it is absent and reuses it afterwards, while StopScramble adds nothing and leaves
 * a label without one alone.
 */
#include "game/ui/money_text.h"

#include "engine/scene/scene_node.h"
#include "engine/ui/text_animation.h"

namespace game {

std::string MoneyText::Format(int64_t amount) {
    return "$" + std::to_string(amount);
}

void MoneyText::Scramble(engine::TextLabel& label, int64_t amount, float seconds) {
    engine::SceneNode& node = label.Node();
    auto* animation = node.GetComponent<engine::TextAnimation>();
    if (animation == nullptr) {
        animation = &node.AddComponent<engine::TextAnimation>();
    }
    label.SetRichText(true);
    animation->Scramble(Format(amount), seconds);
}

void MoneyText::StopScramble(engine::TextLabel& label) {
    if (auto* animation = label.Node().GetComponent<engine::TextAnimation>()) {
        animation->Stop();
    }
}

}  // namespace game
