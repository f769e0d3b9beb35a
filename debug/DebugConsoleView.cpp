/*
 * Turns text from the input line, the script runner or the history into a registered command and
 * runs it, writing the results to the panel. currentCommand holds a name picked by Tab or an arrow
 * key, while previousInputText holds the text last typed; SetCommand prefers the pick, then clears
 * both. Game log lines take another path: a sink queues them from whichever thread logs, and
 * Update moves them to the panel on the main thread. Both paths meet in AppendLine, which also
 * raises the event for plain text outputs, and are followed by a trim to the panel's height.
 */
#include "debug/DebugConsoleView.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/core/GameObject.h"
#include "engine/log/CallbackSink.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace hexfall {

namespace {

std::string Lower(std::string text) {
    // The parameter is unsigned because tolower is undefined for negative values, which a plain
    // char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

DebugMessageDecorator::MessageSeverity SeverityOf(engine::LogSeverity severity) {
    switch (severity) {
        case engine::LogSeverity::Warning:
            return DebugMessageDecorator::MessageSeverity::WARNING;
        case engine::LogSeverity::Error:
            return DebugMessageDecorator::MessageSeverity::ERROR;
        case engine::LogSeverity::Debug:
            break;
    }
    return DebugMessageDecorator::MessageSeverity::DEBUG;
}

}  // namespace

/// Log lines waiting for the next frame: the logger may call from the publishing library's
/// thread, and the console's text belongs to the main thread.
struct DebugConsoleView::PendingLog {
    std::mutex lock;
    std::vector<std::pair<engine::LogSeverity, std::string>> lines;
};

void DebugConsoleView::StringParamDelegateCommand::SetFullLineText(
    const std::string& fullLineText) {
    // Only the first space splits: "wait  5" with two spaces gives " 5", so a command that minds
    // blanks trims its own argument.
    std::size_t space = fullLineText.find(' ');
    if (space != std::string::npos) arg = fullLineText.substr(space + 1);
}

bool DebugConsoleView::IsActive() const {
    return consoleContainer && consoleContainer->ActiveSelf();
}

void DebugConsoleView::Awake() {
    SetInstance(this);
    onConsoleClick = [this] { ToggleConsole(); };
    if (consoleButton)
        subscriptions.emplace_back(consoleButton->OnClick.Subscribe([this] {
            if (onConsoleClick) onConsoleClick();
        }));
    if (consoleContainer) consoleContainer->SetActive(false);
    // The buttons' press took the keyboard from the input line: it goes back, so typing after a
    // click is kept.
    if (sendButton)
        subscriptions.emplace_back(sendButton->OnClick.Subscribe([this] {
            SetCommand();
            FocusInput();
        }));
    if (clearConsoleButton)
        subscriptions.emplace_back(clearConsoleButton->OnClick.Subscribe([this] {
            ClearConsole();
            FocusInput();
        }));
    if (inputField) {
        subscriptions.emplace_back(inputField->OnValueChanged.Subscribe(
            [this](const std::string& text) { OnInputValueChanged(text); }));
        subscriptions.emplace_back(
            inputField->OnSubmit.Subscribe([this](const std::string&) { SetCommand(); }));
        subscriptions.emplace_back(inputField->OnNavigationKey.Subscribe(
            [this](engine::Key key) { OnNavigationKey(key); }));
    }
    AddDebugCommand("List", [this] { ListCommands(); });
}

void DebugConsoleView::OnEnable() {
    if (!showLog) return;
    // Attached only while the console runs, so a hidden console collects nothing.
    pendingLog = std::make_shared<PendingLog>();
    // The sink holds the queue weakly, so a log call arriving after OnDisable has dropped the
    // queue finds nothing to lock and returns without touching this component.
    std::weak_ptr<PendingLog> queue = pendingLog;
    // Copied so that the sink never reads the component from another thread. A change to
    // logMinimum therefore takes effect at the next OnEnable.
    const engine::LogSeverity minimum = logMinimum;
    logSink = engine::ScopedLogSink(std::make_shared<engine::CallbackSink>(
        [queue, minimum](engine::LogSeverity severity, std::string_view text) {
            if (severity < minimum) return;
            if (auto q = queue.lock()) {
                std::lock_guard<std::mutex> guard(q->lock);
                q->lines.emplace_back(severity, std::string(text));
            }
        }));
}

void DebugConsoleView::OnDisable() {
    // The sink goes before the queue it feeds. Lines not yet drained are dropped with the queue.
    logSink.Reset();
    pendingLog.reset();
}

void DebugConsoleView::OnDestroy() {
    logSink.Reset();
    // The handlers capture this, so they are released here along with the click callback.
    subscriptions.clear();
    onConsoleClick = nullptr;
}

void DebugConsoleView::Update() {
    DrainLog();
}

void DebugConsoleView::DrainLog() {
    if (!pendingLog) return;
    std::vector<std::pair<engine::LogSeverity, std::string>> lines;
    {
        // The lock is held only for the swap. AppendLine raises an event, and a handler that logs
        // would come back into the sink and block on this same mutex if it were still held;
        // instead its line waits for the next drain.
        std::lock_guard<std::mutex> guard(pendingLog->lock);
        lines.swap(pendingLog->lines);
    }
    if (lines.empty()) return;
    // Measuring the text is most of a message's cost: a burst of lines is trimmed once.
    for (const auto& [severity, text] : lines) AppendLine(text, SeverityOf(severity));
    TruncateOverflowingLines();
}

void DebugConsoleView::AddDebugCommand(const std::string& commandName,
                                       std::unique_ptr<BaseDelegateCommand> callback) {
    if (!callback || FindCommand(commandName)) return;
    debugCommands.emplace_back(commandName, std::move(callback));
}

void DebugConsoleView::AddDebugCommand(const std::string& commandName,
                                       VoidDelegateCommand::VoidDelegate method) {
    AddDebugCommand(commandName, std::make_unique<VoidDelegateCommand>(std::move(method)));
}

void DebugConsoleView::AddDebugCommand(const std::string& commandName,
                                       StringParamDelegateCommand::StringParamDelegate method) {
    AddDebugCommand(commandName, std::make_unique<StringParamDelegateCommand>(std::move(method)));
}

// Matches the exact spelling, case included, so typed text has to pass through ResolveCommand
// first.
DebugConsoleView::BaseDelegateCommand* DebugConsoleView::FindCommand(
    const std::string& name) const {
    for (const auto& [commandName, command] : debugCommands)
        if (commandName == name) return command.get();
    return nullptr;
}

std::string DebugConsoleView::ResolveCommand(const std::string& commandText) const {
    // Without a space, find returns npos and the whole text is the word. "LI 3" becomes "li",
    // which is found in "List"; when several names contain the word, the one registered first
    // wins.
    const std::string word = Lower(commandText.substr(0, commandText.find(' ')));
    for (const auto& entry : debugCommands)
        if (Lower(entry.first).find(word) != std::string::npos) return entry.first;
    return commandText;
}

void DebugConsoleView::DisplayMessage(const std::string& message, MessageSeverity severity) {
    AppendLine(message, severity);
    TruncateOverflowingLines();
}

void DebugConsoleView::AppendLine(const std::string& message, MessageSeverity severity) {
    if (consoleText)
        consoleText->SetText(consoleText->GetText() +
                             DebugMessageDecorator::DecorateOnPanel(severity, message));
    // Raised even when there is no text widget, so a script's echo works without a panel.
    OnMessageDisplayed.Raise(severity, message);
}

void DebugConsoleView::ClearConsole() {
    if (consoleText) consoleText->SetText("");
}

void DebugConsoleView::TruncateOverflowingLines() {
    if (!consoleContainer || !consoleText) return;
    engine::ui::RectTransform* rect = consoleText->GetRectTransform();
    if (!rect) return;
    const float height = rect->Rect().height;
    if (consoleText->PreferredHeight() <= height) return;
    const std::string text = consoleText->GetText();
    // Where the text starts once the first k + 1 lines are gone; the last start leaves nothing.
    std::vector<std::size_t> starts;
    // For "a\nb\nc\n" the starts are 2, 4 and 6, and 6 is already the size. For "a\nb" the only
    // newline gives 2, so the size, 3, is added as the start that leaves nothing.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        starts.push_back(at + 1);
    if (starts.empty() || starts.back() != text.size()) starts.push_back(text.size());
    auto keep = [&](std::size_t k) { consoleText->SetText(text.substr(starts[k])); };
    keep(0);
    // A rectangle without height fits nothing: one line goes, and that is all.
    if (height <= 0.0f || consoleText->PreferredHeight() <= height) return;
    // Fewer lines are never taller, so the fewest to drop is found by halving, each try a
    // measure of the text (the costly part).
    std::size_t overflows = 0, fits = starts.size() - 1;
    // Dropping up to starts[overflows] is known to be too tall, and starts[fits] is taken to fit,
    // at worst as the empty text. With six starts the bounds are 0 and 5, so 2 is tried first; the
    // loop ends when the bounds are neighbours, or at once when there is a single start.
    while (fits - overflows > 1) {
        std::size_t mid = overflows + (fits - overflows) / 2;
        keep(mid);
        if (consoleText->PreferredHeight() <= height)
            fits = mid;
        else
            overflows = mid;
    }
    // The last try may have been one that overflowed, so the text that fits is set again.
    keep(fits);
}

std::string DebugConsoleView::InputText() const {
    return inputField ? inputField->GetText() : previousInputText;
}

// With notify, the field's change handler records the text as typed. Without it previousInputText
// keeps what the user typed, which repeated Tab presses rely on.
void DebugConsoleView::SetInputText(const std::string& text, bool notify) {
    if (!inputField) return;
    if (notify)
        inputField->SetText(text);
    else
        inputField->SetTextWithoutNotify(text);
}

void DebugConsoleView::OnInputValueChanged(const std::string& text) {
    previousInputText = text;
}

void DebugConsoleView::ManualSetCommand(const std::string& command) {
    // What is put in the line is the command, whatever an earlier Tab or arrow picked.
    currentCommand.clear();
    // Set directly as well, so a command runs even when the console has no input field.
    previousInputText = command;
    SetInputText(command, true);
    SetCommand();
}

void DebugConsoleView::SetCommand() {
    std::string commandText = currentCommand.empty() ? previousInputText : currentCommand;
    // The argument comes from the line as it stands, not from the resolved name: "wai 5" can
    // resolve to "wait" and still pass on 5. It is read before the line is emptied below.
    const std::string fullLineText = InputText();
    currentCommand = ResolveCommand(commandText);
    if (BaseDelegateCommand* command = FindCommand(currentCommand)) {
        // A copy, because a command that itself calls SetCommand or ManualSetCommand clears
        // currentCommand before the history entry is made.
        const std::string name = currentCommand;
        DisplayMessage("Selected command: " + name, MessageSeverity::WARNING);
        command->SetFullLineText(fullLineText);
        command->Launch();
        commandsHistory.push_back(name);
        // Points at the newest entry, so the next Up recalls the command just run. Unrecognized
        // text does not enter the history.
        commandHistoryIndex = static_cast<int>(commandsHistory.size()) - 1;
    } else {
        DisplayMessage("Unrecognized command: " + previousInputText, MessageSeverity::WARNING);
    }
    SetInputText("", false);
    currentCommand.clear();
    previousInputText.clear();
}

void DebugConsoleView::ToggleConsole() {
    if (!consoleContainer) return;
    consoleContainer->SetActive(!consoleContainer->ActiveSelf());
    FocusInput();
}

void DebugConsoleView::FocusInput() {
    // ToggleConsole calls this after closing the panel too, and the check keeps a hidden line from
    // taking the keyboard.
    if (inputField && consoleContainer && consoleContainer->ActiveSelf()) inputField->Focus();
}

void DebugConsoleView::OnNavigationKey(engine::Key key) {
    if (key == engine::Key::Tab) CompleteCommand();
    if (key == engine::Key::Up) RecallPrevious();
    if (key == engine::Key::Down) RecallNext();
}

void DebugConsoleView::CompleteCommand() {
    // Searches by the typed text, not by the name a previous Tab put in the line. A second Tab
    // therefore finds the same candidates and steps on: with two matches the index goes 0, 1, 0. A
    // changed candidate list starts again at 0.
    const std::string typed = Lower(previousInputText);
    std::vector<std::string> candidates;
    for (const auto& entry : debugCommands)
        if (Lower(entry.first).find(typed) != std::string::npos) candidates.push_back(entry.first);
    if (!candidates.empty() && candidates == matchesCommands)
        commandIndex = (commandIndex + 1) % static_cast<int>(candidates.size());
    else
        commandIndex = 0;
    matchesCommands = std::move(candidates);
    if (matchesCommands.empty()) return;
    currentCommand = matchesCommands[static_cast<std::size_t>(commandIndex)];
    SetInputText(currentCommand, false);
}

void DebugConsoleView::RecallPrevious() {
    if (commandHistoryIndex >= 0) UpdateHistory(-1);
}

void DebugConsoleView::RecallNext() {
    // A non-empty history means that SetCommand has set the index to 0 or more, so UpdateHistory
    // can use it as a subscript.
    if (!commandsHistory.empty() && commandHistoryIndex < static_cast<int>(commandsHistory.size()))
        UpdateHistory(1);
}

void DebugConsoleView::UpdateHistory(int inc) {
    previousInputText = InputText();
    // The entry at the index is shown first and the index moves afterwards. With three entries and
    // the index at 2, Up shows entry 2 and then 1 and 0, where the clamp holds it.
    currentCommand = commandsHistory[static_cast<std::size_t>(commandHistoryIndex)];
    SetInputText(currentCommand, false);
    commandHistoryIndex =
        std::clamp(commandHistoryIndex + inc, 0, static_cast<int>(commandsHistory.size()) - 1);
}

void DebugConsoleView::ListCommands() {
    DisplayMessage("Commands List:", MessageSeverity::WARNING);
    for (const auto& entry : debugCommands) DisplayMessage(entry.first, MessageSeverity::WARNING);
}

}  // namespace hexfall
