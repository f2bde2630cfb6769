// UiRenderer: walks the canvases of a scene, turns images (plain or sprites, 9-sliced where the
// sprite says), button looks and text (rich-text tags read, not drawn) into coloured and textured
// quads in one reused vertex buffer, and draws them with alpha blending in runs that share a
// texture: world-space canvases first (depth tested against the 3D view, placed by their nodes),
// then screen-space ones over everything, lowest sorting order first.
#include "engine/renderer/ui_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/renderer/font_atlas.h"
#include "engine/renderer/gl_program.h"
#include "engine/renderer/rich_text_tag.h"
#include "engine/renderer/sprite_library.h"
#include "engine/renderer/texture_file.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"

namespace engine {
namespace {

constexpr const char* FONT_FILE = "fonts/DejaVuSans.ttf";

// Button looks, multiplied into the colours of the button's node and everything below it.
constexpr Vec4 PRESSED_TINT{0.7f, 0.7f, 0.7f, 1.0f};

constexpr std::string_view VERTEX_SHADER = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// The texture times the vertex colour, in premultiplied alpha (blended with one and one minus
// source alpha), so that filtering a sprite never bleeds the colour of its transparent texels
// into its edges. Textures hold premultiplied colour: PNG sprites are premultiplied when read;
// the font atlas, the built-in sprites and PNG sprites that are white with alpha are one channel
// (R8, a quarter of the memory), whose red is read into all four (premultiplied white coverage)
// where u_singleChannel says so: it is set per run, as a run has one texture. A negative u marks a
// solid quad (a plain image): white, whatever texture is bound, so that plain images never split a
// run. The texture is sampled outside the branch: derivatives for mipmapping need uniform control
// flow.
constexpr std::string_view FRAGMENT_SHADER = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform bool u_singleChannel;
out vec4 o_color;
void main() {
    vec4 texel = texture(u_texture, v_uv);
    if (u_singleChannel) {
        texel = texel.rrrr;
    }
    // Solid quads carry u = -1; a textured quad's u, interpolated at its very edge, can come out a
    // hair below 0, which must not draw that column of pixels solid.
    o_color = vec4(v_color.rgb * v_color.a, v_color.a) * (v_uv.x < -0.5 ? vec4(1.0) : texel);
}
)";

struct UiVertex {
    float x, y, z;
    float u, v;
    uint8_t r, g, b, a;
};
static_assert(sizeof(UiVertex) == 24);

constexpr Vec2 SOLID_UV{-1.0f, -1.0f};

// The texture a quad samples, and whether it is one channel (R8: red is white coverage).
struct QuadTexture {
    GLuint name = 0;
    bool singleChannel = false;
};
// The texture of quads that sample nothing: they join whatever run they fall in.
constexpr QuadTexture ANY_TEXTURE{};

// Quads drawn with one call: consecutive vertices sharing a texture.
struct DrawRun {
    QuadTexture texture = ANY_TEXTURE;
    size_t first = 0;  // vertices
    size_t count = 0;
};

// Colours of the open rich-text colour spans, innermost last. Spans nested deeper than it holds
// keep the colour of the deepest one held (and still close in order).
class ColorSpans {
public:
    void Clear() { _depth = 0; }
    void Open(const Vec4& color) {
        if (_depth < _colors.size()) {
            _colors[_depth] = color;
        }
        ++_depth;
    }
    void Close() { _depth -= _depth > 0 ? 1 : 0; }
    bool Any() const { return _depth > 0; }
    const Vec4& Innermost() const { return _colors[std::min(_depth, _colors.size()) - 1]; }

private:
    std::array<Vec4, 16> _colors{};
    size_t _depth = 0;
};

// The scaling of a subtree's rectangles by node scales about their pivots: p -> p * scale + offset.
struct Affine2 {
    Vec2 scale{1.0f};
    Vec2 offset{0.0f};

    Vec2 Apply(Vec2 p) const { return p * scale + offset; }
    // This mapping after a scale by `factor` about `pivot`.
    Affine2 ScaledAbout(Vec2 pivot, Vec2 factor) const {
        return {scale * factor, (pivot - pivot * factor) * scale + offset};
    }
};

// Where a canvas' 2D points (screen pixels, or canvas units for a world canvas) land in 3D.
struct Placement {
    Vec3 origin{0.0f};
    Vec3 axisX{1.0f, 0.0f, 0.0f};
    Vec3 axisY{0.0f, 1.0f, 0.0f};

    Vec3 At(Vec2 p) const { return origin + axisX * p.x + axisY * p.y; }
};

uint8_t ToByte(float channel) {
    return static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The next codepoint of UTF-8 text; a malformed sequence gives one replacement per byte.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t at) { return static_cast<uint8_t>(text[at]); };
    const uint8_t lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    size_t extra = 0;
    uint32_t codepoint = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        codepoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        codepoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        codepoint = lead & 0x07;
    } else {
        ++i;
        return FontAtlas::REPLACEMENT;
    }
    if (i + extra >= text.size()) {
        ++i;
        return FontAtlas::REPLACEMENT;
    }
    for (size_t k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return FontAtlas::REPLACEMENT;
        }
        codepoint = (codepoint << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return codepoint;
}

// Outermost canvases by sorting order, lowest first; equal orders: the one enabled first.
bool DrawsBelow(const Canvas* a, const Canvas* b) {
    if (a->SortingOrder() != b->SortingOrder()) {
        return a->SortingOrder() < b->SortingOrder();
    }
    return a->EnableSequence() < b->EnableSequence();
}

// Insertion sort: stable, in place (std::stable_sort may allocate), quick on a few canvases.
template <class Less>
void SortInPlace(std::vector<Canvas*>& canvases, Less less) {
    for (size_t i = 1; i < canvases.size(); ++i) {
        for (size_t j = i; j > 0 && less(canvases[j], canvases[j - 1]); --j) {
            std::swap(canvases[j], canvases[j - 1]);
        }
    }
}

}  // namespace

struct UiRenderer::Impl {
    FontAtlas font;
    SpriteLibrary sprites;
    GlProgram program;
    int viewProjectionLocation = -1;
    int textureLocation = -1;
    int singleChannelLocation = -1;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint atlasTexture = 0;
    size_t bufferCapacity = 0;  // vertices the GL buffer holds
    bool ready = false;
    bool warnedNotReady = false;

    std::vector<UiVertex> vertices;
    std::vector<DrawRun> runs;
    std::vector<Canvas*> screenCanvases;
    std::vector<Canvas*> worldCanvases;
    ColorSpans colorSpans;
    int drawnElements = 0;
    int drawCalls = 0;
    // Set where the world's quads end: the screen's are drawn with another matrix and state.
    bool startRun = true;

    // State of the canvas being drawn.
    Placement placement;
    bool screenSpace = true;
    // Drawn size of a canvas unit (font sizes, sprite borders): the canvas' scale factor in
    // pixels on screen, 1 in the world (where rectangles are in canvas units).
    float unitScale = 1.0f;

    ~Impl() { ReleaseGl(); }

    void ReleaseGl() {
        if (vertexBuffer != 0) {
            glDeleteBuffers(1, &vertexBuffer);
        }
        if (vertexArray != 0) {
            glDeleteVertexArrays(1, &vertexArray);
        }
        if (atlasTexture != 0) {
            glDeleteTextures(1, &atlasTexture);
        }
        vertexBuffer = vertexArray = atlasTexture = 0;
        sprites.Release();
        bufferCapacity = 0;
        ready = false;
    }

    bool CreateGl(std::string& error) {
        if (!program.Build("ui", VERTEX_SHADER, FRAGMENT_SHADER, error)) {
            return false;
        }
        viewProjectionLocation = program.Uniform("u_viewProjection");
        textureLocation = program.Uniform("u_texture");
        singleChannelLocation = program.Uniform("u_singleChannel");

        glGenVertexArrays(1, &vertexArray);
        glGenBuffers(1, &vertexBuffer);
        glBindVertexArray(vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        constexpr auto STRIDE = static_cast<GLsizei>(sizeof(UiVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, STRIDE,
                              reinterpret_cast<const void*>(offsetof(UiVertex, x)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, STRIDE,
                              reinterpret_cast<const void*>(offsetof(UiVertex, u)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, STRIDE,
                              reinterpret_cast<const void*>(offsetof(UiVertex, r)));
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);

        // Without a font the atlas is one empty texel: images still draw, text does not.
        const uint8_t blank = 0;
        const bool hasFont = font.IsLoaded();
        const int width = hasFont ? font.Width() : 1;
        const int height = hasFont ? font.Height() : 1;
        // Mipmaps keep text baked at 64 px readable when it is drawn a fraction of that size;
        // coverage reads as premultiplied white, so that glyphs take the vertex colour.
        atlasTexture = TextureFile::MakeGlTexture(width, height, 1,
                                                  hasFont ? font.Pixels().data() : &blank, false);
        font.ReleasePixels();
        ready = true;
        return true;
    }

    // --- gathering canvases ---

    void Collect(const SceneNode& node) {
        if (!node.ActiveInHierarchy() || node.IsBeingDestroyed()) {
            return;
        }
        if (Canvas* canvas = node.GetComponent<Canvas>()) {
            // Everything below a canvas belongs to it (nested canvases included).
            if (canvas->IsActiveAndEnabled() && !canvas->IsNested()) {
                (canvas->IsScreenSpace() ? screenCanvases : worldCanvases).push_back(canvas);
            }
            return;
        }
        for (size_t i = 0; i < node.ChildCount(); ++i) {
            Collect(node.Child(i));
        }
    }

    // --- quads ---

    // Keeps quads in drawing order: a new run starts only where a sampled texture changes.
    void NoteQuad(QuadTexture texture) {
        if (startRun || runs.empty()) {
            runs.push_back({texture, vertices.size(), 0});
            startRun = false;
        } else if (texture.name != ANY_TEXTURE.name && texture.name != runs.back().texture.name) {
            if (runs.back().texture.name == ANY_TEXTURE.name) {
                runs.back().texture = texture;
            } else {
                runs.push_back({texture, vertices.size(), 0});
            }
        }
        runs.back().count += 6;
    }

    void EmitQuad(const Affine2& affine, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax,
                  const Vec4& color, QuadTexture texture) {
        NoteQuad(texture);
        const uint8_t r = ToByte(color.x);
        const uint8_t g = ToByte(color.y);
        const uint8_t b = ToByte(color.z);
        const uint8_t a = ToByte(color.w);
        auto corner = [&](Vec2 p, Vec2 uv) {
            const Vec3 at = placement.At(affine.Apply(p));
            return UiVertex{at.x, at.y, at.z, uv.x, uv.y, r, g, b, a};
        };
        const UiVertex lowerLeft = corner(min, uvMin);
        const UiVertex lowerRight = corner({max.x, min.y}, {uvMax.x, uvMin.y});
        const UiVertex upperRight = corner(max, uvMax);
        const UiVertex upperLeft = corner({min.x, max.y}, {uvMin.x, uvMax.y});
        vertices.push_back(lowerLeft);
        vertices.push_back(lowerRight);
        vertices.push_back(upperRight);
        vertices.push_back(upperRight);
        vertices.push_back(upperLeft);
        vertices.push_back(lowerLeft);
    }

    static QuadTexture TextureOf(const SpriteLibrary::Sprite& sprite) {
        return {sprite.texture, sprite.singleChannel};
    }

    // A sprite over `rect`: stretched, or 9-sliced with corners of the sprite's border (in canvas
    // units) shrunk together only when the rectangle is too small to hold two of them.
    void EmitSprite(const Affine2& affine, const UiRect& rect, const SpriteLibrary::Sprite& sprite,
                    const Vec4& color) {
        if (!sprite.IsSliced()) {
            EmitQuad(affine, rect.min, rect.max, Vec2(0.0f), Vec2(1.0f), color, TextureOf(sprite));
            return;
        }
        const Vec2 size = rect.Size();
        if (size.x <= 0.0f || size.y <= 0.0f) {
            return;
        }
        Vec2 low = Vec2(sprite.border.x, sprite.border.y) * unitScale;
        Vec2 high = Vec2(sprite.border.z, sprite.border.w) * unitScale;
        for (int axis = 0; axis < 2; ++axis) {
            const float both = low[axis] + high[axis];
            if (both > size[axis]) {
                low[axis] *= size[axis] / both;
                high[axis] *= size[axis] / both;
            }
        }
        const Vec2 texels{static_cast<float>(sprite.width), static_cast<float>(sprite.height)};
        const std::array<Vec2, 4> at{rect.min, rect.min + low, rect.max - high, rect.max};
        const std::array<Vec2, 4> uv{Vec2(0.0f), Vec2(sprite.border.x, sprite.border.y) / texels,
                                     Vec2(1.0f) - Vec2(sprite.border.z, sprite.border.w) / texels,
                                     Vec2(1.0f)};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                const Vec2 min{at[column].x, at[row].y};
                const Vec2 max{at[column + 1].x, at[row + 1].y};
                if (max.x > min.x && max.y > min.y) {
                    EmitQuad(affine, min, max, {uv[column].x, uv[row].y},
                             {uv[column + 1].x, uv[row + 1].y}, color, TextureOf(sprite));
                }
            }
        }
    }

    // The rich-text tag at text[i], if tags are read and one starts there.
    static RichTextTag TagAt(std::string_view text, size_t i, bool richText) {
        return richText && text[i] == '<' ? RichTextTag::At(text, i) : RichTextTag{};
    }

    // Width of one line of text (baked pixels), up to the next '\n' or the end; tags take none.
    float LineWidth(std::string_view text, size_t i, bool richText) const {
        float width = 0.0f;
        uint32_t previous = 0;
        while (i < text.size() && text[i] != '\n') {
            if (const RichTextTag tag = TagAt(text, i, richText); tag.length > 0) {
                i += tag.length;
                continue;
            }
            const uint32_t codepoint = NextCodepoint(text, i);
            if (codepoint < 0x20) {
                continue;
            }
            width += font.Kerning(previous, codepoint) + font.GlyphFor(codepoint).advance;
            previous = codepoint;
        }
        return width;
    }

    // The label's text inside `rect`, aligned, one line per '\n' (no wrapping), in the label's
    // colour (or a colour tag's: its rgb, its alpha times the label's) times `tint`. Returns
    // whether any glyph was drawn.
    bool EmitText(const Affine2& affine, const TextLabel& label, const UiRect& rect,
                  const Vec4& tint) {
        const std::string_view text = label.Text();
        if (text.empty() || !font.IsLoaded()) {
            return false;
        }
        const bool richText = label.RichText();
        const Vec4 labelColor = label.Color();
        const float scale = label.FontSize() * unitScale / FontAtlas::BAKED_PIXEL_HEIGHT;
        const float lineHeight = (font.Ascent() - font.Descent() + font.LineGap()) * scale;
        const size_t lineCount =
            1 + static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
        const float blockHeight = static_cast<float>(lineCount - 1) * lineHeight +
                                  (font.Ascent() - font.Descent()) * scale;
        const Vec2 fraction = AlignmentFraction(label.Alignment());
        const Vec2 size = rect.Size();
        const float top = rect.min.y + (size.y - blockHeight) * fraction.y + blockHeight;
        float baseline = top - font.Ascent() * scale;

        colorSpans.Clear();
        Vec4 color = labelColor * tint;
        bool drewGlyph = false;
        size_t i = 0;
        while (true) {
            const float width = LineWidth(text, i, richText) * scale;
            float pen = rect.min.x + (size.x - width) * fraction.x;
            uint32_t previous = 0;
            while (i < text.size() && text[i] != '\n') {
                if (const RichTextTag tag = TagAt(text, i, richText); tag.length > 0) {
                    i += tag.length;
                    // Spans hold the colour in effect (before the tint); an unreadable value
                    // keeps the one around it.
                    const Vec4 outer = colorSpans.Any() ? colorSpans.Innermost() : labelColor;
                    if (tag.kind == RichTextTag::Kind::ColorOpen) {
                        colorSpans.Open(tag.hasColor
                                            ? Vec4(Vec3(tag.color), tag.color.w * labelColor.w)
                                            : outer);
                    } else if (tag.kind == RichTextTag::Kind::ColorClose) {
                        colorSpans.Close();
                    }
                    color = (colorSpans.Any() ? colorSpans.Innermost() : labelColor) * tint;
                    continue;
                }
                const uint32_t codepoint = NextCodepoint(text, i);
                if (codepoint < 0x20) {
                    continue;
                }
                pen += font.Kerning(previous, codepoint) * scale;
                const FontAtlas::Glyph& glyph = font.GlyphFor(codepoint);
                if (!glyph.empty && color.w > 0.0f) {
                    const Vec2 origin{pen, baseline};
                    EmitQuad(affine, origin + glyph.quadMin * scale, origin + glyph.quadMax * scale,
                             glyph.uvMin, glyph.uvMax, color, QuadTexture{atlasTexture, true});
                    drewGlyph = true;
                }
                pen += glyph.advance * scale;
                previous = codepoint;
            }
            if (i >= text.size()) {
                break;
            }
            ++i;  // the '\n'
            baseline -= lineHeight;
        }
        return drewGlyph;
    }

    // --- the hierarchy ---

    void DrawNode(const SceneNode& node, Affine2 affine, Vec4 tint, bool isCanvasRoot) {
        if (!node.ActiveInHierarchy() || node.IsBeingDestroyed()) {
            return;
        }
        // A canvas group fades everything below it; a fully faded one draws nothing there.
        tint.w *= CanvasGroup::AlphaOn(node);
        if (tint.w <= 0.0f) {
            return;
        }
        const RectTransform* rectTransform = node.GetComponent<RectTransform>();
        UiRect rect;
        if (rectTransform != nullptr) {
            rect = screenSpace ? rectTransform->ScreenRect() : rectTransform->Rect();
            // The canvas root's own scale is the screen (or the world placement); below it, a
            // node's scale shrinks or grows its subtree about its pivot (a pressed button, a pop).
            const Vec3 nodeScale = node.LocalScale();
            if (!isCanvasRoot && (nodeScale.x != 1.0f || nodeScale.y != 1.0f)) {
                const Vec2 pivot = rect.min + rectTransform->Pivot() * rect.Size();
                affine = affine.ScaledAbout(pivot, {nodeScale.x, nodeScale.y});
            }
        }
        if (const Button* button = node.GetComponent<Button>();
            button != nullptr && button->IsActiveAndEnabled()) {
            if (!button->Interactable()) {
                tint *= button->DisabledTint();
            } else if (button->IsPressed()) {
                tint *= PRESSED_TINT;
            }
        }
        if (rectTransform != nullptr) {
            for (size_t i = 0; i < node.ComponentCount(); ++i) {
                const Component& component = node.ComponentAt(i);
                if (!component.IsActiveAndEnabled()) {
                    continue;
                }
                if (const auto* image = dynamic_cast<const Image*>(&component)) {
                    const Vec4 color = image->Color() * tint;
                    if (color.w > 0.0f) {
                        // No sprite, or one that cannot be had: the colour over the rectangle.
                        const SpriteLibrary::Sprite* sprite =
                            image->Sprite().empty() ? nullptr : sprites.Find(image->Sprite());
                        if (sprite != nullptr) {
                            EmitSprite(affine, rect, *sprite, color);
                        } else {
                            EmitQuad(affine, rect.min, rect.max, SOLID_UV, SOLID_UV, color,
                                     ANY_TEXTURE);
                        }
                        ++drawnElements;
                    }
                } else if (const auto* label = dynamic_cast<const TextLabel*>(&component)) {
                    if (label->Color().w * tint.w > 0.0f && EmitText(affine, *label, rect, tint)) {
                        ++drawnElements;
                    }
                }
            }
        }
        for (size_t i = 0; i < node.ChildCount(); ++i) {
            DrawNode(node.Child(i), affine, tint, false);
        }
    }

    void EmitCanvas(const Canvas& canvas) { DrawNode(canvas.Node(), Affine2{}, Vec4(1.0f), true); }

    void Upload() {
        const size_t count = vertices.size();
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        if (count > bufferCapacity) {
            bufferCapacity = std::max({count, bufferCapacity * 2, size_t{1024}});
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(bufferCapacity * sizeof(UiVertex)), nullptr,
                         GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(UiVertex)),
                        vertices.data());
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
};

UiRenderer::UiRenderer() : _impl(std::make_unique<Impl>()) {}
UiRenderer::~UiRenderer() = default;

bool UiRenderer::Initialize(const std::filesystem::path& assetsRoot, std::string& error) {
    Impl& impl = *_impl;
    impl.ReleaseGl();
    impl.sprites.Reset(assetsRoot);
    impl.warnedNotReady = false;
    std::string fontError;
    const bool fontLoaded = impl.font.Load(assetsRoot / FONT_FILE, fontError);
    if (!impl.CreateGl(error)) {
        impl.ReleaseGl();
        return false;
    }
    if (!fontLoaded) {
        // Images and buttons still draw; labels stay blank until a good font is installed.
        error = "UI text is off: " + fontError;
        return false;
    }
    return true;
}

int UiRenderer::Draw(const Scene& scene, int width, int height, const Mat4& viewProjection,
                     Vec3 cameraPosition) {
    Impl& impl = *_impl;
    if (!impl.ready) {
        if (!impl.warnedNotReady) {
            impl.warnedNotReady = true;
            Log::Warning("UiRenderer: Draw before a successful Initialize; the UI is not drawn");
        }
        return 0;
    }
    if (width <= 0 || height <= 0) {
        return 0;
    }
    impl.vertices.clear();
    impl.runs.clear();
    impl.startRun = true;
    impl.drawCalls = 0;
    impl.screenCanvases.clear();
    impl.worldCanvases.clear();
    impl.drawnElements = 0;
    for (size_t i = 0; i < scene.RootCount(); ++i) {
        impl.Collect(scene.Root(i));
    }

    // World canvases far to near, so that nearer ones blend over farther ones.
    auto distance = [&](const Canvas* canvas) {
        const Vec3 offset = canvas->Node().Position() - cameraPosition;
        return glm::dot(offset, offset);
    };
    SortInPlace(impl.worldCanvases, [&](const Canvas* a, const Canvas* b) {
        const float da = distance(a);
        const float db = distance(b);
        return da != db ? da > db : DrawsBelow(a, b);
    });
    SortInPlace(impl.screenCanvases, DrawsBelow);

    // A world canvas lies in its node's local x-y plane, turned, scaled and placed by the node
    // (a label turned towards the camera by a script is seen square-on; one laid on the ground
    // stays on it). Both sides show, as there is no culling.
    impl.screenSpace = false;
    impl.unitScale = 1.0f;
    for (const Canvas* canvas : impl.worldCanvases) {
        const Mat4& toWorld = canvas->Node().LocalToWorld();
        impl.placement = Placement{Vec3(toWorld[3]), Vec3(toWorld[0]), Vec3(toWorld[1])};
        impl.EmitCanvas(*canvas);
    }
    const size_t worldVertices = impl.vertices.size();

    impl.screenSpace = true;
    impl.startRun = true;
    impl.placement = Placement{};
    for (const Canvas* canvas : impl.screenCanvases) {
        // Rectangles are already in pixels; text sizes are in canvas units.
        impl.unitScale = canvas->LastScaleFactor();
        impl.EmitCanvas(*canvas);
    }
    const size_t screenVertices = impl.vertices.size() - worldVertices;
    if (impl.vertices.empty()) {
        return impl.drawnElements;
    }
    impl.Upload();

    // Like every pass, this one sets what it uses and leaves blending off and depth writes on.
    // It asks the GL nothing: a query waits for every command before it to be carried out (in a
    // browser, for the GPU process to draw the frame so far).
    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(impl.program.Id());
    glUniform1i(impl.textureLocation, 0);
    bool singleChannel = false;
    glUniform1i(impl.singleChannelLocation, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(impl.vertexArray);
    if (worldVertices > 0) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glUniformMatrix4fv(impl.viewProjectionLocation, 1, GL_FALSE, &viewProjection[0][0]);
    }
    bool screenStarted = false;
    for (const DrawRun& run : impl.runs) {
        if (!screenStarted && run.first >= worldVertices && screenVertices > 0) {
            screenStarted = true;
            glDisable(GL_DEPTH_TEST);
            const Mat4 pixels = glm::ortho(0.0f, static_cast<float>(width), 0.0f,
                                           static_cast<float>(height), -1.0f, 1.0f);
            glUniformMatrix4fv(impl.viewProjectionLocation, 1, GL_FALSE, &pixels[0][0]);
        }
        // Runs of plain quads sample nothing but still need a complete texture bound; how it is
        // read does not matter to them.
        if (run.texture.name == ANY_TEXTURE.name) {
            glBindTexture(GL_TEXTURE_2D, impl.atlasTexture);
        } else {
            glBindTexture(GL_TEXTURE_2D, run.texture.name);
            if (run.texture.singleChannel != singleChannel) {
                singleChannel = run.texture.singleChannel;
                glUniform1i(impl.singleChannelLocation, singleChannel ? 1 : 0);
            }
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++impl.drawCalls;
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return impl.drawnElements;
}

int UiRenderer::LastDrawCalls() const {
    return _impl->drawCalls;
}

}  // namespace engine
