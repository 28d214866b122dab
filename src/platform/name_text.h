#pragma once
// Names, paths and arguments, which are bytes on this system, held in a QString without
// losing a byte: well-formed UTF-8 as its characters, every other byte b as the lone
// surrogate U+DC00 + b (as Python's "surrogateescape" does), so that NameBytes gives back
// exactly the bytes NameText was given. QFile::decodeName makes U+FFFD of such a byte,
// and the byte is lost.

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

namespace platform {

QString NameText(std::string_view bytes);
std::string NameBytes(const QString& text);
// The arguments after the program's name, each by NameText.
QStringList ArgumentTexts(int argc, const char* const* argv);

}  // namespace platform
