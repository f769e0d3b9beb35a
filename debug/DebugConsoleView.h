#pragma once
// The developer console: a toggle button opens a panel with the message text, an input line and
// send and clear buttons. Typed commands are matched by case-insensitive substring against a
// registry of named commands (in registration order), completed with Tab, recalled with the
// arrow keys and run. Log lines of the game are shown too, with their severity.
//
// A line is resolved by its first word; a string command gets the text after the first space.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "debug/DebugMessageDecorator.h"
#include "engine/core/Event.h"
#include "engine/input/Key.h"
#include "engine/log/Log.h"
#include "framework/pool/Singleton.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class InputField;
class Text;
}  // namespace engine::ui

namespace hexfall {

class DebugConsoleView : public Vellum::Singleton<DebugConsoleView> {
public:
    using MessageSeverity = DebugMessageDecorator::MessageSeverity;

    static constexpr int MAX_LINES = 20;

    class BaseDelegateCommand {
    public:
        virtual ~BaseDelegateCommand() = default;
        /// The whole typed line, command word included.
        virtual void SetFullLineText(const std::string& fullLineText) { (void)fullLineText; }
        virtual void Launch() {}
    };

    class VoidDelegateCommand : public BaseDelegateCommand {
    public:
        using VoidDelegate = std::function<void()>;
        explicit VoidDelegateCommand(VoidDelegate method) : method(std::move(method)) {}
        void Launch() override {
            if (method) method();
        }

    private:
        VoidDelegate method;
    };

    class StringParamDelegateCommand : public BaseDelegateCommand {
    public:
        using StringParamDelegate = std::function<void(const std::string&)>;
        explicit StringParamDelegateCommand(StringParamDelegate method)
            : method(std::move(method)) {}
        /// Takes everything after the first space; a line without a space keeps the last one.
        void SetFullLineText(const std::string& fullLineText) override;
        void Launch() override {
            if (method) method(arg);
        }
        const std::string& Arg() const { return arg; }

    private:
        StringParamDelegate method;
        std::string arg;
    };

    // Scene references.
    engine::ui::Text* consoleText = nullptr;
    engine::ui::Button* consoleButton = nullptr;
    /// The panel; hidden when the console is created.
    engine::GameObject* consoleContainer = nullptr;
    engine::ui::Button* clearConsoleButton = nullptr;
    engine::ui::InputField* inputField = nullptr;
    engine::ui::Button* sendButton = nullptr;
    /// Game log lines shown in the console, from this severity up.
    bool showLog = true;
    engine::LogSeverity logMinimum = engine::LogSeverity::Debug;

    /// The panel is shown.
    bool IsActive() const;

    /// A name already registered keeps its first command.
    void AddDebugCommand(const std::string& commandName,
                         std::unique_ptr<BaseDelegateCommand> callback);
    void AddDebugCommand(const std::string& commandName, VoidDelegateCommand::VoidDelegate method);
    void AddDebugCommand(const std::string& commandName,
                         StringParamDelegateCommand::StringParamDelegate method);
    /// Appends a formatted line, then trims the oldest lines that do not fit.
    void DisplayMessage(const std::string& message,
                        MessageSeverity severity = MessageSeverity::DEBUG);
    void ClearConsole();
    /// Puts `command` into the input line and runs it as if sent.
    void ManualSetCommand(const std::string& command);
    /// Runs what is in the input line.
    void SetCommand();
    /// Flips the panel and gives the input line the focus.
    void ToggleConsole();

    /// Tab: completes with the next registered name containing what was typed.
    void CompleteCommand();
    /// Up (-1) and Down (+1) through the commands run.
    void RecallPrevious();
    void RecallNext();

    /// Every line shown, undecorated, as it is shown (for plain text outputs).
    engine::Event<MessageSeverity, const std::string&> OnMessageDisplayed;

    // Read by tests and the script runner.
    const std::vector<std::pair<std::string, std::unique_ptr<BaseDelegateCommand>>>& Commands()
        const {
        return debugCommands;
    }
    BaseDelegateCommand* FindCommand(const std::string& name) const;
    const std::string& CurrentCommand() const { return currentCommand; }
    const std::string& PreviousInputText() const { return previousInputText; }
    const std::vector<std::string>& CommandsHistory() const { return commandsHistory; }
    int CommandHistoryIndex() const { return commandHistoryIndex; }
    /// The registered name `commandText` resolves to: the first whose lower-case form contains
    /// the lower-case first word of the text, else the text itself.
    std::string ResolveCommand(const std::string& commandText) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct PendingLog;

    void AppendLine(const std::string& message, MessageSeverity severity);
    /// Gives the input line the keyboard while the panel is open.
    void FocusInput();
    void UpdateHistory(int inc);
    void TruncateOverflowingLines();
    void OnInputValueChanged(const std::string& text);
    void OnNavigationKey(engine::Key key);
    std::string InputText() const;
    void SetInputText(const std::string& text, bool notify);
    void ListCommands();
    void DrainLog();

    std::function<void()> onConsoleClick;
    std::vector<std::pair<std::string, std::unique_ptr<BaseDelegateCommand>>> debugCommands;
    std::string currentCommand;
    std::string previousInputText;
    std::vector<std::string> matchesCommands;
    std::vector<std::string> commandsHistory;
    int commandHistoryIndex = -1;
    int commandIndex = 0;
    std::vector<engine::ScopedSubscription> subscriptions;
    std::shared_ptr<PendingLog> pendingLog;
    engine::ScopedLogSink logSink;
};

}  // namespace hexfall
