#include "platform/name_text.h"

#include <unistd.h>

#include <QDir>
#include <cerrno>
#include <cstring>

#include "platform/shown_bytes.h"

namespace platform {

namespace {
constexpr char16_t kEscapeBase = 0xDC00;
}

QString NameText(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    while (!bytes.empty()) {
        const std::size_t n = Utf8SequenceLength(bytes);
        if (n == 0) {
            text +=
                QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[0])));
            bytes.remove_prefix(1);
        } else {
            text += QString::fromUtf8(bytes.data(), static_cast<qsizetype>(n));
            bytes.remove_prefix(n);
        }
    }
    return text;
}

std::string NameBytes(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    qsizetype run = 0;  // where the characters not yet appended begin
    const auto flush = [&](qsizetype end) {
        bytes += QStringView(text).mid(run, end - run).toUtf8().toStdString();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A low surrogate after a high one is half of a character, not an escaped byte.
        const bool paired = i > 0 && text[i - 1].isHighSurrogate();
        if (c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF && !paired) {
            flush(i);
            bytes += static_cast<char>(c - kEscapeBase);
            run = i + 1;
        }
    }
    flush(text.size());
    return bytes;
}

QByteArray EncodedName(const QString& text) {
    return QByteArray::fromStdString(NameBytes(text));
}

QString DecodedName(const QByteArray& bytes) {
    return NameText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QUrl LocalFileUrl(std::string_view bytes) {
    // A relative path (an export may start at one) names the directory it does from here,
    // as a walk of it reads it; as it is, its first name would be taken for the URL's host.
    std::string whole(bytes);
    if (!whole.starts_with('/')) {
        whole = NameBytes(AbsolutePath(NameText(bytes)));
        if (bytes.ends_with('/') && !whole.ends_with('/')) whole += '/';
    }
    const QByteArray path = QByteArray::fromStdString(whole);
    return QUrl::fromEncoded("file://" + path.toPercentEncoding("/"), QUrl::StrictMode);
}

QString AbsolutePath(const QString& path) {
    if (path.startsWith(QLatin1Char('/'))) return QDir::cleanPath(path);
    std::string here(4096, '\0');
    while (::getcwd(here.data(), here.size()) == nullptr) {
        if (errno != ERANGE) return QDir::cleanPath(QDir(path).absolutePath());
        here.resize(here.size() * 2);
    }
    here.resize(std::strlen(here.c_str()));
    return QDir::cleanPath(NameText(here) + QLatin1Char('/') + path);
}

QString ShownName(const QString& text) {
    return QString::fromStdString(EscapedName(NameBytes(text)));
}

QStringList ArgumentTexts(int argc, const char* const* argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << NameText(argv[i]);
    return arguments;
}

}  // namespace platform
