#pragma once
// A headless interface: a canvas of 540 x 960 on a loop with scripted input, events and tweens.
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollStrip.h"

namespace engine::test {

class UiScene : public ::testing::Test {
protected:
    UiScene() {
        input.AttachTo(loop);
        events.AttachTo(loop);
        tweens.AttachTo(loop);
        tweens.MakeCurrent();
    }

    // A panel of the given size with its pivot at its centre, placed at a canvas point.
    SceneObject& Panel(const char* name, Vec2 centre, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject& object = scene.CreateObject(name, parent != nullptr ? parent : &canvasObject);
        object.AddBehaviour<RectTransform>(size);
        object.SetPosition({centre.x, centre.y, 0});
        object.AddBehaviour<Image>(Color::White());
        return object;
    }
    Button& ButtonAt(const char* name, Vec2 centre, Vec2 size, int* clicks) {
        auto& button = Panel(name, centre, size).AddBehaviour<Button>();
        button.OnClick().AddListener([clicks] { ++*clicks; });
        return button;
    }

    // A strip across the bottom of the canvas; its row, `rowWidth` wide, starts at the left edge.
    struct Strip {
        ScrollStrip& strip;
        SceneObject& row;
    };
    Strip StripWithRow(float rowWidth) {
        SceneObject& window = Panel("Strip", {270, 880}, {540, 120});
        auto& strip = window.AddBehaviour<ScrollStrip>();
        SceneObject& row = scene.CreateObject("Row", &window);
        row.AddBehaviour<RectTransform>(Vec2{rowWidth, 120}, Vec2{0, 0.5f});
        row.SetPosition({0, 880, 0});
        strip.SetContent(&row);
        return {strip, row};
    }

    Scene scene;
    Time time{Time::Mode::Virtual};
    FrameLoop loop{scene, time};
    ScriptedInput script;
    InputSystem input{script};
    EventSystem events;
    TweenManager tweens;
    SceneObject& canvasObject = scene.CreateObject("Canvas");
    Canvas& canvas = canvasObject.AddBehaviour<Canvas>();
};

}  // namespace engine::test
