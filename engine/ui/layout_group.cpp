// LayoutGroup: measuring and arranging a row or a column of children.
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/scene/scene_node.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// The child's RectTransform when the child takes part in its group's layout.
RectTransform* LaidOutChild(const SceneNode& child) {
    if (!child.ActiveInHierarchy() || child.IsBeingDestroyed()) {
        return nullptr;
    }
    return child.GetComponent<RectTransform>();
}

}  // namespace

// Relies on the child's own group having been measured earlier in the pass, which the
// children-first order of UiLayout::Measure ensures. A sizeDelta can stand for the whole size
// because ArrangeChildren pins children to a point anchor, where the anchor box adds nothing.
Vec2 LayoutGroup::LayoutSizeOf(const RectTransform& child) {
    Vec2 size = child.SizeDelta();
    if (const LayoutGroup* group = ActiveGroupOf(child.Node())) {
        if (group->_fitWidth) {
            size.x = group->_contentSize.x;
        }
        if (group->_fitHeight) {
            size.y = group->_contentSize.y;
        }
    }
    return size;
}

LayoutGroup* LayoutGroup::ActiveGroupOf(const SceneNode& node) {
    LayoutGroup* group = node.GetComponent<LayoutGroup>();
    return group != nullptr && group->IsActiveAndEnabled() ? group : nullptr;
}

void LayoutGroup::MeasureContent() {
    const SceneNode& node = Node();
    const int main = _vertical ? 1 : 0;
    const int cross = 1 - main;
    float mainSum = 0.0f;
    float crossMax = 0.0f;
    int count = 0;
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        if (const RectTransform* child = LaidOutChild(node.Child(i))) {
            const Vec2 size = LayoutSizeOf(*child);
            mainSum += size[main];
            crossMax = std::max(crossMax, size[cross]);
            ++count;
        }
    }
    // Gaps lie between children, so an empty group must not get a negative one: three children 50
    // wide with spacing 10 give 150 + 20 = 170, while no children leave just the padding.
    if (count > 1) {
        mainSum += _spacing * static_cast<float>(count - 1);
    }
    const Vec2 padding{_padding.left + _padding.right, _padding.top + _padding.bottom};
    _contentSize[main] = mainSum + padding[main];
    _contentSize[cross] = crossMax + padding[cross];
}

void LayoutGroup::FitSize(RectTransform& own, const UiRect& parentRect) const {
    if (!_fitWidth && !_fitHeight) {
        return;
    }
    // size = anchorSpan * parentSize + sizeDelta, solved for the sizeDelta that gives the content.
    const Vec2 span = (own.AnchorMax() - own.AnchorMin()) * parentRect.Size();
    // Starting from the present value keeps an axis without fit unchanged. With anchors spanning a
    // parent 400 wide and content of 300, sizeDelta.x becomes 300 - 400 = -100, which RectIn turns
    // back into 300.
    Vec2 sizeDelta = own.SizeDelta();
    if (_fitWidth) {
        sizeDelta.x = _contentSize.x - span.x;
    }
    if (_fitHeight) {
        sizeDelta.y = _contentSize.y - span.y;
    }
    own.SetSizeDelta(sizeDelta);
}

void LayoutGroup::ArrangeChildren(const UiRect& rect) const {
    const SceneNode& node = Node();
    const Vec2 innerMin = rect.min + Vec2(_padding.left, _padding.bottom);
    const Vec2 innerMax = rect.max - Vec2(_padding.right, _padding.top);
    const Vec2 innerSize = innerMax - innerMin;
    const Vec2 align = AlignmentFraction(_childAlignment);
    // Padding comes off here as it does in innerSize, so their difference is the free space the
    // alignment shares out. In a column with innerMax.y 100, inner height 100 and content 60, a
    // middle alignment starts the cursor at 100 - 40 * 0.5 = 80, leaving 20 above and below.
    // Larger content makes the difference negative and spills past the edge opposite the aligned
    // one, or past both when centred.
    const Vec2 contentSize =
        _contentSize - Vec2(_padding.left + _padding.right, _padding.top + _padding.bottom);
    // Children are anchored at the group's top-left corner.
    const Vec2 anchor{rect.min.x, rect.max.y};

    // Row: a cursor at the left edge of the next child; column: at the top edge of the next one.
    float cursor = _vertical ? innerMax.y - (innerSize.y - contentSize.y) * (1.0f - align.y)
                             : innerMin.x + (innerSize.x - contentSize.x) * align.x;
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        RectTransform* child = LaidOutChild(node.Child(i));
        if (child == nullptr) {
            continue;
        }
        const Vec2 size = LayoutSizeOf(*child);
        Vec2 min;
        if (_vertical) {
            min = {innerMin.x + (innerSize.x - size.x) * align.x, cursor - size.y};
            cursor -= size.y + _spacing;
        } else {
            min = {cursor, innerMin.y + (innerSize.y - size.y) * align.y};
            cursor += size.x + _spacing;
        }
        child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        child->SetSizeDelta(size);
        // Inverts RectIn for a point anchor, so the child lands on min whatever its pivot. This
        // holds as long as the child is then placed inside the same rect.
        child->SetAnchoredPosition(min + size * child->Pivot() - anchor);
    }
}

}  // namespace engine
