#pragma once
// Names, paths and arguments, which are bytes on this system, held in a QString without
// losing a byte: well-formed UTF-8 as its characters, every other byte b as the lone
// surrogate U+DC00 + b (as Python's "surrogateescape" does), so that NameBytes gives back
// exactly the bytes NameText was given. QFile::decodeName makes U+FFFD of such a byte,
// and the byte is lost.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <string>
#include <string_view>

namespace platform {

QString NameText(std::string_view bytes);
std::string NameBytes(const QString& text);
// The same for the byte arrays Qt's file calls take: QFile::encodeName and decodeName
// without losing a byte.
QByteArray EncodedName(const QString& text);
QString DecodedName(const QByteArray& bytes);
// The file: URL of a path given as bytes, each byte not allowed in a URL as %XX, so that
// what opens it reaches exactly that path (QUrl::fromLocalFile of a text cannot carry a
// byte that is not UTF-8); a relative path is taken from the working directory.
QUrl LocalFileUrl(std::string_view bytes);
// path made absolute against the working directory and cleaned as QDir::cleanPath cleans;
// the working directory is read as bytes, so that none of its bytes is lost either.
QString AbsolutePath(const QString& path);
// A name or path held by NameText as the windows show it: its bytes escaped as EscapedName
// escapes them, so that none reads as another.
QString ShownName(const QString& text);
// The arguments after the program's name, each by NameText.
QStringList ArgumentTexts(int argc, const char* const* argv);

}  // namespace platform
