// A moving 2-D backdrop read from an XML file in "media\\backgrounds\\": a
// list of layers (rectangles on the screen), each holding textures and
// compound images, and animation nodes that scroll a layer sideways, move,
// turn or colour a texture, or drive it with a 2-D animation file. In the
// quest, layers tagged with a level come into view as the player wins that
// far: the next level's layers fade or wipe in when the running level is won,
// and later ones are left out.
//
// The textures' animations change texture coordinates: a move or turn of the
// coordinates scrolls or spins the image inside its rectangle (textures wrap),
// in units of the texture's surface size.
#pragma once

#include "core/CKEMColor.h"
#include "core/CKEMMatrix.h"
#include "core/CKEMXMLLoader.h"
#include "game/FAnimationSet.h"

#include <cstdint>
#include <vector>

class FBackground {
public:
    // The transform and colour stacks that nodes push while their parent draws.
    struct FDrawContext {
        std::vector<CKEMMatrix44> transforms{CKEMMatrix44::one};
        std::vector<CKEMColorRGBA> colors{CKEMColorRGBA::one};

        // Pushes top × m.
        void PushTransform(const CKEMMatrix44& m);
        void PushColor(const CKEMColorRGBA& c);
        // Never the last one.
        void PopTransform();
        void PopColor();
    };

    class FNode {
    public:
        FNode() = default;
        virtual ~FNode();
        FNode(const FNode&) = delete;
        FNode& operator=(const FNode&) = delete;

        // The children's updates, in order.
        virtual void Update(float dt);
        // Pushes what the node adds to its parent's drawing.
        virtual void Apply(FDrawContext& context) { (void)context; }
        // The children's applies, the node itself, the children's resets, the children.
        void Draw(FDrawContext& context, int32_t dx, int32_t dy);
        virtual void DrawSelf(FDrawContext& context, int32_t dx, int32_t dy) { (void)context, (void)dx, (void)dy; }
        // Undoes the apply.
        virtual void Reset(FDrawContext& context) { (void)context; }

        std::vector<FNode*> children; // owned, in file order
    };

    class FLayer : public FNode {
    public:
        // Children first; then a revealed layer fades in, a fading one out, once the level is won.
        void Update(float dt) override;
        // Revealed and the level not yet won: nothing of the layer shows or plays.
        bool IsWaiting() const;

        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f; // screen pixels
        float alpha = 1.0f;
        int32_t fadeIn = 0;
        int32_t fadeOut = 0;
        int32_t effect = 0; // how a revealed layer comes in: 0 fade, 1..4 wipe from left, right, top, bottom
    };

    class FTexture : public FNode {
    public:
        explicit FTexture(FLayer* layer) : parent(layer) {}
        void DrawSelf(FDrawContext& context, int32_t dx, int32_t dy) override;

        FLayer* parent;
        int32_t textureId = -1;
        float strength = 1.0f; // how much the colour animation replaces white
    };

    class FCompoundImage : public FNode {
    public:
        explicit FCompoundImage(FLayer* layer) : parent(layer) {}
        void DrawSelf(FDrawContext& context, int32_t dx, int32_t dy) override;

        FLayer* parent;
        int32_t imageId = -1;
    };

    // "move_x": scrolls its layer sideways, wrapping round the screen.
    class FAnimMoveX : public FNode {
    public:
        FAnimMoveX(FLayer* layer, float pixelsPerSecond) : parent(layer), speed(pixelsPerSecond) {}
        void Update(float dt) override;

        FLayer* parent;
        float speed;
    };

    // A running value between two limits, by one of the modes below.
    struct FOscillator {
        enum Mode : int32_t { LOOP = 0, PING_PONG = 2, PING_PONG_RANDOM = 3, PING_PONG_HOLDS = 4, SIMPLE = 5 };

        // Reads "anim_type" and the range; starts at initial.
        void Load(CKEMXMLLoader& xml, pug::xml_node e, float initial);
        // Reads the pauses of "color" animations as well.
        void LoadIntervals(CKEMXMLLoader& xml, pug::xml_node e);
        void Update(float dt);

        int32_t mode = SIMPLE;
        float value = 0.0f;
        float output = 0.0f;
        float speed = 0.0f;
        float rangeMin = 0.0f, rangeMax = 0.0f;
        float intervalMin = 0.0f, intervalMax = 0.0f;
        float interval = 0.0f;
        float nextMark = 0.0f, nextStart = 0.0f;
        float interval2 = 0.0f;
        float time = 0.0f;
    };

    // "move": scrolls the texture's coordinates.
    class FTexAnimMove : public FNode {
    public:
        static FTexAnimMove* Load(CKEMXMLLoader& xml, pug::xml_node e);
        void Update(float dt) override;
        void Apply(FDrawContext& context) override;
        void Reset(FDrawContext& context) override;

        float offsetX = 0.0f, offsetY = 0.0f;
        float speedX = 0.0f, speedY = 0.0f;
    };

    // "rotation": turns the texture's coordinates about the surface's centre.
    class FTexAnimRotate : public FNode {
    public:
        static FTexAnimRotate* Load(CKEMXMLLoader& xml, pug::xml_node e);
        void Update(float dt) override;
        void Apply(FDrawContext& context) override;
        void Reset(FDrawContext& context) override;

        FOscillator angle;
    };

    // "color": blends between two colours by the oscillator.
    class FColorAnim : public FNode {
    public:
        static FColorAnim* Load(CKEMXMLLoader& xml, pug::xml_node e);
        void Update(float dt) override;
        void Apply(FDrawContext& context) override;
        void Reset(FDrawContext& context) override;

        FOscillator blend;
        CKEMColorRGBA startColor{0.0f, 0.0f, 0.0f, 0.0f};
        CKEMColorRGBA endColor{0.0f, 0.0f, 0.0f, 0.0f};
    };

    // "external": an animation file places, turns, scales and colours the texture.
    class FExternalAnim : public FNode {
    public:
        FExternalAnim(FTexture* texture, FAnimationSet* set) : parent(texture), animations(set) {}
        // Loads the file into the set; the state starts at the layer's corner.
        static FExternalAnim* Load(CKEMXMLLoader& xml, pug::xml_node e, FTexture* texture, FAnimationSet* set);
        void Update(float dt) override;
        void Apply(FDrawContext& context) override;
        void Reset(FDrawContext& context) override;

        FTexture* parent;
        FAnimationSet* animations; // the background's
        int32_t definitionId = 0;
        FAnimationState state;
        float startIn = 0.0f;           // seconds before the first start
        float pivotX = 0.0f, pivotY = 0.0f; // in the layer's own coordinates
        int32_t lastFrame = 0;
        uint8_t once = 0;
    };

    FBackground() = default;
    // The animations, the layers, then the textures to release (while the resource manager exists).
    ~FBackground();
    FBackground(const FBackground&) = delete;
    FBackground& operator=(const FBackground&) = delete;

    // Reads "media\\backgrounds\\<name>"; a file that cannot be read leaves the background empty.
    void Load(const char* name);
    // Moves, fades and plays, while the animation switch is on.
    void Update(float dt);
    // Every layer, its textures shifted by dx, dy. dt and blend are not used.
    void Draw(float dt, float blend, int32_t dx, int32_t dy);

    const std::vector<FLayer*>& GetLayers() const { return layers; }
    FAnimationSet& GetAnimations() { return animations; }

    int32_t active = 0;

private:
    void LoadLayer(CKEMXMLLoader& xml, pug::xml_node e);
    FNode* LoadTexture(CKEMXMLLoader& xml, pug::xml_node e, FLayer* layer);
    FNode* LoadCompoundImage(CKEMXMLLoader& xml, pug::xml_node e, FLayer* layer);
    FNode* LoadLayerAnimation(CKEMXMLLoader& xml, pug::xml_node e, FLayer* layer);
    FNode* LoadTextureAnimation(CKEMXMLLoader& xml, pug::xml_node e, FTexture* texture);

    std::vector<FLayer*> layers; // owned, in file order
    FDrawContext context;
    std::vector<int32_t> releaseList;
    FAnimationSet animations;
};
