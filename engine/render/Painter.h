#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Viewport.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace Kestrune::Engine {

class Sprite;

// Four corners in canvas units (y up): bottom-left, bottom-right, top-right, top-left.
struct Quad {
    Vec2 bl, br, tr, tl;
    static Quad FromRect(const Rect& r) {
        return {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    }
};

// A texture and its size in pixels.
struct TextureRef {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    bool opaque = false;  // every pixel opaque: copied without blending when not faded
    uint64_t id = 0;      // names the pixels (for tinted copies); 0 = never tinted ahead
    explicit operator bool() const { return texture != nullptr; }
};

// Draws into an SDL renderer in canvas units. Owns the textures made from sprites and text lines
// for this renderer and drops the ones not used for a while.
class Painter {
public:
    // `bakeTints`: keep tinted copies of textures drawn in a steady colour. SDL's software
    // renderer blends plain textures several times faster than colour-modulated ones, so a
    // green button is cheaper as a green texture; GPU renderers do not need it.
    explicit Painter(SDL_Renderer* renderer, bool bakeTints = false);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    SDL_Renderer* Native() const { return m_Renderer; }
    void BeginFrame(const Viewport& viewport, Color clear, Color letterbox);
    void EndFrame();
    const Viewport& GetViewport() const { return m_Viewport; }
    float PixelsPerUnit() const { return m_Viewport.Scale(); }
    Vec2 ToScreen(Vec2 canvas) const { return m_Viewport.CanvasToScreen(canvas); }

    // The sprite's pixels for a size on screen (vector art is drawn at that size).
    TextureRef SpriteTexture(Sprite& sprite, int pixelWidth, int pixelHeight);
    // One line of text, white, at a pixel size (tint it with the colour of the draw).
    TextureRef TextTexture(const std::string& line, FontStyle style, int pixelSize, int outlinePixels = 0);

    // A texture that its owner redraws (a tumbling die): `key` names it (take one from
    // NewDynamicKey); when `changed`, the pixels of `surface` are uploaded again.
    TextureRef DynamicTexture(uint64_t key, SDL_Surface* surface, bool changed);
    static uint64_t NewDynamicKey();

    // Draws part of a texture (src in texture pixels; null = all) into a quad.
    void DrawTexture(const TextureRef& tex, const Rect* src, const Quad& dst, Color tint);
    void FillQuad(const Quad& dst, Color color);
    // Textured triangles: points in canvas units, uv in 0..1 of the texture.
    void DrawTriangles(const TextureRef& tex, const std::vector<Vec2>& points, const std::vector<Vec2>& uvs,
                       const std::vector<int>& indices, Color tint);

    size_t CachedTextureCount() const { return m_Textures.size() + m_Text.size(); }

    // Static layers: the draws of a frame are held until EndFrame, and the longest run of them at
    // its start that repeats the previous frame's is composed once into a texture of the whole
    // target (clear and letterbox included); later frames that start with the same draws copy that
    // texture instead of blending them again, and skip the clear. The pixels are the same either
    // way. Off by default; needs render-target support.
    void SetStaticLayerCache(bool on);
    bool StaticLayerCache() const { return m_LayerCache; }
    // Draws the last frame took from the layer texture (0 when it drew everything itself).
    size_t CachedDrawCount() const { return m_CachedDraws; }
    // How many times the layer texture was composed.
    size_t LayerComposeCount() const { return m_Composes; }

    // A GPU renderer lost what its target textures held (SDL_RENDER_TARGETS_RESET): the layer
    // is composed again by the next frame that can use it.
    void TargetsLost();
    // A GPU renderer lost every texture (SDL_RENDER_DEVICE_RESET): all are made again as they
    // are next drawn.
    void DeviceLost();

private:
    // One held draw, with what names its pixels, so two frames' draws compare exactly.
    struct Draw {
        enum class Kind { Texture, Fill, Triangles } kind = Kind::Fill;
        TextureRef tex;
        uint64_t upload = 0;  // a redrawn texture's upload
        bool hasSrc = false;
        Rect src{};
        Quad dst{};
        Color color{};
        std::vector<Vec2> points, uvs;
        std::vector<int> indices;
        bool operator==(const Draw& o) const;
    };
    struct FrameKey {
        Viewport viewport;
        Color clear, letterbox;
        int width = 0, height = 0;
        bool operator==(const FrameKey& o) const;
    };
    void ClearTarget(Color clear, Color letterbox);
    void Run(const Draw& d);
    void RunTexture(const TextureRef& tex, const Rect* src, const Quad& dst, Color tint);
    void RunFill(const Quad& dst, Color color);
    void RunTriangles(const TextureRef& tex, const std::vector<Vec2>& points, const std::vector<Vec2>& uvs,
                      const std::vector<int>& indices, Color tint);
    void FlushHeld();
    bool ComposeLayer(size_t count);
    void ClipToCanvas();
    void DestroyTextures();

    struct Entry {
        TextureRef ref;
        uint64_t lastFrame = 0;
        SDL_Surface* copy = nullptr;  // straight-alpha pixels kept for tinting (bakeTints only)
    };
    struct TintBudget {
        uint64_t windowStart = 0;
        int baked = 0;
    };
    TextureRef Tinted(const TextureRef& tex, Color tint, bool& baked);
    void Keep(Entry& e, SDL_Surface* pixels, bool owned);
    SDL_Renderer* m_Renderer;
    Viewport m_Viewport;
    uint64_t m_Frame = 0;
    std::unordered_map<uint64_t, Entry> m_Textures;  // by raster id
    std::unordered_map<std::string, Entry> m_Text;
    std::unordered_map<uint64_t, Entry> m_Dynamic;
    bool m_BakeTints;
    uint64_t m_NextTextId = 1ull << 40;
    std::unordered_map<uint64_t, SDL_Surface*> m_Copies;  // by texture id
    std::unordered_map<uint64_t, Entry> m_Tinted;         // by (id, rgba) hash
    std::unordered_map<uint64_t, TintBudget> m_Budgets;   // by texture id
    std::unordered_map<SDL_Texture*, uint64_t> m_Uploads; // redrawn textures' last upload
    uint64_t m_NextUpload = 1;

    bool m_LayerCache = false;
    FrameKey m_Key, m_PreviousKey, m_LayerKey;
    Color m_Clear, m_Letterbox;
    std::vector<Draw> m_Held, m_Previous, m_Layer;
    SDL_Texture* m_LayerTexture = nullptr;
    bool m_LayerValid = false;
    size_t m_CachedDraws = 0;
    size_t m_Composes = 0;
};

}  // namespace Kestrune::Engine
