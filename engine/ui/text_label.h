// Text of the user interface, drawn by the renderer inside the RectTransform beside it: the text,
// a font (by name), a size (canvas units), a colour and an alignment in the box. With richText on,
// angle-bracket tags in the text are markup for the renderer; with it off they are plain text.
// Labels do not take pointer hits by default (a label over a button should not hide it from
// touches, and labels over the 3D view should not swallow them); authored data may turn it on.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/ui_alignment.h"
#include "engine/ui/ui_element.h"

namespace engine {

class TextLabel : public UiElement {
public:
    static constexpr std::string_view TYPE_NAME = "TextLabel";
    static constexpr float DEFAULT_FONT_SIZE = 36.0f;

    TextLabel() : UiElement(false) {}

    template <class V>
    void VisitFields(V& v) {
        v("text", _text);
        v("font", _font);
        v("fontSize", _fontSize);
        v("color", _color);
        v("alignment", _alignment);
        v("richText", _richText);
        v("raycastTarget", _raycastTarget);
    }

    const std::string& Text() const { return _text; }
    // Copies into the label's own storage, which keeps its capacity: animated text that changes
    // every frame allocates nothing once the storage is large enough.
    void SetText(std::string_view text) { _text.assign(text.data(), text.size()); }
    // Makes room for texts of up to `bytes` (a text animation does before it starts).
    void ReserveText(size_t bytes) { _text.reserve(bytes); }
    const std::string& Font() const { return _font; }
    void SetFont(std::string font) { _font = std::move(font); }
    float FontSize() const { return _fontSize; }
    // Sizes that are not positive are replaced by DEFAULT_FONT_SIZE (with a warning).
    void SetFontSize(float size);
    UiAlignment Alignment() const { return _alignment; }
    void SetAlignment(UiAlignment alignment) { _alignment = alignment; }
    bool RichText() const { return _richText; }
    void SetRichText(bool richText) { _richText = richText; }

protected:
    void Awake() override;

private:
    std::string _text;
    std::string _font;
    float _fontSize = DEFAULT_FONT_SIZE;
    UiAlignment _alignment = UiAlignment::MiddleCenter;
    bool _richText = false;
};

}  // namespace engine
