#pragma once
// The command language of the program manager's execute transaction: a sequence of
// "[Name(arg,arg,...)]", with white space or line breaks between the commands. An argument
// is plain text up to the next "," or ")" (surrounding spaces dropped), or a quoted text in
// which "" stands for one quotation mark.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace setup {

struct ProgmanCommand {
    QString Name;
    QStringList Args;
    bool operator==(const ProgmanCommand&) const = default;
};

// nullopt when the text is malformed anywhere.
std::optional<std::vector<ProgmanCommand>> ParseProgmanCommands(const QString& text);

// text as one argument: unchanged when it is safe plain text, else quoted.
QString ProgmanArgument(const QString& text);

}  // namespace setup
