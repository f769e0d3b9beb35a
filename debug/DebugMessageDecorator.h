#pragma once
// Formats the developer console's lines: a severity label in its colour, as a rich-text colour
// tag, then the message.

#include <string>

#include "engine/core/Math.h"

namespace hexfall {

class DebugMessageDecorator {
public:
    enum class MessageSeverity { DEBUG = 0, WARNING = 1, ERROR = 2 };

    /// "<color=#RRGGBB>[LABEL]</color> : message\n".
    static std::string Decorate(MessageSeverity severity, const std::string& message);
    /// The same line without the colour tag and the newline ("[LABEL] : message"), for plain
    /// text outputs; newlines inside the message become spaces, so it stays one line.
    static std::string PlainLine(MessageSeverity severity, const std::string& message);
    /// "#RRGGBB": each component times 255, truncated, clamped to a byte; alpha is left out.
    static std::string ColorToHexConverter(engine::Color color);

    /// The console's own line: the label in a colour that reads on its dark panel (the DEBUG
    /// blue and the ERROR red above are too dark there).
    static std::string DecorateOnPanel(MessageSeverity severity, const std::string& message);

    static const char* Label(MessageSeverity severity);
    static engine::Color LabelColor(MessageSeverity severity);
    /// LabelColor, lightened where it would not reach 4.5:1 on the console's panel.
    static engine::Color PanelLabelColor(MessageSeverity severity);
};

}  // namespace hexfall
