// Rows and columns: placement with padding, spacing and alignment, groups that fit their content
// (also nested ones, measured in one pass), and layout on demand.
#include <gtest/gtest.h>

#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/vertical_layout_group.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::HorizontalLayoutGroup;
using engine::LayoutRebuilder;
using engine::RectTransform;
using engine::SceneNode;
using engine::UiAlignment;
using engine::UiPadding;
using engine::Vec2;
using engine::VerticalLayoutGroup;
using fixtures::ExpectRect;

class LayoutGroupTest : public fixtures::UiFixture {
protected:
    LayoutGroupTest() : canvas(MakeCanvas("hud")) {}

    // A group hanging from the top centre of the canvas, pivoted at its top edge.
    template <class Group>
    Group& MakeGroup(SceneNode& parent, const char* name, Vec2 size) {
        SceneNode& node = scene.CreateNode(name, &parent);
        auto& rect = node.AddComponent<RectTransform>();
        rect.SetAnchors({0.5f, 1}, {0.5f, 1});
        rect.SetPivot({0.5f, 1});
        rect.SetAnchoredPosition({0, -100});
        rect.SetSizeDelta(size);
        return node.AddComponent<Group>();
    }

    static RectTransform& RectOf(engine::Component& component) {
        return *component.Node().GetComponent<RectTransform>();
    }

    SceneNode& canvas;
};

TEST_F(LayoutGroupTest, ColumnFitsItsHeightAndSkipsInactiveChildren) {
    auto& column = MakeGroup<VerticalLayoutGroup>(canvas, "column", {300, 10});
    column.SetPadding(UiPadding{5, 15, 10, 20});
    column.SetSpacing(4);
    column.SetChildAlignment(UiAlignment::UpperCenter);
    column.SetFitContent(false, true);
    RectTransform& first = MakeRect(column.Node(), "first", {999, 999}, {100, 30});
    RectTransform& hidden = MakeRect(column.Node(), "hidden", {0, 0}, {100, 500});
    hidden.Node().SetActive(false);
    RectTransform& second = MakeRect(column.Node(), "second", {0, 0}, {80, 50});
    RectTransform& third = MakeRect(column.Node(), "third", {0, 0}, {60, 20});
    Step();

    // Top edge at 1920 - 100 = 1820; height 10 + 30 + 4 + 50 + 4 + 20 + 20 = 138; width kept.
    ExpectRect(RectOf(column).Rect(), {390, 1682}, {690, 1820});
    // Inner area x 395..675 (280 wide), children centred in it, stacked from 1810 down.
    ExpectRect(first.Rect(), {485, 1780}, {585, 1810});
    ExpectRect(second.Rect(), {495, 1726}, {575, 1776});
    ExpectRect(third.Rect(), {505, 1702}, {565, 1722});

    // Showing the hidden child grows the column by its height and a spacing.
    hidden.Node().SetActive(true);
    Step();
    EXPECT_NEAR(RectOf(column).Rect().Size().y, 138.0f + 504.0f, 1e-3f);
    EXPECT_NEAR(hidden.Rect().max.y, 1776.0f, 1e-3f) << "placed in sibling order";
}

TEST_F(LayoutGroupTest, RowFitsBothAxesAndAlignsChildrenAcross) {
    auto& row = MakeGroup<HorizontalLayoutGroup>(canvas, "row", {1, 1});
    row.SetPadding(UiPadding{10, 10, 5, 5});
    row.SetSpacing(8);
    row.SetChildAlignment(UiAlignment::MiddleLeft);
    row.SetFitContent(true, true);
    RectTransform& icon = MakeRect(row.Node(), "icon", {0, 0}, {40, 40});
    RectTransform& label = MakeRect(row.Node(), "label", {0, 0}, {200, 60});
    label.SetPivot({0.5f, 0.5f});
    Step();

    // 10 + 40 + 8 + 200 + 10 = 268 wide, 5 + 60 + 5 = 70 high, hanging from (540, 1820).
    ExpectRect(RectOf(row).Rect(), {406, 1750}, {674, 1820});
    ExpectRect(icon.Rect(), {416, 1765}, {456, 1805});
    // A centred pivot does not move the child off its slot.
    ExpectRect(label.Rect(), {464, 1755}, {664, 1815});
}

TEST_F(LayoutGroupTest, BlockOfChildrenFollowsTheAlignmentInAFixedGroup) {
    auto& row = MakeGroup<HorizontalLayoutGroup>(canvas, "row", {500, 200});
    row.SetSpacing(10);
    row.SetChildAlignment(UiAlignment::LowerRight);
    RectTransform& a = MakeRect(row.Node(), "a", {0, 0}, {100, 50});
    RectTransform& b = MakeRect(row.Node(), "b", {0, 0}, {100, 80});
    Step();

    // Group 290..790 x 1620..1820; the 210-wide block sits at its right, children on its floor.
    ExpectRect(RectOf(row).Rect(), {290, 1620}, {790, 1820});
    ExpectRect(a.Rect(), {580, 1620}, {680, 1670});
    ExpectRect(b.Rect(), {690, 1620}, {790, 1700});
}

TEST_F(LayoutGroupTest, NestedFittingGroupsAreMeasuredFromTheLeavesUp) {
    // A list of rows; each row fits its cells, and the list fits its rows, in one pass.
    auto& list = MakeGroup<VerticalLayoutGroup>(canvas, "list", {10, 10});
    list.SetSpacing(10);
    list.SetFitContent(true, true);
    for (int r = 0; r < 2; ++r) {
        auto& row = MakeGroup<HorizontalLayoutGroup>(list.Node(), r == 0 ? "row0" : "row1", {1, 1});
        row.SetFitContent(true, true);
        for (int c = 0; c <= r + 1; ++c) {
            MakeRect(row.Node(), "cell", {0, 0}, {100, 40.0f + 10.0f * static_cast<float>(r)});
        }
    }
    Step();

    // Rows: 200 x 40 and 300 x 50; the list is 300 x (40 + 10 + 50).
    const RectTransform& listRect = RectOf(list);
    ExpectRect(listRect.Rect(), {390, 1720}, {690, 1820});
    const RectTransform& row1 = *list.Node().Child(1).GetComponent<RectTransform>();
    ExpectRect(row1.Rect(), {390, 1720}, {690, 1770});
    const RectTransform& lastCell = *row1.Node().Child(2).GetComponent<RectTransform>();
    ExpectRect(lastCell.Rect(), {590, 1720}, {690, 1770});
}

TEST_F(LayoutGroupTest, ForceRebuildLaysOutAtOnce) {
    auto& column = MakeGroup<VerticalLayoutGroup>(canvas, "column", {200, 0});
    column.SetFitContent(false, true);
    Step();
    EXPECT_NEAR(RectOf(column).Rect().Size().y, 0.0f, 1e-3f);

    RectTransform& entry = MakeRect(column.Node(), "entry", {0, 0}, {200, 70});
    MakeRect(column.Node(), "entry", {0, 0}, {200, 30});
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(column));

    EXPECT_NEAR(RectOf(column).Rect().Size().y, 100.0f, 1e-3f);
    ExpectRect(entry.Rect(), {440, 1750}, {640, 1820});
    ExpectRect(entry.ScreenRect(), {440, 1750}, {640, 1820});
}

}  // namespace
