/*
 * Parses command text from the top down over one cursor, and quotes arguments so that the same
 * parser reads them back. Commands collects what Command yields, and Command calls Argument for
 * each value between the parentheses. A failure at any depth passes nullopt up the chain, so no
 * partial list gets out.
 */
#include "setup/progman_commands.h"

#include <algorithm>

namespace setup {

namespace {

constexpr QChar kQuote = QLatin1Char('"');
// Characters that end a plain argument or a command.
const QString kStops = QStringLiteral(",)[]\"");

class CommandParser {
public:
    explicit CommandParser(const QString& text) : text_(text) {}

    std::optional<std::vector<ProgmanCommand>> Commands() {
        std::vector<ProgmanCommand> commands;
        // Skipping space before each test lets trailing white space end the loop instead of
        // starting a command; blank text gives an empty list, not nullopt.
        for (SkipSpace(); pos_ < text_.size(); SkipSpace()) {
            std::optional<ProgmanCommand> command = Command();
            if (!command) return std::nullopt;
            commands.push_back(std::move(*command));
        }
        return commands;
    }

private:
    // "[" Name "(" [arg {"," arg}] ")" "]"
    std::optional<ProgmanCommand> Command() {
        if (!Take(QLatin1Char('['))) return std::nullopt;
        ProgmanCommand command;
        SkipSpace();
        while (pos_ < text_.size() && text_[pos_].isLetter()) command.Name += text_[pos_++];
        SkipSpace();
        if (command.Name.isEmpty() || !Take(QLatin1Char('('))) return std::nullopt;
        SkipSpace();
        // An empty pair of parentheses gives no arguments, while (a,) gives two, the second empty.
        if (!Take(QLatin1Char(')'))) {
            do {
                std::optional<QString> arg = Argument();
                if (!arg) return std::nullopt;
                command.Args << *arg;
            } while (Take(QLatin1Char(',')));
            if (!Take(QLatin1Char(')'))) return std::nullopt;
        }
        SkipSpace();
        if (!Take(QLatin1Char(']'))) return std::nullopt;
        return command;
    }

    // Leaves pos_ on the "," or ")" that follows the argument.
    std::optional<QString> Argument() {
        SkipSpace();
        QString arg;
        if (Take(kQuote)) {
            // A quotation mark ends the text unless another follows at once: "a""b" yields a"b.
            // Running out of input first is an error.
            for (;;) {
                if (pos_ >= text_.size()) return std::nullopt;
                const QChar c = text_[pos_++];
                if (c != kQuote) {
                    arg += c;
                } else if (!Take(kQuote)) {
                    break;
                } else {
                    arg += kQuote;
                }
            }
            SkipSpace();
            return arg;
        }
        while (pos_ < text_.size() && !kStops.contains(text_[pos_])) arg += text_[pos_++];
        // A stop such as [ also ends the text here, and Command then fails as it finds neither
        // comma nor closing parenthesis.
        return arg.trimmed();
    }

    bool Take(QChar c) {
        if (pos_ >= text_.size() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    void SkipSpace() {
        while (pos_ < text_.size() && text_[pos_].isSpace()) ++pos_;
    }

    const QString& text_;
    qsizetype pos_ = 0;
};

}  // namespace

std::optional<std::vector<ProgmanCommand>> ParseProgmanCommands(const QString& text) {
    return CommandParser(text).Commands();
}

QString ProgmanArgument(const QString& text) {
    // Padding would be trimmed from a plain argument and a comma would split it, so a,b is sent as
    // "a,b"; empty text becomes a pair of quotes.
    const bool plain =
        !text.isEmpty() && text == text.trimmed() &&
        std::none_of(text.begin(), text.end(), [](QChar c) { return kStops.contains(c); });
    if (plain) return text;
    QString quoted = text;
    quoted.replace(kQuote, QStringLiteral("\"\""));
    return kQuote + quoted + kQuote;
}

}  // namespace setup
