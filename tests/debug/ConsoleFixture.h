/*
 * Builds a small running game around the developer console so that tests can drive it as a player
 * would. SetUp creates the input and UI systems, Build creates and links the objects and runs one
 * frame, and the helpers then queue scripted input and run the frames that consume it. Effects are
 * read back from the game objects or from `shown`, which a subscription fills with the messages
 * the view displays. Build must come before the helpers that touch the view or the input line,
 * because those pointers are null until then.
 */
#pragma once
// A headless scene with the developer console on a reference-sized screen: the panel, its
// message text, the input line with send and clear buttons, and the commands' manager wired to a
// session controller and a profile kept in memory. Keys and clicks are scripted.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "debug/DebugConsoleView.h"
#include "debug/DebugManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/FakePlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "gameplay/GameManager.h"
#include "gameplay/Profile.h"

namespace hexfall::test {

class ConsoleFixture : public ::testing::Test {
protected:
    using Severity = DebugMessageDecorator::MessageSeverity;

    // The raw script pointer is taken before the move, since the input system owns the source from
    // then on.
    void SetUp() override {
        auto source = std::make_unique<engine::ScriptedInputSource>();
        script = source.get();
        input = &scene.AddSystem<engine::InputSystem>(std::move(source));
        ui = &scene.AddSystem<engine::ui::UISystem>(scene);
        // Screen() relies on this size: the centre of the canvas lies at half of it, (540, 960).
        ui->SetScreenSize({1080, 1920});
    }

    /// Builds the scene; `extra` adds more objects inside the same build.
    void Build(bool debugBuild = true, const std::function<void(engine::Scene&)>& extra = nullptr) {
        // The links are set inside the build callback, and `extra` runs last so that it can use
        // the finished view and manager. A component added there already takes part in the frame
        // run at the end.
        scene.Build([&](engine::Scene& s) {
            engine::GameObject& services = s.CreateObject("Services");
            gameManager = &services.AddComponent<GameManager>();
            gameManager->isDebugBuild = debugBuild;
            gameManager->systemClock = &platform.clock;
            profile = &services.AddComponent<Profile>();
            profile->platform = &platformView;
            gameManager->SetProfile(profile);

            engine::GameObject& root = s.CreateObject("DebugConsole");
            root.AddComponent<engine::ui::RectTransform>();
            root.AddComponent<engine::ui::Canvas>();
            toggle = &MakeButton(root, "Toggle", {440, -860}, {132, 132});
            panel = &Element(root, "Panel", {0, 400}, {1000, 1000});
            panel->AddComponent<engine::ui::Image>();
            engine::GameObject& textObject = Element(*panel, "Text", {0, 100}, {900, 600});
            text = &textObject.AddComponent<engine::ui::Text>();
            text->SetFontSize(30);
            text->SetRaycastTarget(false);
            engine::GameObject& fieldObject = Element(*panel, "Field", {-100, -400}, {700, 132});
            fieldObject.AddComponent<engine::ui::Image>();
            field = &fieldObject.AddComponent<engine::ui::InputField>();
            engine::GameObject& label = Element(fieldObject, "Label", {0, 0}, {680, 132});
            label.AddComponent<engine::ui::Text>().SetRaycastTarget(false);
            field->SetTextComponent(label.GetComponent<engine::ui::Text>());
            send = &MakeButton(*panel, "Send", {330, -400}, {132, 132});
            clear = &MakeButton(*panel, "Clear", {450, -400}, {132, 132});

            view = &root.AddComponent<DebugConsoleView>();
            // Engine log lines stay out of the console, so they cannot disturb tests that count
            // messages. A test that wants them turns this on itself.
            view->showLog = false;
            view->consoleText = text;
            view->consoleButton = toggle;
            view->consoleContainer = panel;
            view->clearConsoleButton = clear;
            view->inputField = field;
            view->sendButton = send;
            manager = &root.AddComponent<DebugManager>();
            manager->console = view;
            manager->SetGameManager(gameManager);
            manager->SetProfile(profile);
            if (extra) extra(s);
        });
        // Subscribed after the build but before its first frame: messages shown while the objects
        // are created are missed, those of that frame are kept.
        messages.emplace_back(view->OnMessageDisplayed.Subscribe(
            [this](Severity severity, const std::string& m) { shown.emplace_back(severity, m); }));
        host.RunFrame();
    }

    // The parent is given at creation, so the position counts from the parent. A button at (330,
    // -400) inside the panel at (0, 400) ends up at (330, 0) on the canvas, which is the point a
    // test must click.
    engine::GameObject& Element(engine::GameObject& parent, const std::string& name,
                                engine::Vec2 position, engine::Vec2 size) {
        engine::GameObject& o = scene.CreateObject(name, &parent.GetTransform());
        auto& rect = o.AddComponent<engine::ui::RectTransform>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return o;
    }
    engine::ui::Button& MakeButton(engine::GameObject& parent, const std::string& name,
                                   engine::Vec2 position, engine::Vec2 size) {
        engine::GameObject& o = Element(parent, name, position, size);
        o.AddComponent<engine::ui::Image>();
        return o.AddComponent<engine::ui::Button>();
    }

    // Canvas points count from the centre, screen points from a corner. The toggle at (440, -860)
    // becomes (980, 100).
    static engine::Vec2 Screen(engine::Vec2 canvasPoint) {
        return {540.0f + canvasPoint.x, 960.0f + canvasPoint.y};
    }
    // Press and release are scripted on separate frames, so two frames must run before the click
    // is complete.
    void Click(engine::Vec2 canvasPoint) {
        script->Press(Screen(canvasPoint)).NextFrame().Release(Screen(canvasPoint)).NextFrame();
        host.RunFrames(2);
    }
    /// Canvas points of the controls: the panel's children sit 400 above its own.
    void OpenConsole() {
        Click({440, -860});
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on with a
        // closed console.
        ASSERT_TRUE(view->IsActive());
        ASSERT_TRUE(field->IsFocused());
    }
    void Type(const std::string& typed) {
        script->Type(typed).NextFrame();
        host.RunFrame();
    }
    // One frame carries the key and an empty one follows, so two frames are run to use up the
    // script.
    void Press(engine::Key key) {
        script->PressKey(key).NextFrame().NextFrame();
        host.RunFrames(2);
    }
    /// The messages shown since the last call.
    std::vector<std::pair<Severity, std::string>> TakeShown() { return std::exchange(shown, {}); }
    // Reads `shown` without emptying it, so commands run earlier still count until TakeShown is
    // called. Searching backwards from position 0 tests only the start of a message.
    std::vector<std::string> SelectedCommands() const {
        std::vector<std::string> names;
        const std::string prefix = "Selected command: ";
        for (const auto& [severity, m] : shown)
            if (m.rfind(prefix, 0) == 0) names.push_back(m.substr(prefix.size()));
        return names;
    }

    // The platform outlives the scene, whose teardown still saves the day.
    engine::FakePlatform platform;
    // The profile keeps a pointer to this object, so it too is declared before the host and
    // destroyed after it.
    engine::Platform platformView = platform.View();
    engine::Host host;
    engine::Scene& scene = host.GetScene();
    // None of the pointers from here on own anything: the systems and components belong to the
    // scene and die with the host.
    engine::ScriptedInputSource* script = nullptr;
    engine::InputSystem* input = nullptr;
    engine::ui::UISystem* ui = nullptr;

    GameManager* gameManager = nullptr;
    Profile* profile = nullptr;
    engine::ui::Button* toggle = nullptr;
    engine::GameObject* panel = nullptr;
    engine::ui::Text* text = nullptr;
    engine::ui::InputField* field = nullptr;
    engine::ui::Button* send = nullptr;
    engine::ui::Button* clear = nullptr;
    DebugConsoleView* view = nullptr;
    DebugManager* manager = nullptr;
    std::vector<std::pair<Severity, std::string>> shown;
    // Declared last and therefore destroyed first: the callback writes to `shown` through `this`,
    // so it must be gone before that vector is.
    std::vector<engine::ScopedSubscription> messages;
};

}  // namespace hexfall::test
