// The "Animations" window: the project's animations, the current one's
// frames as a strip of small previews with their ticks, its rate and loop,
// and the player. While the window is open the sprite editor's preview shows
// the frame the player is on; playing changes nothing in the project.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/tool_base.h"
#include "document/document.h"
#include "export/animation_gif_file.h"
#include "msx/composition_mode.h"
#include "msx/animation_bounds.h"
#include "msx/playback.h"
#include "editor/frame_thumbnails.h"
#include "editor/editor_state.h"
#include "msx/pixel_stack.h"

class ToolAnimations : public ToolBase {
public:
    // `spriteEditor` is the sprite editor's shared state: its current Sprite
    // GFX is what "Add Frame" adds, its preview shows the player's frame.
    ToolAnimations(Document& document, EditorState& spriteEditor);
    // Stops a GIF being written and waits for its thread.
    ~ToolAnimations() override { gifJob.cancel(); }

    void init() override;
    // Moves the player on by the frame's time and tells the preview its frame.
    void update() override;
    // While the open window plays an animation whose frame will change.
    bool animating() const override;
    // While playing: the seconds until the player's next frame is due; 0
    // while a GIF is written (its progress shows every frame).
    double secondsToChange() const override;

    // Playback time, for tests: the seconds the next update adds (the frame's
    // delta time when negative).
    double nextFrameSeconds = -1.0;

    int32_t currentAnimation = 0;
    int32_t selectedFrame = -1;
    bool onionSkin = false;
    AnimationPlayer player;

    // "Export GIF...": the zoom the GIF is written at (the window's, never
    // stored), the preview's composition (given by the program), the
    // writer running and, for tests, what runs on the writer's thread after
    // each frame.
    int gifZoom = 4;
    std::function<CompositionMode()> previewMode;
    exporter::AnimationGifJob gifJob;
    std::function<void(int written)> gifFrameWritten;
    static constexpr const char* gifChooserKey = "ExportAnimationGif";

protected:
    void drawContent() override;
    void afterWindow() override;

private:
    const Animation* current() const;
    void followUndo();
    void drawList();
    void drawSettings(const Animation& animation);
    void followStrip(const Animation& animation, bool layersMayHaveChanged = true);
    void drawStrip(const Animation& animation);
    // Frame `frame` of the strip, showing `square` of sprite space.
    void drawThumbnail(const Animation& animation, int frame, const SpriteSpaceSquare& square);
    void drawFrameButtons(const Animation& animation);
    void drawPlayer(const Animation& animation);
    void drawGifExport(const Animation& animation);
    void openGifChooser(const Animation& animation);
    void startGif(const std::string& path);
    void takeGifOutcome();
    void drawModalWindows() override;
    void editCurrent(const char* step, auto&& edit);

    Document& document;
    EditorState& spriteEditor;
    bool deletePending = false;
    // The preview follows a paused animation only after a step in this
    // window, and only while the window keeps the focus.
    bool stepped = false;
    bool focused = false;
    uint64_t seenHistoryMoves = 0;
    char nameBuffer[32] = {};
    std::string shownName;  // a list row's name as it shows, storage kept between frames
    // Each list row's label ("NN name"), made again only when its name changes.
    struct ListLabel {
        std::string name, text;
    };
    std::vector<ListLabel> listLabels;
    const char* listLabel(size_t row, const std::string& name);
    int32_t nameFor = -1;  // the animation nameBuffer holds the name of
    FrameThumbnails thumbnails;
    using StripLabel = std::array<char, 16>;
    struct Strip {  // what the strip shows, kept between frames (followStrip)
        int32_t animation = -1;
        size_t gfxCount = 0;
        std::vector<std::vector<SpriteLayer>> layers;  // every Sprite GFX's, as the square was found
        std::vector<AnimationFrame> frames;
        float fontSize = 0.0f;
        float thumbnailSide = 0.0f;
        SpriteSpaceSquare square;
        int patternsUsed = 0;
        std::vector<StripLabel> labels;  // "GFX n" or "missing" under each thumbnail
        std::vector<float> columnX;      // each column's left edge; last: the strip's width
    } strip;
    int typingTicks = -1;  // the frame whose ticks field has the keyboard, or -1
    bool gifChooserOpen = false;
    int32_t gifAnimation = -1;  // the animation the chooser was opened for
};
